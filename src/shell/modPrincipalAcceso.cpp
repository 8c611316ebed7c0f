// modPrincipal: log-in, the backup reminder, the image database and the transaction log.
#include "modPrincipal.h"

#include "ListScreen.h"
#include "MDIPrincipal.h"
#include "NormalizacionTextos.h"
#include "SettingText.h"
#include "clsAccesoUsuario.h"
#include "clsSrvConfiguracion.h"
#include "clsSrvImagenes.h"
#include "clsSrvRespaldo.h"
#include "clsSrvUsuarios.h"
#include "frmAccesoUsuario.h"

#include <QAction>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QRegularExpression>

namespace {

constexpr int MainSection = 10;
constexpr int TxtTituloAcceso = 130;
constexpr int MsgRespaldoPendiente = 643;
constexpr int MsgRespaldoHecho = 2191;
constexpr int MsgSoloConsulta = 2976;
constexpr int MsgBaseDanada = 2978;
constexpr int MsgDanadaConRespaldo = 2979;
constexpr int MsgDanadaSinRespaldo = 2980;
constexpr int MsgRevisando = 2984;
constexpr int MsgConflictosTextos = 2985;
// Below this size (8 × 1024 × 1024 = 8 388 608 bytes) RevisaArchivo checks the file at once and
// waits for the result; at or above it the check runs in the background while saves are refused.
constexpr qint64 RevisionInmediataBytes = 8 * 1024 * 1024;
const QString General = QStringLiteral("GENERAL");

} // namespace

QString modPrincipal::textoFecha(const QDate& date)
{
    // ISO form (year-month-day), the form fechaDeTexto tries first, so a date written here always
    // reads back.
    return date.toString(Qt::ISODate);
}

QDate modPrincipal::fechaDeTexto(const QString& text)
{
    // Surrounding spaces are dropped; ISO is tried before dd/MM/yyyy. Empty or unreadable text
    // gives an invalid QDate, which RecordatorioRespaldo takes as "no backup date recorded yet".
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t, Qt::ISODate);
    if (!d.isValid()) d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    return d;
}

bool modPrincipal::respaldoVencido(const QDate& today, const QDate& last, int days)
{
    // The due day itself counts: with a period of 30, the reminder is not due 29 days after the
    // last backup and is due on day 30 and every day after.
    return today >= last.addDays(days);
}

FrenoAcceso modPrincipal::frenoDeAcceso()
{
    // Kept in this workstation's settings, per crib (its link key) and user, so a restart does not clear it.
    auto clave = [this](const QString& usuario) {
        // The setting name hashes the link key and the user with a newline between them, and keeps
        // the first 16 hex digits (8 bytes of the SHA-256). Each crib and user gets its own entry,
        // and the user name never appears in the settings.
        const QByteArray id = (m_state.linkKey + u'\n' + usuario).toUtf8();
        return QStringLiteral("FrenoAcceso_") +
               QString::fromLatin1(QCryptographicHash::hash(id, QCryptographicHash::Sha256).toHex().left(16));
    };
    return FrenoAcceso(
        [this, clave](const QString& usuario) {
            // The entry reads "failures;last time". A missing entry gives 0 failures and an
            // invalid time, since toInt of empty text is 0.
            const QString text = m_settings->read(0, clave(usuario), QString());
            FrenoAcceso::Registro r;
            r.fallos = text.section(u';', 0, 0).toInt();
            r.ultimo = QDateTime::fromString(text.section(u';', 1), Qt::ISODate);
            return r;
        },
        [this, clave](const QString& usuario, const FrenoAcceso::Registro& r) {
            // Zero failures removes the entry instead of storing "0;", so a successful log-in
            // leaves nothing behind.
            if (r.fallos == 0)
                m_settings->remove(0, clave(usuario));
            else
                m_settings->write(0, clave(usuario),
                                  QString::number(r.fallos) + u';' + r.ultimo.toString(Qt::ISODate));
        },
        [this] { return m_options.clock ? m_options.clock() : QDateTime::currentDateTime(); });
}

bool modPrincipal::Acceso(bool primeraVez)
{
    bool loggedIn = false;
    // trap answers false when the body threw. That case is handled below, after the error has been
    // shown.
    const bool answered = m_messages->trap(QStringLiteral("Acceso"), [&] {
        Database& db = m_conexion->Conexion();
        const RecordSet users = clsSrvUsuarios(db, m_clave).ObtenUsuarios();
        // The rights cache is dropped before either branch, so no rights of the previous user
        // survive a change of user or a reconnect.
        m_permisos->EliminaCache();
        QAction* changeUser = m_main->command(QStringLiteral("ID_MnuUsuariosInv"));
        QAction* userButton = m_main->command(QStringLiteral("ID_BTNUSUARIO"));
        // A crib without users has no log-in: the user panel and both user commands are hidden,
        // and loggedIn stays false.
        if (users.recordCount() == 0) {
            m_state.setNoUsers();
            m_main->statusPanel(3)->hide();
            changeUser->setVisible(false);
            userButton->setVisible(false);
            RecordatorioRespaldo();
            return;
        }
        QStringList names;
        RecordSet list = users;
        // Disabled users are left out of the names the dialog offers.
        for (list.moveFirst(); !list.isEof(); list.moveNext()) {
            if (!list.value(u"DESHABILITADO").toBool()) names << list.value(u"NOMBRE").toString();
        }
        FrenoAcceso freno = frenoDeAcceso();
        // The brake is passed by pointer, so `freno` must outlive `access`; both are locals of
        // this body.
        clsAccesoUsuario access(db, m_clave, &freno);
        frmAccesoUsuario dialog(
            *m_messages, m_ui, names, m_messages->text(TxtTituloAcceso, MainSection), 2,
            [&access](const QString& name, const QString& password) {
                return access.ValidaUsuario(name, password);
            },
            dialogParent());
        // Accepted without a user counts as cancelled. At start-up the caller sees m_ended through
        // terminado(); later log-ins are handled below.
        if (m_ui.exec(dialog) != QDialog::Accepted || !dialog.user()) {
            m_ended = true;
            return;
        }
        const clsAccesoUsuario::Usuario& user = *dialog.user();
        m_state.userId = qint32(user.idUsuario);
        m_state.userName = user.nombre;
        m_state.isAdministrator = user.administrador;
        // A user without a group stores a null QVariant rather than a group number.
        m_state.userGroup = user.idGrupo ? QVariant::fromValue(*user.idGrupo) : QVariant();
        m_main->statusPanel(3)->setText(QStringLiteral("  ") + m_state.userName);
        m_main->statusPanel(3)->show();
        changeUser->setVisible(true);
        userButton->setVisible(true);
        loggedIn = true;
        RecordatorioRespaldo();
    });
    if (!answered) {
        // A log-in that failed (the users could not be read) grants nothing: nobody is logged in, and the
        // session ends as after a cancelled log-in, the error already shown.
        m_state.userId = -1;
        m_state.userName.clear();
        m_state.isAdministrator = false;
        m_state.userGroup = QVariant();
        m_permisos->EliminaCache();
        m_ended = true;
        loggedIn = false;
    }
    if (m_ended && !primeraVez) {
        // Cancelling a later log-in ends the program as the first one does.
        m_main->close();
        QCoreApplication::exit(0);
        return false;
    }
    // The open screen's commands follow the rights of the user now logged in.
    if (ListScreen* screen = m_main->activeScreen()) screen->actualizaDerechos();
    return loggedIn;
}

void modPrincipal::RecordatorioRespaldo()
{
    // A failure anywhere here, including during the backup, is reported and leaves the recorded
    // date unchanged, so the reminder comes again at the next log-in.
    m_messages->trap(QStringLiteral("RecordatorioRespaldo"), [&] {
        Database& db = m_conexion->Conexion();
        if (db.writesRefused()) return; // it could not record the date; a damaged crib is not copied
        clsSrvConfiguracion config(db);
        config.Refresca();
        // The default "-1" with a fallback of true means a crib that never stored this setting
        // gets reminders.
        if (!SettingText::toBool(
                config.Lee(General, QStringLiteral("RespaldoAutomatico"), QStringLiteral("-1")), true))
            return;
        const QString lastText = config.Lee(General, QStringLiteral("RespaldoFechaUltimo"));
        // When toInteger gives no value within -32768..32767, the period is 30 days.
        const int days =
            int(SettingText::toInteger(
                    config.Lee(General, QStringLiteral("RespaldoFrecuenciaDias"), QStringLiteral("30")),
                    -32768, 32767)
                    .value_or(30));
        const QDate last = fechaDeTexto(lastText);
        if (!last.isValid()) {
            // The first log-in only records the date: the period starts now.
            config.Escribe(General, QStringLiteral("RespaldoAutomatico"), QStringLiteral("-1"));
            config.Escribe(General, QStringLiteral("RespaldoFechaUltimo"), textoFecha(m_state.today));
            config.Escribe(General, QStringLiteral("RespaldoFrecuenciaDias"), QString::number(days));
            return;
        }
        // Example: 30 days after the last backup the message is shown; one day earlier nothing
        // happens.
        if (!respaldoVencido(m_state.today, last, days)) return;
        const QDate due = last.addDays(days);
        const QString format = m_state.general.FormatoFechaGen;
        const QString dueText =
            format.isEmpty() ? QLocale().toString(due, QLocale::ShortFormat) : due.toString(format);
        // Only an answer of 6 goes on to the backup. Any other answer keeps the old date, so the
        // reminder returns at the next log-in.
        if (m_messages->showMessage(MsgRespaldoPendiente, 4, {dueText}) != 6) return;
        clsSrvRespaldo backup(db, m_state.connection.connection,
                              QDir(m_state.folders.data).filePath(QStringLiteral("respaldos")));
        if (m_options.clock) backup.DefineReloj(m_options.clock);
        QString path;
        {
            // The busy cursor covers only the copy and is gone before the result message shows.
            BusyCursor busy(m_ui);
            path = backup.Respalda();
        }
        // All three settings are written again, so a new period of `days` starts today with
        // reminders still on.
        config.Escribe(General, QStringLiteral("RespaldoAutomatico"), QStringLiteral("-1"));
        config.Escribe(General, QStringLiteral("RespaldoFechaUltimo"), textoFecha(m_state.today));
        config.Escribe(General, QStringLiteral("RespaldoFrecuenciaDias"), QString::number(days));
        m_messages->showMessage(MsgRespaldoHecho, 64, {path});
    });
}

void modPrincipal::AvisaSoloConsulta()
{
    m_messages->trap(QStringLiteral("AvisaSoloConsulta"), [&] {
        const Database& db = m_conexion->Conexion();
        // writesRefused() answers the number of the message that explains the refusal. Only these
        // two numbers give a notice; a refusal for a running check (MsgRevisando) shows nothing.
        if (db.writesRefused() == MsgSoloConsulta) {
            m_messages->showMessage(MsgSoloConsulta, 48, {db.description()});
        } else if (db.writesRefused() == MsgBaseDanada) {
            const QString folder = QDir(m_state.folders.data).filePath(QStringLiteral("respaldos"));
            // An empty answer means no backup of this connection was found in the backups folder.
            const QString last = clsSrvRespaldo::UltimoRespaldo(folder, m_state.connection.connection);
            if (last.isEmpty())
                m_messages->showMessage(MsgDanadaSinRespaldo, 16, {db.description(), folder});
            else
                m_messages->showMessage(MsgDanadaConRespaldo, 16, {db.description(), last});
        }
    });
}

void modPrincipal::AvisaConflictosTextos()
{
    // Only the administrator (or anyone, in a crib without users) can rename what collides.
    if (m_state.userId >= 0 && !m_state.isAdministrator) return;
    m_messages->trap(QStringLiteral("AvisaConflictosTextos"), [&] {
        Database& db = m_conexion->Conexion();
        const QStringList conflictos = NormalizacionTextos::Pendientes(db);
        // Nothing is marked as seen while saves are refused, so the notice waits for a crib that
        // takes saves.
        if (conflictos.isEmpty() || db.writesRefused()) return;
        m_messages->showMessage(MsgConflictosTextos, 48, {conflictos.join(u'\n')});
        // Marked as seen only after the message was shown, which keeps it to a single showing.
        NormalizacionTextos::Vistos(db);
    });
}

void modPrincipal::AbreSesion(bool loggedIn)
{
    // This must come before RevisaArchivo. A large crib's background check refuses saves, and
    // AvisaConflictosTextos gives up on a crib that refuses them.
    AvisaConflictosTextos();
    // A file crib is checked for damage now that the user is in (saves wait for it).
    RevisaArchivo();
    PreparaBaseImagenes();
    if (loggedIn) Bitacora();
}

void modPrincipal::RevisaArchivo()
{
    // Any earlier background check is dropped before a new one starts, so a result for a crib no
    // longer open never arrives.
    m_revision.reset();
    m_messages->trap(QStringLiteral("RevisaArchivo"), [&] {
        const ConnectionInfo& info = m_state.connection.connection;
        Database& db = m_conexion->Conexion();
        // Server connections are not checked; neither is a crib already refusing saves (read-only
        // or known damaged).
        if (!info.isFile() || db.writesRefused()) return;
        // About 1.6 s for a crib of 20 000 tools: a small one is checked at once, a large one meanwhile.
        if (QFileInfo(info.dataSource).size() < RevisionInmediataBytes) {
            if (!RevisionArchivo::revisa(info)) {
                db.refuseWrites(MsgBaseDanada, {db.description()});
                AvisaSoloConsulta();
            }
            return;
        }
        // Saves stay refused until the background result arrives.
        db.refuseWrites(MsgRevisando, {db.description()});
        clsSrvConexion* conexion = m_conexion.get();
        const QString archivo = db.description();
        m_revision = std::make_unique<RevisionArchivo>(info, m_main, [this, conexion, archivo](bool sano) {
            // The result is dropped when the connection service was replaced or closed in the
            // meantime.
            if (m_conexion.get() != conexion || !conexion->isOpen()) return;
            Database& revisada = conexion->Conexion();
            // A reconnect may have opened another crib while the user logged in: its own check decides.
            if (revisada.description() != archivo) return;
            if (sano) {
                // Saves are allowed again only when the refusal is still the one this check set; a
                // refusal for another reason stays.
                if (revisada.writesRefused() == MsgRevisando) revisada.refuseWrites(0);
            } else {
                revisada.refuseWrites(MsgBaseDanada, {revisada.description()});
                AvisaSoloConsulta();
            }
        });
    });
}

void modPrincipal::PreparaBaseImagenes()
{
    // With an injected imageDatabase, m_imagenes stays null, so baseImagenes() answers null.
    m_imagenes.reset(); // the previous connection's, if any
    m_messages->trap(QStringLiteral("PreparaBaseImagenes"), [&] {
        if (m_options.imageDatabase) {
            m_options.imageDatabase(m_state, m_conexion->Conexion());
            return;
        }
        // Creates it where none exists; one that exists but does not open is reported, never replaced.
        m_imagenes = clsSrvImagenes::AbreBaseImagenes(m_state.connection.connection, &m_conexion->Conexion());
    });
}

void modPrincipal::Bitacora()
{
    m_messages->trap(QStringLiteral("Bitacora"), [&] {
        if (m_state.general.GuardaTransaccionPorUsuario) {
            // The user's name becomes a file name: only letters, digits, '-' and '_' are kept.
            QString safe = m_state.userName;
            // Example: "j.perez lopez" becomes "j_perez_lopez". Names that differ only in replaced
            // characters share one file.
            safe.replace(QRegularExpression(QStringLiteral("[^\\w-]")), QStringLiteral("_"));
            // A name with no characters at all still gets a file name.
            if (safe.isEmpty()) safe = QStringLiteral("usuario");
            m_conexion->DefineBitacora(
                QDir(m_state.folders.data).filePath(QStringLiteral("bitacora/%1.log").arg(safe)),
                m_state.userName);
            // The log file and user are set before logging is switched on, and the first entry
            // records the log-in.
            m_conexion->ActivaBitacora(true);
            m_conexion->anota(QStringLiteral("Entrada al sistema"));
        } else {
            // Logging is switched off before its file and user are cleared.
            m_conexion->ActivaBitacora(false);
            m_conexion->DefineBitacora(QString(), QString());
        }
    });
}
