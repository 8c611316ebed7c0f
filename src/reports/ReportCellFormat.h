#pragma once
// ReportCellFormat: how a value shows in a report cell — dates dd/MM/yyyy, currency "$1,234.50",
// quantities with thousands separators and only the decimals they have, integers, check marks.
// Pure functions.

#include "ReportLayout.h"
#include "Value.h"

#include <QString>

namespace ReportCellFormat {

// `asDate` forces a date (a field given to FormatoFecha): a text "2024-03-05" shows as 05/03/2024.
QString format(const Value& value, ReportFormat format, bool asDate = false);
// "1234567.5" -> "1,234,567.5": thousands separators in the integer part of a plain number text.
QString grouped(const QString& plain);
// A number read from a value (numbers, booleans, texts that read as numbers); 0 otherwise.
Decimal4 numberOf(const Value& value);

} // namespace ReportCellFormat
