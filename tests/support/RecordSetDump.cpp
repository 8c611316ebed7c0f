/*
 * Resolves the requested fields to column indexes once, then formats every row cell by cell into
 * one string.
 */
#include "RecordSetDump.h"

std::string dump(const RecordSet& set, const QStringList& fields)
{
    std::vector<int> columns;
    if (fields.isEmpty()) {
        for (int c = 0; c < set.columnCount(); ++c)
            columns.push_back(c);
    } else {
        for (const QString& f : fields)
            columns.push_back(set.fieldIndex(f));
    }
    QStringList rows;
    for (int r = 0; r < set.recordCount(); ++r) {
        QStringList cells;
        for (int c : columns) {
            if (c < 0) {
                cells << QStringLiteral("?");
                continue;
            }
            const Value& v = set.valueAt(r, c);
            // NULL is tested before bool, so a null boolean prints "NULL"; every other type goes
            // through toString.
            if (v.isNull())
                cells << QStringLiteral("NULL");
            else if (const bool* b = v.get<bool>())
                cells << (*b ? QStringLiteral("true") : QStringLiteral("false"));
            else
                cells << v.toString();
        }
        rows << cells.join(u' ');
    }
    // Two rows with cells "T-001", "3" and "T-002", "0" give "T-001 3 | T-002 0"; a set with no
    // rows gives an empty string.
    return rows.join(QStringLiteral(" | ")).toStdString();
}
