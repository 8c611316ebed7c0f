/*
 * Lets the user pick one tool from a drop-down that shows each tool's description and key in
 * columns. The constructor sorts the caller's tool record set by description and fills a model
 * from it. The sort that was in force before is saved and put back once, by done() or by the
 * destructor, whichever runs first. acepta() stores the chosen tool's id in ID_HERRAMIENTA and
 * clears Cancel.
 */
#include "frmQryHerr.h"

#include "RecordSet.h"
#include "Ui.h"
#include "modErrYMsg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr int SeccionPrincipal = 10;
constexpr int SeccionBotones = 20;
constexpr int TxtEstado = 103;
constexpr int TxtTitulo = 2380;
constexpr int TxtHerramienta = 2381;
constexpr int TxtAceptar = 2050;
constexpr int TxtCancelar = 2051;
// Column widths of the drop-down, in twips as the design gives them (15 twips a pixel).
constexpr int AnchoDescripcion = 9000 / 15;
constexpr int AnchoClave = 1500 / 15;
// Model columns; the id column is hidden and holds the id as UserRole data.
enum Columna
{
    ColDescripcion,
    ColClave,
    ColId
};

} // namespace

frmQryHerr::frmQryHerr(const ScreenContext& context, RecordSet& herramientas, QWidget* parent)
    : QDialog(parent), m_context(context), m_herramientas(herramientas), m_ordenAnterior(herramientas.sort())
{
    setObjectName(QStringLiteral("frmQryHerr"));
    const modErrYMsg& m = m_context.messages;
    setWindowTitle(m.text(TxtTitulo, SeccionPrincipal));

    auto* modelo = new QStandardItemModel(0, 3, this);
    cboHerramienta = new QComboBox(this);
    // A table view as the popup shows several columns, while the closed list shows only the
    // description column.
    auto* vista = new QTableView(cboHerramienta);
    vista->setSelectionBehavior(QAbstractItemView::SelectRows);
    vista->verticalHeader()->hide();
    vista->horizontalHeader()->hide();
    vista->setShowGrid(false);
    cboHerramienta->setModel(modelo);
    cboHerramienta->setView(vista);
    cboHerramienta->setModelColumn(ColDescripcion);
    cboHerramienta->setMinimumWidth(AnchoDescripcion / 2);
    lblEstado = new QLabel(m.text(TxtEstado, SeccionPrincipal), this);
    lblEstado->setObjectName(QStringLiteral("lblEstado"));
    cmdAceptar = new QPushButton(m.text(TxtAceptar, SeccionBotones), this);
    cmdCancelar = new QPushButton(m.text(TxtCancelar, SeccionBotones), this);
    cmdAceptar->setDefault(true);
    connect(cmdAceptar, &QPushButton::clicked, this, &frmQryHerr::acepta);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* etiqueta = new QLabel(m.text(TxtHerramienta, SeccionPrincipal), this);
    etiqueta->setBuddy(cboHerramienta);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(etiqueta);
    layout->addWidget(cboHerramienta);
    layout->addWidget(lblEstado);
    layout->addLayout(botones);

    // Reading errors are reported through trap; the list keeps the rows added before the error.
    m_context.messages.trap(QStringLiteral("frmQryHerr.Form_Load"), [&] {
        m_herramientas.setSort(QStringLiteral("DESCRIPCION"));
        const int descripcion = m_herramientas.fieldIndex(u"DESCRIPCION");
        const int clave = m_herramientas.fieldIndex(u"CLAVE_HERRAMIENTA");
        const int id = m_herramientas.fieldIndex(u"ID_HERRAMIENTA");
        for (int pos = 0; pos < m_herramientas.recordCount(); ++pos) {
            // valueAt reads a row without moving the caller's current row.
            const Value& v = m_herramientas.valueAt(pos, id);
            // Rows without an id are skipped, so model rows need not match record positions.
            if (v.isNull()) continue;
            auto* itemId = new QStandardItem(QString::number(v.toInt64()));
            itemId->setData(v.toInt64(), Qt::UserRole);
            modelo->appendRow(
                {new QStandardItem(m_herramientas.valueAt(pos, descripcion).toString()),
                 new QStandardItem(clave >= 0 ? m_herramientas.valueAt(pos, clave).toString() : QString()),
                 itemId});
        }
    });
    vista->setColumnWidth(ColDescripcion, AnchoDescripcion);
    vista->setColumnWidth(ColClave, AnchoClave);
    vista->setColumnHidden(ColId, true);
    vista->setMinimumWidth(AnchoDescripcion + AnchoClave + 24);
    // Nothing is chosen at first, so Aceptar beeps until the user picks a tool.
    cboHerramienta->setCurrentIndex(-1);
}

frmQryHerr::~frmQryHerr()
{
    restauraOrden();
}

void frmQryHerr::restauraOrden()
{
    // The flag makes the restore happen only once, though both done() and the destructor call it.
    if (m_ordenRestaurado) return;
    m_ordenRestaurado = true;
    m_context.messages.trap(QStringLiteral("frmQryHerr.Form_Unload"),
                            [&] { m_herramientas.setSort(m_ordenAnterior); });
}

void frmQryHerr::acepta()
{
    const int fila = cboHerramienta->currentIndex();
    // With an empty list, Aceptar acts as Cancel.
    if (cboHerramienta->count() == 0) {
        reject(); // nothing to choose from
        return;
    }
    if (fila < 0) {
        m_context.ui.beep();
        return;
    }
    const auto* modelo = static_cast<const QStandardItemModel*>(cboHerramienta->model());
    // The id is read from the hidden column's UserRole data in the row the combo has selected.
    ID_HERRAMIENTA = modelo->item(fila, ColId)->data(Qt::UserRole).toLongLong();
    Cancel = false;
    accept();
}

// Accepting and rejecting both pass through here, so the sort is restored while the dialog still
// exists.
void frmQryHerr::done(int result)
{
    restauraOrden();
    QDialog::done(result);
}
