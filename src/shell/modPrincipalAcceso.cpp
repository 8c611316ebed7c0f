// modPrincipal: log-in, the backup reminder, the image database and the transaction log.
#include "modPrincipal.h"

#include "ListScreen.h"
#include "MDIPrincipal.h"
#include "SettingText.h"
#include "clsAccesoUsuario.h"
#include "clsSrvConfiguracion.h"
#include "clsSrvImagenes.h"
#include "clsSrvRespaldo.h"
#include "clsSrvUsuarios.h"
#include "frmAccesoUsuario.h"

#include <QAction>
#include <QCoreApplication>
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
const QString General = QStringLiteral("GENERAL");

} // namespace

QString modPrincipal::textoFecha(const QDate& date)
{
    return date.toString(Qt::ISODate);
}

QDate modPrincipal::fechaDeTexto(const QString& text)
{
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t, Qt::ISODate);
    if (!d.isValid()) d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    return d;
}

bool modPrincipal::respaldoVencido(const QDate& today, const QDate& last, int days)
{
    return today >= last.addDays(days);
}

bool modPrincipal::Acceso(bool primeraVez)
{
    bool loggedIn = false;
    const bool answered = m_messages->trap(QStringLiteral("Acceso"), [&] {
        Database& db = m_conexion->Conexion();
        const RecordSet users = clsSrvUsuarios(db, m_clave).ObtenUsuarios();
        m_permisos->EliminaCache();
        QAction* changeUser = m_main->command(QStringLiteral("ID_MnuUsuariosInv"));
        QAction* userButton = m_main->command(QStringLiteral("ID_BTNUSUARIO"));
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
        for (list.moveFirst(); !list.isEof(); list.moveNext()) {
            if (!list.value(u"DESHABILITADO").toBool()) names << list.value(u"NOMBRE").toString();
        }
        clsAccesoUsuario access(db, m_clave);
        frmAccesoUsuario dialog(
            *m_messages, m_ui, names, m_messages->text(TxtTituloAcceso, MainSection), 2,
            [&access](const QString& name, const QString& password) {
                return access.ValidaUsuario(name, password);
            },
            dialogParent());
        if (m_ui.exec(dialog) != QDialog::Accepted || !dialog.user()) {
            m_ended = true;
            return;
        }
        const clsAccesoUsuario::Usuario& user = *dialog.user();
        m_state.userId = qint32(user.idUsuario);
        m_state.userName = user.nombre;
        m_state.isAdministrator = user.administrador;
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
    m_messages->trap(QStringLiteral("RecordatorioRespaldo"), [&] {
        Database& db = m_conexion->Conexion();
        clsSrvConfiguracion config(db);
        config.Refresca();
        if (!SettingText::toBool(
                config.Lee(General, QStringLiteral("RespaldoAutomatico"), QStringLiteral("-1")), true))
            return;
        const QString lastText = config.Lee(General, QStringLiteral("RespaldoFechaUltimo"));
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
        if (!respaldoVencido(m_state.today, last, days)) return;
        const QDate due = last.addDays(days);
        const QString format = m_state.general.FormatoFechaGen;
        const QString dueText =
            format.isEmpty() ? QLocale().toString(due, QLocale::ShortFormat) : due.toString(format);
        if (m_messages->showMessage(MsgRespaldoPendiente, 4, {dueText}) != 6) return;
        clsSrvRespaldo backup(db, m_state.connection.connection,
                              QDir(m_state.folders.data).filePath(QStringLiteral("respaldos")));
        if (m_options.clock) backup.DefineReloj(m_options.clock);
        QString path;
        {
            BusyCursor busy(m_ui);
            path = backup.Respalda();
        }
        config.Escribe(General, QStringLiteral("RespaldoAutomatico"), QStringLiteral("-1"));
        config.Escribe(General, QStringLiteral("RespaldoFechaUltimo"), textoFecha(m_state.today));
        config.Escribe(General, QStringLiteral("RespaldoFrecuenciaDias"), QString::number(days));
        m_messages->showMessage(MsgRespaldoHecho, 64, {path});
    });
}

void modPrincipal::PreparaBaseImagenes()
{
    m_imagenes.reset(); // the previous connection's, if any
    m_messages->trap(QStringLiteral("PreparaBaseImagenes"), [&] {
        if (m_options.imageDatabase) {
            m_options.imageDatabase(m_state, m_conexion->Conexion());
            return;
        }
        // Creates it where none exists; one that exists but does not open is reported, never replaced.
        m_imagenes = clsSrvImagenes::AbreBaseImagenes(m_state.connection.connection);
    });
}

void modPrincipal::Bitacora()
{
    m_messages->trap(QStringLiteral("Bitacora"), [&] {
        if (m_state.general.GuardaTransaccionPorUsuario) {
            // The user's name becomes a file name: only letters, digits, '-' and '_' are kept.
            QString safe = m_state.userName;
            safe.replace(QRegularExpression(QStringLiteral("[^\\w-]")), QStringLiteral("_"));
            if (safe.isEmpty()) safe = QStringLiteral("usuario");
            m_conexion->DefineBitacora(
                QDir(m_state.folders.data).filePath(QStringLiteral("bitacora/%1.log").arg(safe)),
                m_state.userName);
            m_conexion->ActivaBitacora(true);
            m_conexion->anota(QStringLiteral("Entrada al sistema"));
        } else {
            m_conexion->ActivaBitacora(false);
            m_conexion->DefineBitacora(QString(), QString());
        }
    });
}
