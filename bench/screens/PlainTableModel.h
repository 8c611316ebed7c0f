#pragma once
// PlainTableModel: the reference of the screen benchmarks — the least a Qt table model can be, rows of
// QVariants read straight from a statement through SQLite's C API, shown as they are.

#include <QAbstractTableModel>
#include <QVariant>
#include <sqlite3.h>
#include <vector>

class PlainTableModel : public QAbstractTableModel
{
public:
    using Row = std::vector<QVariant>;

    // Every row of `sql` on `db`, each column into a QVariant (integer, real, text or null).
    static std::vector<Row> read(sqlite3* db, const char* sql);

    void setRows(std::vector<Row> rows);
    // Sorts by column `column` (texts without regard to case), ties by column 0, as a heading click does.
    void sortBy(int column, Qt::SortOrder order);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<Row> m_rows;
    int m_columns = 0;
};
