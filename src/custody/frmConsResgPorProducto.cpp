/*
 * Dialog that shows, for the current row of a borrowed tool record set, the tool's key,
 * description and unit plus the custody lines that hold it. abre builds it on the request's record
 * set, calls muestraHerramienta once and executes it. Each previous or next click moves that
 * shared record set's cursor and calls muestraHerramienta again, which reloads m_resguardos. The
 * grid model is given m_resguardos by address, so each reload is bracketed by aboutToChange and
 * changed. Print and mail act on the loaded lines, and each command body runs inside trap.
 */
#include "frmConsResgPorProducto.h"

#include "AppState.h"
#include "CorreoEmpleado.h"
#include "CustodyByToolRequest.h"
#include "ListScreenHost.h"
#include "RecordSetModel.h"
#include "ReglasResguardos.h"
#include "Ui.h"
#include "clsSrvResguardos.h"
#include "modErrYMsg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr int SeccionResguardo = 9;
constexpr int SeccionDetalle = 13;
constexpr int ReporteResguardosHerramienta = 15;
const QColor Rojo(255, 0, 0);

} // namespace

// m_herramientas is a reference, so the caller's record set must outlive the dialog, and every
// cursor move made here stays in the caller's record set.
frmConsResgPorProducto::frmConsResgPorProducto(const ScreenContext& context, RecordSet& herramientas,
                                               QWidget* parent)
    : QDialog(parent), lblClaveHerr(new QLabel(this)), lblDescripcion(new QLabel(this)),
      lblUnidad(new QLabel(this)), lblNoHayResguardos(new QLabel(this)),
      TDBGridResg(new QTableView(this)), cmdMove{new QPushButton(this), new QPushButton(this)},
      cmdImprimir(new QPushButton(this)), cmdEnviaCorreo(new QPushButton(this)),
      cmdCerrar(new QPushButton(this)), m_context(context), m_herramientas(herramientas),
      m_modelo(new RecordSetModel(this))
{
    setObjectName(QStringLiteral("frmConsResgPorProducto"));
    const modErrYMsg& m = context.messages;
    // t defaults to section 9. Texts from other sections pass their section explicitly, as the
    // print caption does.
    auto t = [&m](int number, int section = SeccionResguardo) { return m.text(number, section); };
    setWindowTitle(t(2841));
    lblClaveHerr->setObjectName(QStringLiteral("lblClaveHerr"));
    lblDescripcion->setObjectName(QStringLiteral("lblDescripcion"));
    lblUnidad->setObjectName(QStringLiteral("lblUnidad"));
    lblNoHayResguardos->setObjectName(QStringLiteral("lblNoHayResguardos"));
    TDBGridResg->setObjectName(QStringLiteral("TDBGridResg"));
    cmdMove[0]->setObjectName(QStringLiteral("cmdMove0"));
    cmdMove[1]->setObjectName(QStringLiteral("cmdMove1"));
    cmdImprimir->setObjectName(QStringLiteral("cmdImprimir"));
    cmdEnviaCorreo->setObjectName(QStringLiteral("cmdEnviaCorreo"));
    cmdCerrar->setObjectName(QStringLiteral("cmdCerrar"));

    QFont negrita = lblClaveHerr->font();
    negrita.setBold(true);
    lblClaveHerr->setFont(negrita);
    lblDescripcion->setWordWrap(true);
    lblNoHayResguardos->setText(t(2834));
    lblNoHayResguardos->setAlignment(Qt::AlignCenter);
    lblNoHayResguardos->setStyleSheet(QStringLiteral("color: palette(mid); font-style: italic;"));

    using Columna = RecordSetModel::ColumnSpec;
    const QDate hoy = context.state.today;
    Columna limite{QStringLiteral("FECHA_LIMITE"), t(5)};
    // Here the date alone says it: the rows are lines still held.
    limite.color = [hoy](const RecordSet& rs, int row) {
        // The field index is looked up on each call, so a result without FECHA_LIMITE leaves the
        // cell uncoloured. hoy is captured once at construction, so a dialog left open past
        // midnight keeps comparing against the earlier day.
        const int fecha = rs.fieldIndex(u"FECHA_LIMITE");
        return fecha >= 0 && ReglasResguardos::vencido(Value(), rs.valueAt(row, fecha), hoy) ? Rojo
                                                                                             : QColor();
    };
    m_modelo->setColumns({{QStringLiteral("DOCUMENTO"), t(1)},
                          {QStringLiteral("FECHA"), t(11)},
                          {QStringLiteral("EMPLEADO"), t(3)},
                          {QStringLiteral("CANTIDAD"), t(18)},
                          limite});
    m_modelo->setDateFormat(context.state.general.FormatoFechaGen);
    // The model is given the member's address. muestraHerramienta therefore reassigns the member
    // in place and brackets that with aboutToChange and changed.
    m_modelo->setRecordSet(&m_resguardos);
    TDBGridResg->setModel(m_modelo);
    TDBGridResg->setSelectionBehavior(QAbstractItemView::SelectRows);
    TDBGridResg->setSelectionMode(QAbstractItemView::SingleSelection);
    TDBGridResg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TDBGridResg->verticalHeader()->hide();
    // Column 2 is EMPLEADO in the list above, and it takes the spare width.
    TDBGridResg->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);

    cmdMove[0]->setText(t(2836));
    cmdMove[0]->setIcon(QIcon::fromTheme(QStringLiteral("go-previous")));
    cmdMove[1]->setText(t(2837));
    cmdMove[1]->setIcon(QIcon::fromTheme(QStringLiteral("go-next")));
    cmdImprimir->setText(m.text(25, 10));
    cmdImprimir->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));
    cmdEnviaCorreo->setText(t(2840));
    cmdEnviaCorreo->setIcon(QIcon::fromTheme(QStringLiteral("mail-message-new")));
    cmdCerrar->setText(t(2838));
    cmdCerrar->setIcon(QIcon::fromTheme(QStringLiteral("window-close")));
    // Both move buttons share mueve, and the index picks the direction.
    connect(cmdMove[0], &QPushButton::clicked, this, [this] { mueve(0); });
    connect(cmdMove[1], &QPushButton::clicked, this, [this] { mueve(1); });
    connect(cmdImprimir, &QPushButton::clicked, this, &frmConsResgPorProducto::imprime);
    connect(cmdEnviaCorreo, &QPushButton::clicked, this, &frmConsResgPorProducto::enviaCorreo);
    connect(cmdCerrar, &QPushButton::clicked, this, &QDialog::accept);

    auto* encabezado = new QGridLayout;
    encabezado->addWidget(new QLabel(t(2835) + u':', this), 0, 0);
    encabezado->addWidget(lblClaveHerr, 0, 1);
    encabezado->addWidget(lblUnidad, 0, 2, Qt::AlignRight);
    encabezado->addWidget(lblDescripcion, 1, 0, 1, 3);
    encabezado->setColumnStretch(1, 1);

    auto* botones = new QHBoxLayout;
    botones->addWidget(cmdMove[0]);
    botones->addWidget(cmdMove[1]);
    botones->addStretch(1);
    botones->addWidget(cmdImprimir);
    botones->addWidget(cmdEnviaCorreo);
    botones->addWidget(cmdCerrar);

    auto* principal = new QVBoxLayout(this);
    principal->addLayout(encabezado);
    principal->addWidget(TDBGridResg, 1);
    principal->addWidget(lblNoHayResguardos);
    principal->addLayout(botones);
    resize(720, 420);
}

// The dialog lives on the stack. muestraHerramienta must run before the Ui port executes it so the
// first tool is filled in. Cursor moves persist in request.herramientas after the dialog is gone.
void frmConsResgPorProducto::abre(CustodyByToolRequest& request)
{
    frmConsResgPorProducto f(request.context, request.herramientas);
    f.muestraHerramienta();
    request.context.ui.exec(f);
}

// Prefixes the source with the class name, giving names like "frmConsResgPorProducto.cmdImprimir".
void frmConsResgPorProducto::trap(const char* source, const std::function<void()>& body)
{
    m_context.messages.trap(QStringLiteral("frmConsResgPorProducto.") + QString::fromLatin1(source), body);
}

// Returns a null Value when there is no current row (empty, before first or after last) or the
// field is missing, so the labels show blank text instead of failing.
Value frmConsResgPorProducto::valorHerramienta(const QString& campo) const
{
    const RecordSet& rs = m_herramientas;
    if (rs.isEof() || rs.isBof() || rs.recordCount() == 0 || rs.fieldIndex(campo) < 0) return {};
    return rs.value(campo);
}

void frmConsResgPorProducto::muestraHerramienta()
{
    trap("MuestraHerramienta", [&] {
        lblClaveHerr->setText(valorHerramienta(QStringLiteral("CLAVE_HERRAMIENTA")).toString());
        const QString descripcion = valorHerramienta(QStringLiteral("Descripcion")).toString();
        lblDescripcion->setText(descripcion);
        lblDescripcion->setToolTip(descripcion);
        lblUnidad->setText(valorHerramienta(QStringLiteral("UNIDAD")).toString());
        const Value enResguardo = valorHerramienta(QStringLiteral("EXISTENCIAS_RESGUARDO"));
        // A null or non-positive EXISTENCIAS_RESGUARDO means nothing is held. In that case no
        // query runs, and the grid is hidden over an empty record set.
        const bool hay = !enResguardo.isNull() && enResguardo.toDecimal() > Decimal4();
        m_modelo->aboutToChange();
        // Cleared before the query so that a tool with nothing in custody shows no lines from the
        // previous tool.
        m_resguardos = RecordSet();
        if (hay) {
            clsSrvResguardos srv(m_context.database);
            m_resguardos =
                srv.ObtenResguardosHerramienta(valorHerramienta(QStringLiteral("ID_HERRAMIENTA")).toInt64());
            m_resguardos.moveFirst();
        }
        m_modelo->changed();
        TDBGridResg->setEnabled(hay);
        TDBGridResg->setVisible(hay);
        cmdImprimir->setEnabled(hay);
        cmdEnviaCorreo->setEnabled(hay);
        lblNoHayResguardos->setVisible(!hay);
        // Selects the first line so the grid opens with a current row.
        if (hay) TDBGridResg->selectRow(0);
        // The button states come from the tool cursor. Example with 3 tools: at position 0,
        // previous is off and next is on; at 2, next is off. A negative position disables both.
        const int fila = m_herramientas.absolutePosition();
        cmdMove[0]->setEnabled(fila > 0);
        cmdMove[1]->setEnabled(fila >= 0 && fila < m_herramientas.recordCount() - 1);
    });
}

void frmConsResgPorProducto::mueve(int indice)
{
    trap("cmdMove", [&] {
        // Moving past either end is undone by moveFirst or moveLast, so the cursor stays on a row.
        // With no rows nothing moves, yet muestraHerramienta still refreshes the display
        // afterwards.
        if (m_herramientas.recordCount() == 0) return;
        if (indice == 0) {
            m_herramientas.movePrevious();
            if (m_herramientas.isBof()) m_herramientas.moveFirst();
        } else {
            m_herramientas.moveNext();
            if (m_herramientas.isEof()) m_herramientas.moveLast();
        }
    });
    muestraHerramienta();
}

void frmConsResgPorProducto::imprime()
{
    trap("cmdImprimir", [&] {
        // Passes the loaded lines, plus the tool's key, description and unit, as the report's
        // arguments. A missing field becomes a null argument.
        m_context.host.ImprimeReporte(ReporteResguardosHerramienta, &m_resguardos,
                                      {valorHerramienta(QStringLiteral("CLAVE_HERRAMIENTA")),
                                       valorHerramienta(QStringLiteral("Descripcion")),
                                       valorHerramienta(QStringLiteral("UNIDAD"))});
    });
}

void frmConsResgPorProducto::enviaCorreo()
{
    trap("cmdEnviaCorreo", [&] {
        // Without a current grid index, the first line is used. The row bound and the field lookup
        // make an empty set or a missing e-mail column pass an empty address to
        // CorreoEmpleado::envia.
        const int fila = TDBGridResg->currentIndex().isValid() ? TDBGridResg->currentIndex().row() : 0;
        const int campo = m_resguardos.fieldIndex(u"CORREO_ELECTRONICO");
        const QString correo = campo >= 0 && fila < m_resguardos.recordCount()
                                   ? m_resguardos.valueAt(fila, campo).toString()
                                   : QString();
        CorreoEmpleado::envia(m_context, correo);
    });
}
