#pragma once
// One-line picture of a record set for test expectations: the rows of its view, in order, fields separated
// by a blank and rows by " | ": "T-001 3 | T-002 0". NULL shows as "NULL", booleans as "true" / "false",
// dates as YYYY-MM-DD, decimals in their shortest form. Reading does not move the current row.

#include "RecordSet.h"

#include <QStringList>
#include <string>

// Every column, or only `fields` in that order.
std::string dump(const RecordSet& set, const QStringList& fields = {});
