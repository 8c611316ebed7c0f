#pragma once
// CapturaTexto: the small text services the capture grids rely on — a field value as the text a cell
// shows, the decimal separator of the workstation, and reading a number typed in a quantity or cost
// editor.
//
// The decimal separator is the locale's: a user of a locale with a comma types either "," or "." and
// both read as the separator; digit grouping is never accepted in a typed number, so "1,000" in a
// comma locale is refused rather than read as one. None of these touch the database; all are pure.

#include "Decimal4.h"
#include "Value.h"

#include <QLocale>
#include <QString>
#include <optional>

// The value as display text: empty for NULL, the value's own text otherwise (a decimal in its shortest
// exact form, a boolean as "-1" or "0", a date as YYYY-MM-DD).
QString ConvierteTexto(const Value& valor);

// The decimal separator of `locale` (the workstation's by default), as a one-character text.
QString ObtenSeparadorDecimal(const QLocale& locale = QLocale());

// `typed` with a full stop replaced by the first character of `separador`, as the number editors do
// while the user types.
QString ponSeparadorDecimal(QString typed, const QString& separador);

// A number typed with `separador` (or a full stop) as its decimal point: surrounding blanks ignored, an
// empty text reads as 0. nullopt for anything that is not a plain number.
std::optional<Decimal4> leeNumeroCapturado(const QString& typed, const QString& separador);

// `valor` as an editor shows it: `decimales` decimals (the value's own when negative) with `separador`.
QString textoNumeroCapturado(Decimal4 valor, int decimales, const QString& separador);

// The count of decimals of a number mask of the general settings ("00" -> 2, "" -> 0).
int decimalesDeMascara(const QString& mascara);
