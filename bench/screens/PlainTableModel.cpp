/*
 * Reads every row of an SQL statement through SQLite's C API into vectors of QVariant and serves
 * them as a flat Qt table model. read builds the rows; setRows installs them under a model reset
 * and takes the column count from the first row; sortBy reorders them in place between layout
 * signals. Views then read the rows through rowCount, columnCount and data.
 */
#include "PlainTableModel.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

std::vector<PlainTableModel::Row> PlainTableModel::read(sqlite3* db, const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    // If the statement does not compile, the error is printed and the whole process exits with
    // status 2.
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "reference statement: %s\n", sqlite3_errmsg(db));
        std::exit(2);
    }
    std::vector<Row> rows;
    const int columns = sqlite3_column_count(statement);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        Row row;
        row.reserve(size_t(columns));
        for (int c = 0; c < columns; ++c) {
            // Integers, reals and nulls keep their type; text and blob values, the default case,
            // are both read as UTF-8 text.
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_INTEGER:
                row.emplace_back(qint64(sqlite3_column_int64(statement, c)));
                break;
            case SQLITE_FLOAT:
                row.emplace_back(sqlite3_column_double(statement, c));
                break;
            case SQLITE_NULL:
                row.emplace_back();
                break;
            default:
                // The byte count is passed, so the conversion does not depend on a terminating
                // zero.
                row.emplace_back(
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, c)),
                                      sqlite3_column_bytes(statement, c)));
            }
        }
        rows.push_back(std::move(row));
    }
    // Stepping stops on SQLITE_DONE or on any error in the same way, and the rows read so far are
    // returned after finalizing.
    sqlite3_finalize(statement);
    return rows;
}

void PlainTableModel::setRows(std::vector<Row> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    // An empty set has 0 columns; otherwise the first row's width stands for every row.
    m_columns = m_rows.empty() ? 0 : int(m_rows.front().size());
    endResetModel();
}

void PlainTableModel::sortBy(int column, Qt::SortOrder order)
{
    emit layoutAboutToBeChanged();
    const auto less = [column](const Row& a, const Row& b) {
        // Values are compared as strings, so numbers sort as text: 10 comes before 9. Rows that
        // compare equal are ordered by column 0.
        const int c =
            QString::compare(a[size_t(column)].toString(), b[size_t(column)].toString(), Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a[0].toString().compare(b[0].toString(), Qt::CaseInsensitive) < 0;
    };
    if (order == Qt::AscendingOrder)
        std::sort(m_rows.begin(), m_rows.end(), less);
    else
        std::sort(m_rows.begin(), m_rows.end(), [&](const Row& a, const Row& b) { return less(b, a); });
    emit layoutChanged();
}

int PlainTableModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int PlainTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant PlainTableModel::data(const QModelIndex& index, int role) const
{
    // Only the display role returns a value; the QVariant is handed back as read from SQLite.
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    return m_rows[size_t(index.row())][size_t(index.column())];
}
