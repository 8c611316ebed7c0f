#pragma once
// ConditionOracle: what a condition text must do, checked for the fuzz targets. A condition either is
// refused with ServiceError by the parser, the record set matcher and the SQL writer alike, or it is
// accepted by all three and then selects the same rows of a small table in memory, through
// RecordSet::setFilter and on SQLite (an in-memory database built once). Any other outcome aborts with
// the condition, the SQL and both answers on stderr, which libFuzzer reports as a finding.
//
// The table holds every column type and the values where rules have edges: NULLs, the ends of the
// integer and decimal ranges, texts with quotes, wildcards, backslashes, letters that fold and letters
// outside the basic plane.

#include "Column.h"

#include <QList>
#include <QString>

namespace ConditionOracle {

// The table's columns, as a list screen or a filter builder would offer them.
const QList<Column>& columns();

// Checks `text`. With `mustAccept`, a refusal is a finding too (the text came from a builder that
// promises a valid condition).
void check(const QString& text, bool mustAccept = false);

} // namespace ConditionOracle
