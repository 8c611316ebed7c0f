#pragma once
// ReportSelectionDialog: the pick list of a catalogue report — the rows of its selection table with a
// tick box each; the report prints the ticked ones.
//
// The first column of the record set is the value that identifies a row (not shown); the columns to
// show are given with their widths. "Aceptar" needs at least one ticked row. condition() turns the
// ticked values into a condition on the value column that the report catalogue service understands.

#include "RecordSet.h"

#include <QDialog>

class MessageCatalog;
class QPushButton;
class QTableWidget;

class ReportSelectionDialog : public QDialog
{
    Q_OBJECT
public:
    ReportSelectionDialog(const MessageCatalog& catalog, const QString& title, const RecordSet& rows,
                          const QList<std::pair<QString, int>>& shownColumns, QWidget* parent = nullptr);

    QTableWidget* table() const { return m_table; }
    QPushButton* okButton() const { return m_ok; }
    void setChecked(int row, bool checked);
    void checkAll(bool checked);

    QList<Value> selectedValues() const;
    // "(COLUMN = 3 OR COLUMN = 7)"; texts quoted, dates as #YYYY-MM-DD#; empty when nothing is ticked.
    QString condition() const;
    // The same for any column and values (used by the dialog and by tests).
    static QString conditionFor(const QString& column, const QList<Value>& values);

private:
    void updateState();

    RecordSet m_rows;
    QTableWidget* m_table;
    QPushButton* m_ok;
};
