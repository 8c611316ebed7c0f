/*
 * Backs up the crib and restores a backup into a new place. respalda runs RespaldoCrib::Respalda
 * into gCarpetaRespaldos behind a busy cursor and a progress window, then writes the reminder
 * settings to configuration and copies the date into the shared state so muestraUltimo can show
 * it. restaura picks its path from the open connection's kind: a file database asks for the
 * backup's password and a new file, and a server asks for a new database name. Each path calls the
 * matching RespaldoCrib function with the open connection. gReFormLoad must run first so the
 * backup folder has its default.
 */
#include "frmRespaldo.h"

#include "AppState.h"
#include "RespaldoCrib.h"
#include "clsSrvConfiguracion.h"
#include "modErrYMsg.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int SeccionTextos = 7;
constexpr int MsgRespaldoHecho = 2191;
constexpr int MsgRestaurada = 2866;

// A window that says what runs while the caller's thread does the work (a backup cannot be cancelled
// halfway without leaving a partial file, so it offers no cancel button).
class Avance
{
public:
    // A 0 to 0 range makes the dialog a busy indicator with no steps.
    Avance(QWidget* parent, const QString& texto) : m_dialogo(texto, QString(), 0, 0, parent)
    {
        m_dialogo.setWindowModality(Qt::WindowModal);
        m_dialogo.setCancelButton(nullptr);
        // Zero minimum duration, show and processEvents make it paint before the caller's blocking
        // work begins; user input is excluded so no click starts a second action meanwhile.
        m_dialogo.setMinimumDuration(0);
        m_dialogo.show();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    // The window closes when the Avance goes out of scope at the end of the caller's block.
    QProgressDialog m_dialogo;
};

} // namespace

frmRespaldo::frmRespaldo(const ScreenContext& context, QWidget* parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmRespaldo"));
    const modErrYMsg& m = context.messages;
    auto t = [&](int n) { return m.text(n, SeccionTextos); };
    setWindowTitle(t(2850));
    auto* layout = new QVBoxLayout(this);
    lblUltimo = new QLabel(this);
    layout->addWidget(lblUltimo);
    auto* botones = new QHBoxLayout;
    cmdRespaldar = new QPushButton(t(2851), this);
    cmdRestaurar = new QPushButton(t(2852), this);
    cmdCerrar = new QPushButton(t(2873), this);
    botones->addWidget(cmdRespaldar);
    botones->addWidget(cmdRestaurar);
    botones->addStretch(1);
    botones->addWidget(cmdCerrar);
    layout->addLayout(botones);
    setMinimumWidth(440);
    // The application's "today" is used when valid, otherwise the system date.
    gHoy = [this] { return m_context.state.today.isValid() ? m_context.state.today : QDate::currentDate(); };

    connect(cmdRespaldar, &QPushButton::clicked, this, [this] {
        m_context.messages.trap(QStringLiteral("frmRespaldo.cmdRespaldar"), [&] { respalda(); });
    });
    connect(cmdRestaurar, &QPushButton::clicked, this, [this] {
        m_context.messages.trap(QStringLiteral("frmRespaldo.cmdRestaurar"), [&] { restaura(); });
    });
    connect(cmdCerrar, &QPushButton::clicked, this, &QDialog::accept);
}

void frmRespaldo::gReFormLoad()
{
    // Set only when empty, so a value assigned before gReFormLoad is kept.
    if (gCarpetaRespaldos.isEmpty())
        gCarpetaRespaldos = QDir(m_context.state.folders.data).filePath(QStringLiteral("respaldos"));
    muestraUltimo();
    cmdRespaldar->setFocus();
}

void frmRespaldo::muestraUltimo()
{
    // The date is stored as ISO text; an empty or unreadable value shows text 2859 instead.
    const QDate ultimo = QDate::fromString(m_context.state.general.RespaldoFechaUltimo, Qt::ISODate);
    const QString formato = m_context.state.general.FormatoFechaGen;
    // The general date format is used when configured, otherwise the locale's short format.
    const QString texto = !ultimo.isValid()   ? m_context.messages.text(2859, SeccionTextos)
                          : formato.isEmpty() ? QLocale().toString(ultimo, QLocale::ShortFormat)
                                              : ultimo.toString(formato);
    lblUltimo->setText(modErrYMsg::fillPlaceholders(m_context.messages.text(2853, SeccionTextos), {texto}));
}

void frmRespaldo::respalda()
{
    QString ruta;
    {
        BusyCursor busy(m_context.ui);
        Avance avance(this, m_context.messages.text(2854, SeccionTextos));
        RespaldoCrib respaldo(m_context.database, m_context.imagenes, m_context.state.connection.connection,
                              gCarpetaRespaldos);
        ruta = respaldo.Respalda();
    }
    // The reminder's period starts again from today.
    const QString hoy = gHoy().toString(Qt::ISODate);
    clsSrvConfiguracion config(m_context.database);
    config.Escribe(SeccionConfig::General, QStringLiteral("RespaldoAutomatico"), QStringLiteral("-1"));
    config.Escribe(SeccionConfig::General, QStringLiteral("RespaldoFechaUltimo"), hoy);
    // The shared state is updated too, so muestraUltimo shows the new date without reading
    // configuration again.
    m_context.state.general.RespaldoFechaUltimo = hoy;
    muestraUltimo();
    m_context.messages.showMessage(MsgRespaldoHecho, MsgStyle::Information, {ruta});
}

void frmRespaldo::restaura()
{
    const ConnectionInfo& abierta = m_context.state.connection.connection;
    const modErrYMsg& m = m_context.messages;
    FileDialogRequest abrir;
    abrir.title = m.text(2852, SeccionTextos).remove(u'&');
    abrir.folder = gCarpetaRespaldos;
    abrir.filters = {
        {m.text(2858, SeccionTextos), abierta.isFile() ? QStringLiteral("*.db") : QStringLiteral("*.dump")}};
    const QString respaldo = m_context.ui.chooseOpenFile(abrir);
    // An empty path means the user cancelled.
    if (respaldo.isEmpty()) return;

    if (abierta.isFile()) {
        QInputDialog clave(this);
        clave.setWindowTitle(abrir.title);
        clave.setLabelText(m.text(2856, SeccionTextos));
        clave.setTextEchoMode(QLineEdit::Password);
        if (m_context.ui.exec(clave) != QDialog::Accepted) return;
        FileDialogRequest guardar = abrir;
        // The new file is proposed beside the open database; a backup named copia.db suggests
        // copia_restaurada.db.
        guardar.folder = QFileInfo(abierta.dataSource).absolutePath();
        guardar.suggestedName = QFileInfo(respaldo).completeBaseName() + QStringLiteral("_restaurada.db");
        const QString destino = m_context.ui.chooseSaveFile(guardar);
        if (destino.isEmpty()) return;
        {
            BusyCursor busy(m_context.ui);
            Avance avance(this, m.text(2855, SeccionTextos));
            // The password goes straight from the dialog into the call.
            RespaldoCrib::RestauraArchivo(respaldo, clave.textValue(), destino, abierta);
        }
        m_context.messages.showMessage(MsgRestaurada, MsgStyle::Information, {destino});
        return;
    }

    // A server dump goes into a new, empty database of the same server, reached as the open one is.
    QInputDialog nombre(this);
    nombre.setWindowTitle(abrir.title);
    nombre.setLabelText(m.text(2857, SeccionTextos));
    // A blank or all-space name counts as a cancel.
    if (m_context.ui.exec(nombre) != QDialog::Accepted || nombre.textValue().trimmed().isEmpty()) return;
    // Server, user and password are copied from the open connection; only the database name
    // changes.
    ConnectionInfo destino = abierta;
    destino.catalog = nombre.textValue().trimmed();
    {
        BusyCursor busy(m_context.ui);
        Avance avance(this, m.text(2855, SeccionTextos));
        RespaldoCrib::RestauraServidor(respaldo, destino, abierta);
    }
    m_context.messages.showMessage(MsgRestaurada, MsgStyle::Information, {destino.catalog});
}

void frmRespaldo::abre(const ScreenContext& context, QWidget* parent)
{
    frmRespaldo d(context, parent);
    d.gReFormLoad();
    context.ui.exec(d);
}
