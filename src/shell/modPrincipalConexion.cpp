// modPrincipal: connecting to a database (start-up and reconnect) and its upkeep.
#include "modPrincipal.h"

#include "CambioClaveArchivo.h"
#include "MDIPrincipal.h"
#include "SchemaUpkeep.h"
#include "ServiceError.h"
#include "clsSrvConfiguracion.h"
#include "frmClaveArchivo.h"
#include "frmClaveNueva.h"
#include "frmIniciaAplicacion.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <optional>

namespace {

constexpr int MainSection = 10;
constexpr int TxtTituloSelector = 100;
constexpr int MsgClaveIncorrecta = 2001;
constexpr int MsgArchivoSinCifrar = 2964;
constexpr int MsgArchivoCifrado = 2965;
constexpr int Si = 6;
constexpr int ChooserSection = 23;
constexpr int MsgClaveServidor = 2966;
constexpr int MsgSoloAdministrador = 2967;
constexpr int MsgClaveCambiada = 2968;
constexpr int TxtDemostracion = 2952;

// The demonstration crib is the one file the program leaves plain: its generator marks it.
bool esDemostracion(Database& db)
{
    if (!db.tableExists(QStringLiteral("Configuracion"))) return false;
    clsSrvConfiguracion config(db);
    config.Refresca();
    return config.Lee(SeccionConfig::General, QStringLiteral("CribDemostracion")) == u"1";
}

} // namespace

void modPrincipal::ofreceCifrar(ConnectionRecord& record, std::unique_ptr<Database>& db)
{
    ConnectionInfo& info = record.connection;
    if (!info.isFile() || !info.password.isEmpty() || !db || esDemostracion(*db)) return;
    if (m_messages->showMessage(MsgArchivoSinCifrar, 4, {info.dataSource}) != Si) return;
    frmClaveNueva ask(*m_messages, info.dataSource, dialogParent());
    if (m_ui.exec(ask) != QDialog::Accepted) return;
    db.reset(); // re-keying needs the file closed
    m_messages->trap(QStringLiteral("Conecta.Cifra"), [&] {
        BusyCursor busy(m_ui);
        const QString respaldo =
            CambioClaveArchivo::cambia(info.dataSource, QString(), ask.password(),
                                       QDir(m_state.folders.data).filePath(QStringLiteral("respaldos")));
        info.password = ask.password();
        m_messages->showMessage(MsgArchivoCifrado, 64, {respaldo});
    });
    // Open again, with the new password or, when re-keying failed and left the file as it was, without.
    m_messages->trap(QStringLiteral("Conecta.Reabre"), [&] { db = m_options.opener(info); });
}

bool modPrincipal::openFromCommandLine(ConnectionRecord& record, std::unique_ptr<Database>& db)
{
    ConnectionInfo info;
    info.kind = ConnectionInfo::FileDatabase;
    info.dataSource = QFileInfo(m_options.databasePath).absoluteFilePath();
    const bool existed = QFileInfo::exists(info.dataSource);
    if (!existed) {
        // A crib the program makes is encrypted: its password first, asked twice.
        frmClaveNueva ask(*m_messages, info.dataSource, dialogParent());
        if (m_ui.exec(ask) != QDialog::Accepted) {
            record.cancelled = true;
            return false;
        }
        info.password = ask.password();
        QDir().mkpath(QFileInfo(info.dataSource).absolutePath());
    }
    while (true) {
        try {
            BusyCursor busy(m_ui);
            db = m_options.opener(info);
            break;
        } catch (const ServiceError& e) {
            // A file with a password: ask for it, and again after a wrong one, until the user gives up.
            if (!existed || e.messageNumber() != MsgClaveIncorrecta) {
                m_messages->reportError(e, QStringLiteral("Main.Conecta"));
                return false;
            }
            if (!info.password.isEmpty()) m_messages->reportError(e, QStringLiteral("Main.Conecta"));
            frmClaveArchivo ask(*m_messages, info.dataSource, dialogParent());
            if (m_ui.exec(ask) != QDialog::Accepted) {
                record.cancelled = true;
                return false;
            }
            info.password = ask.password();
        }
    }
    record.valid = true;
    record.connection = info;
    record.description = db->description();
    record.infoText1 = info.dataSource;
    return true;
}

bool modPrincipal::Conecta(bool primeraVez)
{
    ConnectionRecord record;
    std::unique_ptr<Database> db;
    std::optional<QDate> workDate;
    // 1. The chooser (or the file named on the command line at start-up) and the work date.
    if (primeraVez && !m_options.databasePath.isEmpty()) {
        openFromCommandLine(record, db);
    } else {
        clsSelectorConexion chooser(*m_messages, m_ui, *m_settings, m_state.folders, m_options.opener,
                                    dialogParent());
        chooser.DefineIdioma(m_state.languageCode);
        record = chooser.EligeConexion(m_messages->text(TxtTituloSelector, MainSection));
        if (!record.cancelled) workDate = chooser.FechaTrabajo();
        db = chooser.takeDatabase();
    }
    // A plain file is offered encryption before anything else reads it.
    if (!record.cancelled && record.valid) ofreceCifrar(record, db);
    // 2. The hourglass for the rest.
    BusyCursor busy(m_ui);
    // 3, 4. Cancelled or not valid: at start-up the process ends.
    if (record.cancelled || !record.valid || !db) {
        if (primeraVez) {
            m_ended = true;
            Cierre();
        }
        return false;
    }
    // 5, 6. A new connection service with the database open and its schema up to date.
    auto conexion = std::make_unique<clsSrvConexion>();
    const bool opened =
        m_messages->trap(QStringLiteral("Conecta.Abre"), [&] { conexion->Adopta(std::move(db)); });
    if (!opened) {
        if (primeraVez) {
            m_ended = true;
            Cierre();
        }
        return false;
    }
    // The session moves to the new database only now that it is adopted: until here a failure leaves the
    // state, the open database and its image database as they were, all on the same database.
    m_conexion = std::move(conexion);
    m_state.connection = record;
    if (workDate) m_state.today = *workDate;
    Database& database = m_conexion->Conexion();
    clsSrvConfiguracion config(database);
    // The demonstration crib, the one left unencrypted, says so in the caption.
    if (m_main) {
        const QString marca = u' ' + m_messages->text(TxtDemostracion, ChooserSection);
        QString titulo = m_main->windowTitle();
        titulo.remove(marca);
        if (record.connection.isFile() && record.connection.password.isEmpty() && esDemostracion(database))
            titulo += marca;
        m_main->setWindowTitle(titulo);
    }
    // 7. The link key: the screen settings of this database live under it.
    m_messages->trap(QStringLiteral("Conecta.ClaveDeLiga"), [&] {
        m_state.linkKey = SchemaUpkeep::AseguraClaveDeLiga(config, m_options.newKey);
        m_settings->setLinkKey(m_state.linkKey);
    });
    // 8. The company data wizard while the database has none.
    m_messages->trap(QStringLiteral("Conecta.DatosIniciales"), [&] {
        if (!config.FaltanDatosIniciales()) return;
        frmIniciaAplicacion wizard(
            *m_messages,
            [&config](const QString& section, const QString& key, const QString& value) {
                config.Escribe(section, key, value);
            },
            dialogParent());
        m_ui.exec(wizard); // the Ui shows the normal pointer while a dialog of ours is up
    });
    // 9. A reconnect reloads the main window for the new database (and its upkeep, which start-up runs
    // in its own step).
    if (!primeraVez) {
        m_messages->trap(QStringLiteral("Conecta.RecargaVentana"), [&] {
            m_main->setEnabled(false);
            loadGeneralSettings(config);
            SchemaUpkeep::AgregaCampoLocalizacion(config, database);
            m_main->IniciaMDIForm();
            m_main->gActualizaStatusBar();
        });
        m_main->setEnabled(true);
    }
    // 10. The external links table.
    m_messages->trap(QStringLiteral("Conecta.ConexionesExternas"),
                     [&] { SchemaUpkeep::AseguraConexionesExternas(config); });
    return true;
}

void modPrincipal::Reconecta()
{
    m_main->closeActiveScreen();
    if (!Conecta(false)) return;
    AvisaSoloConsulta();
    m_main->statusPanel(2)->setText(m_state.connection.description);
    const bool loggedIn = Acceso(false);
    if (m_ended) return;
    AbreSesion(loggedIn);
    m_main->statusPanel(3)->setText(QStringLiteral("  ") + m_state.userName);
}

void modPrincipal::CambiaClaveBD()
{
    ConnectionInfo info = m_state.connection.connection;
    if (!info.isFile()) {
        m_messages->showMessage(MsgClaveServidor, 64);
        return;
    }
    if (!m_state.isAdministrator) {
        m_messages->showMessage(MsgSoloAdministrador, 48);
        return;
    }
    frmClaveNueva ask(*m_messages, info.dataSource, dialogParent());
    if (m_ui.exec(ask) != QDialog::Accepted) return;
    m_main->closeActiveScreen();
    // Both files closed while they are re-keyed; on failure they are as they were and open again as before.
    // A damage check still reading the file stops, and runs again on the reopened crib.
    m_revision.reset();
    m_imagenes.reset();
    m_conexion->Cierra();
    QString respaldo;
    const bool cambiada = m_messages->trap(QStringLiteral("CambiaClaveBD"), [&] {
        BusyCursor busy(m_ui);
        respaldo =
            CambioClaveArchivo::cambia(info.dataSource, info.password, ask.password(),
                                       QDir(m_state.folders.data).filePath(QStringLiteral("respaldos")));
    });
    if (cambiada) info.password = ask.password();
    const bool abierta = m_messages->trap(QStringLiteral("CambiaClaveBD.Reabre"), [&] {
        BusyCursor busy(m_ui);
        m_conexion->Adopta(m_options.opener(info));
    });
    if (!abierta) {
        Reconecta(); // the user picks the database again
        return;
    }
    m_state.connection.connection = info;
    RevisaArchivo();
    PreparaBaseImagenes();
    if (cambiada) m_messages->showMessage(MsgClaveCambiada, 64, {respaldo});
}

void modPrincipal::CambiaUsuario()
{
    m_main->closeActiveScreen();
    const bool loggedIn = Acceso(false);
    if (m_ended) return;
    PreparaBaseImagenes();
    if (loggedIn) Bitacora();
    m_main->statusPanel(3)->setText(QStringLiteral("  ") + m_state.userName);
}

void modPrincipal::SoloAcceso()
{
    Acceso(false);
}

void modPrincipal::InfoConexion()
{
    const ConnectionRecord& c = m_state.connection;
    m_messages->showMessage(2310, 64,
                            {c.description, c.connection.dataSource,
                             c.isFileDatabase() ? QStringLiteral("-") : c.connection.catalog,
                             c.connection.user.isEmpty() ? QStringLiteral("-") : c.connection.user});
}
