/*
 * Shows a record set's rows in a read-only table with a check box in each row's first shown cell,
 * and turns the checked rows into a filter condition. The constructor keeps only the listed
 * columns that the record set has and fills the table. It wires the check-all and uncheck-all
 * buttons, and every item change, to updateState, which enables OK only while some row is checked.
 * selectedValues reads the record set's first field for each checked row, which need not be a
 * shown column. conditionFor joins those values into OR-ed equality terms.
 */
#include "ReportSelectionDialog.h"

#include "Condition.h"
#include "MessageCatalog.h"
#include "ReportFormula.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
constexpr int Module = MessageCatalog::ApplicationModule;
constexpr int Section = 25;
} // namespace

ReportSelectionDialog::ReportSelectionDialog(const MessageCatalog& catalog, const QString& title,
                                             const RecordSet& rows,
                                             const QList<std::pair<QString, int>>& shownColumns,
                                             QWidget* parent)
    : QDialog(parent), m_rows(rows), m_table(new QTableWidget(this))
{
    // The window title comes from the message catalog, with the given title appended after a dash
    // when there is one.
    setWindowTitle(catalog.text(Module, Section, 2526) +
                   (title.isEmpty() ? QString() : QStringLiteral(" - ") + title));
    QList<int> columns;
    QStringList captions;
    for (const auto& [name, width] : shownColumns) {
        const int index = m_rows.fieldIndex(name);
        // A listed column that the record set lacks is dropped, together with its caption.
        if (index < 0) continue;
        columns.append(index);
        captions.append(name);
    }
    m_table->setColumnCount(int(columns.size()));
    m_table->setHorizontalHeaderLabels(captions);
    m_table->setRowCount(m_rows.recordCount());
    // Cells cannot be edited; only the check state changes.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int r = 0; r < m_rows.recordCount(); ++r) {
        for (int c = 0; c < columns.size(); ++c) {
            auto* item = new QTableWidgetItem(reportText(m_rows.valueAt(r, columns[c])));
            // Only the first shown column carries a check box, and selectedValues reads only that
            // column.
            if (c == 0) {
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(Qt::Unchecked);
            }
            m_table->setItem(r, c, item);
        }
    }
    for (int c = 0; c < shownColumns.size() && c < columns.size(); ++c)
        if (shownColumns[c].second > 0) m_table->setColumnWidth(c, shownColumns[c].second);

    auto* all = new QPushButton(catalog.text(Module, Section, 2527), this);
    auto* none = new QPushButton(catalog.text(Module, Section, 2528), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    // The OK and Cancel texts come from the catalog; m_ok is kept so updateState can enable or
    // disable it.
    m_ok->setText(catalog.text(Module, 20, 2050));
    buttons->button(QDialogButtonBox::Cancel)->setText(catalog.text(Module, 20, 2051));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(all, &QPushButton::clicked, this, [this] { checkAll(true); });
    connect(none, &QPushButton::clicked, this, [this] { checkAll(false); });
    // Connected only after the table is filled, so filling it does not call updateState before
    // m_ok is set.
    connect(m_table, &QTableWidget::itemChanged, this, &ReportSelectionDialog::updateState);

    auto* top = new QHBoxLayout;
    top->addWidget(all);
    top->addWidget(none);
    top->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_table, 1);
    layout->addWidget(buttons);
    resize(600, 450);
    // Called once here so OK starts disabled, since no row is checked yet.
    updateState();
}

void ReportSelectionDialog::setChecked(int row, bool checked)
{
    if (QTableWidgetItem* item = m_table->item(row, 0))
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void ReportSelectionDialog::checkAll(bool checked)
{
    // Each check change emits itemChanged, so updateState runs once per row.
    for (int r = 0; r < m_table->rowCount(); ++r)
        setChecked(r, checked);
}

QList<Value> ReportSelectionDialog::selectedValues() const
{
    QList<Value> values;
    // A record set with no fields yields no values, and therefore no condition.
    if (m_rows.columnCount() == 0) return values;
    for (int r = 0; r < m_table->rowCount(); ++r) {
        const QTableWidgetItem* item = m_table->item(r, 0);
        // The value is taken from the record set's field 0 at the same row index, since the table
        // rows were added in record order.
        if (item && item->checkState() == Qt::Checked) values.append(m_rows.valueAt(r, 0));
    }
    return values;
}

QString ReportSelectionDialog::condition() const
{
    if (m_rows.columnCount() == 0) return {};
    return conditionFor(m_rows.columns().first().name, selectedValues());
}

QString ReportSelectionDialog::conditionFor(const QString& column, const QList<Value>& values)
{
    QStringList terms;
    for (const Value& v : values) {
        QString literal;
        switch (v.kind()) {
        case Value::Kind::Null:
            literal = QStringLiteral("NULL");
            break;
        case Value::Kind::Integer:
        case Value::Kind::Decimal:
            literal = v.toString();
            break;
        case Value::Kind::Boolean:
            literal = v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            break;
        case Value::Kind::Date:
            // Dates are written in ISO form between # signs.
            literal = u'#' + v.toDate().toString(Qt::ISODate) + u'#';
            break;
        default:
            // Every other kind, text included, is quoted through quoteLiteral.
            literal = quoteLiteral(v.toString());
            break;
        }
        // A null value is tested with IS NULL rather than with an equality.
        terms.append(v.isNull() ? column + QStringLiteral(" IS NULL")
                                : column + QStringLiteral(" = ") + literal);
    }
    if (terms.isEmpty()) return {};
    // The values 3 and 7 on column Id give (Id = 3 OR Id = 7); no values give an empty string.
    return u'(' + terms.join(QStringLiteral(" OR ")) + u')';
}

void ReportSelectionDialog::updateState()
{
    m_ok->setEnabled(!selectedValues().isEmpty());
}
