/*
 * Runs the dialog that adds tool lines to a package or changes the quantity of one line. The
 * caller fills the public g-fields and then calls inicia(). In add mode inicia() loads every tool
 * into m_herramientas and the combo; herramientaCambiada then reads that list for the labels, and
 * abreBuscador hands it to the chooser. A save checks the line with revisaLinea, sends it to
 * clsSrvCatalogos and sets gUvoCambios.
 */
#include "frmAddHerrPaqu.h"

#include "AppState.h"
#include "ScreenRegistry.h"
#include "ToolChooserRequest.h"
#include "Ui.h"
#include "WindowsValues.h"
#include "clsSrvCatalogos.h"
#include "clsSrvHerramientas.h"
#include "frmAltaCatalogo.h"
#include "modErrYMsg.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr int SeccionHerramientas = 1;
constexpr int SeccionCatalogos = 3;
constexpr int SeccionPrincipal = 10;
constexpr int TxtTituloAgregar = 12;
constexpr int TxtTituloCambiar = 15;
constexpr int TxtClave = 10;
constexpr int TxtCantidad = 14;
constexpr int TxtProceso = 21;
constexpr int TxtEstado = 103;
constexpr int MsgFaltaHerramienta = 522;
// The combo model's columns: the key, the description, and a hidden column whose item holds the
// tool id in Qt::UserRole.
constexpr int ColClave = 0;
constexpr int ColDescripcion = 1;
constexpr int ColId = 2;

} // namespace

frmAddHerrPaqu::frmAddHerrPaqu(const ScreenContext& context, QWidget* parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmAddHerrPaqu"));
    const modErrYMsg& m = context.messages;
    auto t = [&m](int n, int s) { return m.text(n, s); };

    lblPaquete = new QLabel(this);
    QFont negrita = lblPaquete->font();
    negrita.setBold(true);
    lblPaquete->setFont(negrita);
    cboHerramienta = new QComboBox(this);
    // The popup is a table over three columns, so key and description show side by side.
    // setModelColumn keeps only the key in the closed box.
    auto* modelo = new QStandardItemModel(0, 3, this);
    auto* vista = new QTableView(cboHerramienta);
    vista->setSelectionBehavior(QAbstractItemView::SelectRows);
    vista->verticalHeader()->hide();
    vista->horizontalHeader()->hide();
    vista->setShowGrid(false);
    cboHerramienta->setModel(modelo);
    cboHerramienta->setView(vista);
    cboHerramienta->setModelColumn(ColClave);
    cboHerramienta->installEventFilter(this);
    lblDescripcion = new QLabel(this);
    lblDescripcion->setObjectName(QStringLiteral("lblDescripcion"));
    lblDescripcion->setWordWrap(true);
    lblUnidad = new QLabel(this);
    lblUnidad->setObjectName(QStringLiteral("lblUnidad"));
    txtCantidad = new QDoubleSpinBox(this);
    txtCantidad->setDecimals(2);
    // Zero and negative quantities can be typed here; revisaLinea refuses them at save time.
    txtCantidad->setRange(-999999.0, 999999.0);
    txtCantidad->setValue(1.0);
    lblEstado = new QLabel(this);
    lblEstado->setObjectName(QStringLiteral("lblEstado"));
    lblEstado->setWordWrap(true);
    cmdAceptar = new QPushButton(t(2354, SeccionHerramientas), this);
    cmdOtro = new QPushButton(t(2355, SeccionHerramientas), this);
    cmdCancelar = new QPushButton(t(2356, SeccionHerramientas), this);
    cmdAceptar->setDefault(true);

    auto* form = new QFormLayout;
    form->addRow(lblPaquete);
    form->addRow(t(TxtClave, SeccionCatalogos), cboHerramienta);
    form->addRow(t(6, SeccionHerramientas), lblDescripcion);
    form->addRow(t(7, SeccionHerramientas), lblUnidad);
    form->addRow(t(TxtCantidad, SeccionCatalogos), txtCantidad);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdOtro);
    botones->addWidget(cmdCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(lblEstado);
    layout->addLayout(botones);
    setTabOrder(cboHerramienta, txtCantidad);
    setTabOrder(txtCantidad, cmdAceptar);
    setTabOrder(cmdAceptar, cmdOtro);
    setTabOrder(cmdOtro, cmdCancelar);

    // Also fires on changes made in code, such as the reset to -1 after "Other", which clears both
    // labels.
    connect(cboHerramienta, &QComboBox::currentIndexChanged, this, [this] { herramientaCambiada(); });
    // Accept and Other share guarda. Only the flag differs, and it decides whether the dialog
    // closes after the save.
    connect(cmdAceptar, &QPushButton::clicked, this,
            [this] { trap(QStringLiteral("cmdAceptar"), [&] { guarda(false); }); });
    connect(cmdOtro, &QPushButton::clicked, this,
            [this] { trap(QStringLiteral("cmdOtro"), [&] { guarda(true); }); });
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void frmAddHerrPaqu::trap(const QString& source, const std::function<void()>& body)
{
    m_context.messages.trap(QStringLiteral("frmAddHerrPaqu.") + source, body);
}

int frmAddHerrPaqu::revisaLinea(qint64 idHerramienta, Decimal4 cantidad)
{
    // Checks Decimal4's raw value, so 0.00 and -1.00 are both refused, as is a tool id of 0 or -1.
    if (idHerramienta <= 0 || cantidad.raw() <= 0) return MsgFaltaHerramienta;
    return 0;
}

void frmAddHerrPaqu::inicia()
{
    trap(QStringLiteral("Form_Load"), [&] {
        const modErrYMsg& m = m_context.messages;
        lblPaquete->setText(gDescPaquete);
        auto* modelo = static_cast<QStandardItemModel*>(cboHerramienta->model());
        // Emptied first so that a second call does not append the tools twice.
        modelo->removeRows(0, modelo->rowCount());
        if (gTipoProceso == 0) {
            setWindowTitle(frmAltaCatalogo::sinAmpersand(m.text(TxtTituloAgregar, SeccionCatalogos)));
            clsSrvHerramientas srv(m_context.database);
            // The whole list is kept after filling the combo, for the label lookups and the
            // chooser.
            m_herramientas = srv.ObtenHerramientas(QString(), 0);
            for (m_herramientas.moveFirst(); !m_herramientas.isEof(); m_herramientas.moveNext()) {
                auto* id = new QStandardItem;
                id->setData(m_herramientas.value(u"ID_HERRAMIENTA").toInt64(), Qt::UserRole);
                modelo->appendRow({new QStandardItem(m_herramientas.value(u"CLAVE_HERRAMIENTA").toString()),
                                   new QStandardItem(m_herramientas.value(u"DESCRIPCION").toString()), id});
            }
            auto* vista = static_cast<QTableView*>(cboHerramienta->view());
            // 1500/15 and 5000/15 give columns of 100 and 333 pixels. The popup stays at least 433
            // + 24 = 457 pixels wide.
            vista->setColumnWidth(ColClave, 1500 / 15);
            vista->setColumnWidth(ColDescripcion, 5000 / 15);
            vista->setColumnHidden(ColId, true);
            vista->setMinimumWidth((1500 + 5000) / 15 + 24);
            cboHerramienta->setCurrentIndex(-1);
            txtCantidad->setValue(1.0);
            lblEstado->setText(m.text(TxtEstado, SeccionPrincipal));
        } else {
            setWindowTitle(frmAltaCatalogo::sinAmpersand(m.text(TxtTituloCambiar, SeccionCatalogos)));
            auto* id = new QStandardItem;
            id->setData(glngIDHerrActiva, Qt::UserRole);
            // Change mode: the edited line is the combo's only row, and the combo is locked, so
            // the tool cannot be swapped.
            modelo->appendRow({new QStandardItem(gClavHerramienta), new QStandardItem(gDescHerramienta), id});
            cboHerramienta->setCurrentIndex(0);
            cboHerramienta->setEnabled(false);
            // Filled here because herramientaCambiada returns at once outside add mode, even for
            // the setCurrentIndex(0) above.
            lblDescripcion->setText(gDescHerramienta);
            lblUnidad->setText(gUnidadHerramienta);
            txtCantidad->setValue(gCantidadHerr.toDouble());
            cmdOtro->hide();
            txtCantidad->setFocus();
            txtCantidad->selectAll();
        }
    });
}

qint64 frmAddHerrPaqu::herramientaElegida() const
{
    const int fila = cboHerramienta->currentIndex();
    if (fila < 0) return -1;
    const auto* modelo = static_cast<const QStandardItemModel*>(cboHerramienta->model());
    return modelo->item(fila, ColId)->data(Qt::UserRole).toLongLong();
}

void frmAddHerrPaqu::eligeHerramienta(qint64 id)
{
    const auto* modelo = static_cast<const QStandardItemModel*>(cboHerramienta->model());
    // A linear search by id. An id that is not in the list clears the choice.
    for (int fila = 0; fila < modelo->rowCount(); ++fila)
        if (modelo->item(fila, ColId)->data(Qt::UserRole).toLongLong() == id) {
            cboHerramienta->setCurrentIndex(fila);
            return;
        }
    cboHerramienta->setCurrentIndex(-1);
}

void frmAddHerrPaqu::herramientaCambiada()
{
    if (gTipoProceso != 0) return;
    const qint64 id = herramientaElegida();
    QString descripcion, unidad;
    // Moves the list's cursor while scanning. With no tool chosen (-1), or an id that is not
    // found, both labels end up empty.
    for (m_herramientas.moveFirst(); id >= 0 && !m_herramientas.isEof(); m_herramientas.moveNext())
        if (m_herramientas.value(u"ID_HERRAMIENTA").toInt64() == id) {
            descripcion = m_herramientas.value(u"DESCRIPCION").toString();
            unidad = m_herramientas.value(u"UNIDAD").toString();
            break;
        }
    lblDescripcion->setText(descripcion);
    lblUnidad->setText(unidad);
}

void frmAddHerrPaqu::guarda(bool otro)
{
    // In change mode the id comes from the caller; the combo only echoes it.
    const qint64 herramienta = gTipoProceso == 0 ? herramientaElegida() : glngIDHerrActiva;
    const Decimal4 cantidad = Decimal4::fromDouble(txtCantidad->value());
    if (const int mensaje = revisaLinea(herramienta, cantidad); mensaje != 0) {
        m_context.messages.showMessage(mensaje, MsgStyle::Exclamation);
        (herramienta <= 0 ? static_cast<QWidget*>(cboHerramienta) : txtCantidad)->setFocus();
        return;
    }
    clsSrvCatalogos srv(m_context.database);
    srv.AsignaTextoProceso(m_context.messages.text(TxtProceso, SeccionCatalogos));
    // The last argument is 0 for a new line and 1 for a change. If this call throws, gUvoCambios
    // keeps its earlier value.
    srv.GuardaHerramientaPaquete(glngIDPaqueteActivo, herramienta, cantidad, gTipoProceso == 0 ? 0 : 1);
    gUvoCambios = true;
    if (!otro) {
        accept();
        return;
    }
    // The saved line stays saved and gUvoCambios stays true. The form returns to no tool and
    // quantity 1 for the next line.
    txtCantidad->setValue(1.0);
    cboHerramienta->setCurrentIndex(-1);
    cboHerramienta->setFocus();
}

void frmAddHerrPaqu::abreBuscador()
{
    // The chooser gets the list loaded by inicia. A refused open or a returned id below 0 leaves
    // the current choice as it is.
    ToolChooserRequest eleccion{m_context, m_herramientas};
    if (m_context.screens.open(eleccion) && eleccion.idHerramienta >= 0)
        eligeHerramienta(eleccion.idHerramienta);
}

bool frmAddHerrPaqu::eventFilter(QObject* watched, QEvent* event)
{
    // Only in add mode, where the combo is enabled and holds every tool.
    if (watched == cboHerramienta && event->type() == QEvent::KeyPress && gTipoProceso == 0) {
        auto* tecla = static_cast<QKeyEvent*>(event);
        const Qt::Key buscar = WindowsValues::keyFromVirtualKey(m_context.state.appearance.LastKeyFind);
        // The configured find key is a virtual-key code turned into a Qt key. The keypad modifier
        // is masked out so the keypad key also counts; any other modifier lets the key through to
        // the combo.
        if (tecla->key() == buscar && (tecla->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            trap(QStringLiteral("BuscaHerramienta"), [&] { abreBuscador(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmAddHerrPaqu::keyPressEvent(QKeyEvent* event)
{
    // Keys that enterComoTab does not take get the dialog's usual handling.
    if (!frmAltaCatalogo::enterComoTab(*this, *event)) QDialog::keyPressEvent(event);
}
