/*
 * Lists this database's links in a grid backed by a RecordSetModel over m_ligas, and runs add,
 * remove and detail actions on the selected row. lee reloads the rows through clsSrvLigas, rebinds
 * the model, reselects a row and refreshes the buttons. posiciona moves the record set's cursor to
 * the grid's current row, and elimina and detalle need that before they read any value. Each
 * button's work runs inside messages.trap under its own source name, and an event filter sends
 * Enter and Delete in the grid to the detail and remove buttons.
 */
#include "frmLigaConQZ.h"

#include "AppState.h"
#include "clsSrvLigas.h"
#include "frmCambiosLigaQZ.h"
#include "modErrYMsg.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Message section for this screen's own texts; the shared button captions come from section 7
// instead.
constexpr int SeccionLigas = 11;
constexpr int MsgEliminaRegistro = 503;

} // namespace

frmLigaConQZ::frmLigaConQZ(const ScreenContext& context, QWidget* parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmLigaConQZ"));
    const modErrYMsg& m = context.messages;
    auto t = [&](int n) { return m.text(n, SeccionLigas); };
    setWindowTitle(t(2850));
    auto* layout = new QHBoxLayout(this);
    // A single column, the linked database's path or server, headed by text 3.
    m_modelo.setColumns({{QStringLiteral("CN_ARCHIVODB"), t(3)}});
    TDBGridLigas = new QTableView(this);
    TDBGridLigas->setObjectName(QStringLiteral("TDBGridLigas"));
    TDBGridLigas->setModel(&m_modelo);
    TDBGridLigas->setSelectionBehavior(QAbstractItemView::SelectRows);
    TDBGridLigas->setSelectionMode(QAbstractItemView::SingleSelection);
    TDBGridLigas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TDBGridLigas->verticalHeader()->hide();
    TDBGridLigas->horizontalHeader()->setStretchLastSection(true);
    // Lets eventFilter see the grid's keys before the view handles them.
    TDBGridLigas->installEventFilter(this);
    layout->addWidget(TDBGridLigas, 1);
    auto* botones = new QVBoxLayout;
    cmdAgregar = new QPushButton(m.text(2867, 7), this);
    cmdEliminar = new QPushButton(m.text(2869, 7), this);
    cmdDetalle = new QPushButton(t(2863), this);
    cmdCerrar = new QPushButton(m.text(2873, 7), this);
    for (QPushButton* b : {cmdAgregar, cmdEliminar, cmdDetalle})
        botones->addWidget(b);
    botones->addStretch(1);
    botones->addWidget(cmdCerrar);
    layout->addLayout(botones);
    resize(620, 320);

    // Builds a slot that runs body inside messages.trap under the given source name; fuente is
    // kept as a raw pointer, and every caller passes a string literal.
    auto trap = [this](const char* fuente, auto body) {
        return [this, fuente, body] { m_context.messages.trap(QString::fromLatin1(fuente), body); };
    };
    connect(cmdAgregar, &QPushButton::clicked, this, trap("frmLigaConQZ.cmdAgregar", [this] { agrega(); }));
    connect(cmdEliminar, &QPushButton::clicked, this,
            trap("frmLigaConQZ.cmdEliminar", [this] { elimina(); }));
    connect(cmdDetalle, &QPushButton::clicked, this, trap("frmLigaConQZ.cmdDetalle", [this] { detalle(); }));
    // Goes through the button, so a disabled button ignores the double click and the same trap
    // applies.
    connect(TDBGridLigas, &QTableView::doubleClicked, this, [this] { cmdDetalle->click(); });
    connect(cmdCerrar, &QPushButton::clicked, this, &QDialog::accept);
}

void frmLigaConQZ::abre(const ScreenContext& context, QWidget* parent)
{
    frmLigaConQZ d(context, parent);
    // The rows must be loaded before exec shows the dialog.
    d.gReFormLoad();
    context.ui.exec(d);
}

void frmLigaConQZ::gReFormLoad()
{
    // Unless some link has ID_LIGAS -1, no row matches, so the first row, if there is one, becomes
    // current.
    m_context.messages.trap(QStringLiteral("frmLigaConQZ.Form_Load"), [&] { lee(-1); });
    TDBGridLigas->setFocus();
}

bool frmLigaConQZ::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TDBGridLigas && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter and Delete are consumed even when their button is disabled, so the view never acts
        // on them itself.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (cmdDetalle->isEnabled()) cmdDetalle->click();
            return true;
        }
        if (key == Qt::Key_Delete) {
            if (cmdEliminar->isEnabled()) cmdEliminar->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmLigaConQZ::lee(qint64 seleccion)
{
    // The model points at m_ligas, so it is told before the record set is replaced and again
    // after.
    m_modelo.aboutToChange();
    m_ligas = clsSrvLigas(m_context.database).ObtenLigas();
    m_modelo.setRecordSet(&m_ligas);
    m_modelo.changed();
    // Defaults to the first row, and the loop lets the last matching id win; with ids 3, 7, 9 and
    // seleccion 7, fila ends at 1.
    int fila = m_ligas.recordCount() > 0 ? 0 : -1;
    for (int i = 0; i < m_ligas.recordCount(); ++i) {
        if (m_ligas.valueAt(i, m_ligas.fieldIndex(u"ID_LIGAS")).toInt64() == seleccion) fila = i;
    }
    if (fila >= 0) TDBGridLigas->setCurrentIndex(m_modelo.index(fila, 0));
    ajustaBotones();
}

void frmLigaConQZ::ajustaBotones()
{
    const bool hay = m_ligas.recordCount() > 0;
    cmdEliminar->setEnabled(hay);
    cmdDetalle->setEnabled(hay);
}

bool frmLigaConQZ::posiciona()
{
    // With no current index, fila is -1 and nothing is positioned.
    const int fila = TDBGridLigas->currentIndex().isValid() ? TDBGridLigas->currentIndex().row() : -1;
    if (fila < 0 || fila >= m_ligas.recordCount()) return false;
    // value() reads the row at this position, which elimina and frmDetalleLiga depend on.
    m_ligas.setAbsolutePosition(fila);
    return true;
}

void frmLigaConQZ::agrega()
{
    frmCambiosLigaQZ cambios(m_context, this);
    // The editor receives the open connection's record.
    cambios.g_ConexionUdt = m_context.state.connection.connection;
    cambios.gReFormLoad();
    m_context.ui.exec(cambios);
    // Reloads only when the editor reports a change, and then the first row is selected.
    if (cambios.g_HuboCambios) lee(-1);
}

void frmLigaConQZ::elimina()
{
    if (!posiciona()) return;
    if (m_context.messages.showMessage(MsgEliminaRegistro, MsgStyle::YesNo) != MsgButton::Yes) return;
    // Read before the password prompt, while the record set is still on the chosen row.
    const qint64 id = m_ligas.value(u"ID_LIGAS").toInt64();
    ConnectionInfo otra;
    // The other side's connection is built from the link's own row.
    otra.kind = int(m_ligas.value(u"CN_PROVEEDORID").toInt64());
    otra.dataSource = m_ligas.value(u"CN_ARCHIVODB").toString();
    // A file path written with a final separator names the same file without it.
    while (otra.isFile() && (otra.dataSource.endsWith(u'\\') || otra.dataSource.endsWith(u'/')))
        otra.dataSource.chop(1);
    otra.catalog = m_ligas.value(u"CN_CATALOGOINICIAL").toString();
    otra.user = m_ligas.value(u"CN_USUARIOID").toString();

    // The other database's password, for this call only.
    QInputDialog clave(this);
    clave.setWindowTitle(windowTitle());
    clave.setLabelText(
        modErrYMsg::fillPlaceholders(m_context.messages.text(2864, SeccionLigas), {otra.dataSource}));
    clave.setTextEchoMode(QLineEdit::Password);
    // Cancelling the password prompt leaves the link untouched.
    if (m_context.ui.exec(clave) != QDialog::Accepted) return;
    otra.password = clave.textValue();
    {
        // The busy cursor lasts only for the removal call.
        BusyCursor busy(m_context.ui);
        clsSrvLigas(m_context.database).EliminaLigaExterna(id, otra, m_context.state.linkKey);
    }
    // If the removal throws, this reload is skipped.
    lee(-1);
}

void frmLigaConQZ::detalle()
{
    if (!posiciona()) return;
    frmDetalleLiga d(m_context, m_ligas, this);
    m_context.ui.exec(d);
}

// Reads whatever row the record set is positioned on, so the caller positions it first.
frmDetalleLiga::frmDetalleLiga(const ScreenContext& context, const RecordSet& liga, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDetalleLiga"));
    const modErrYMsg& m = context.messages;
    // The button caption's accelerator marker is dropped for use as a title.
    setWindowTitle(m.text(2863, SeccionLigas).remove(u'&'));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // The link's kind decides the second row's text, the path row's label and whether the server
    // rows appear.
    const bool archivo = liga.value(u"CN_PROVEEDORID").toInt64() == ConnectionInfo::FileDatabase;
    const auto fila = [&](int texto, const QString& valor) {
        auto* etiqueta = new QLabel(valor, this);
        // Lets the user select and copy each value.
        etiqueta->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(m.text(texto, SeccionLigas), etiqueta);
    };
    fila(2860, liga.value(u"CN_DESCRIPCION").toString());
    fila(2854, m.text(archivo ? 2852 : 2853, SeccionLigas));
    fila(archivo ? 2855 : 2856, liga.value(u"CN_ARCHIVODB").toString());
    if (!archivo) {
        fila(2857, liga.value(u"CN_CATALOGOINICIAL").toString());
        fila(2858, liga.value(u"CN_USUARIOID").toString());
    }
    fila(2865, liga.value(u"CLAVE_UNICA_DB").toString());
    // The date always uses dd/MM/yyyy, whatever the locale.
    fila(2866, liga.value(u"FECHA").toDate().toString(QStringLiteral("dd/MM/yyyy")));
    layout->addLayout(form);
    cmdCerrar = new QPushButton(m.text(2873, 7), this);
    cmdCerrar->setDefault(true);
    layout->addWidget(cmdCerrar, 0, Qt::AlignRight);
    connect(cmdCerrar, &QPushButton::clicked, this, &QDialog::accept);
}
