/*
 * Drives start-up and shutdown of the program. Main runs ordered steps: component registration,
 * messages, a single-instance lock, settings, permissions, the main window with its progress
 * window, global values, folders and appearance. It then runs the connection chooser, general
 * configuration, log-in and session opening, and returns Trabajando or Terminado. Most steps run
 * inside the error trap, so a failure is reported and start-up goes on. The main window reaches
 * the database and image store only through lambdas over m_conexion and m_imagenes, so it sees
 * whatever is current at each call.
 */
#include "modPrincipal.h"

#include "MDIPrincipal.h"
#include "SchemaUpkeep.h"
#include "ScreenRegistry.h"
#include "UsuariosClave.h"
#include "clsSrvConfiguracion.h"
#include "clsSrvUsuarios.h"
#include "clsVentanaInicio.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QUuid>

namespace {

constexpr int MainSection = 10;
constexpr int MsgYaEjecutandose = 501;
constexpr int MsgCarpetasNoCreadas = 2307;

// Waits `ms` milliseconds while the window keeps painting.
void pause(int ms)
{
    if (ms <= 0) return;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    // Excluding user input stops clicks and keys from acting during the pause, while paint and
    // timer events still run.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

QString defaultLockPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Falls back to the temporary folder when the platform gives no runtime folder.
    if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    return QDir(folder).filePath(QStringLiteral("toolcrib.lock"));
}

} // namespace

modPrincipal::modPrincipal(Ui& ui, ScreenRegistry& screens, Opciones opciones)
    : m_ui(ui), m_screens(screens), m_options(std::move(opciones))
{
    // Options left empty get defaults: a lock file in the runtime folder, the executable's folder,
    // Database::open as the opener, and an upper-case braced UUID as the new key.
    if (m_options.lockPath.isEmpty()) m_options.lockPath = defaultLockPath();
    if (m_options.applicationFolder.isEmpty())
        m_options.applicationFolder = QCoreApplication::applicationDirPath();
    if (!m_options.opener) m_options.opener = [](const ConnectionInfo& info) { return Database::open(info); };
    if (!m_options.newKey)
        m_options.newKey = [] { return QUuid::createUuid().toString(QUuid::WithBraces).toUpper(); };
    m_clave = m_options.clave ? m_options.clave : UsuariosClave::predeterminada();
    m_state.folders = m_options.folders;
    m_conexion = std::make_unique<clsSrvConexion>();
}

modPrincipal::~modPrincipal()
{
    // data() is null once closeProgress has deleted the window, and delete then does nothing; the
    // window is deleted before m_main, its owner.
    delete m_progress.data();
    delete m_main;
}

clsVentanaInicio* modPrincipal::progressWindow() const
{
    return m_progress.data();
}

QWidget* modPrincipal::dialogParent() const
{
    return m_main;
}

void modPrincipal::progress(int number)
{
    const QString text = m_messages->text(number, MainSection);
    m_progressTexts.append(text);
    // Texts are recorded even without a progress window, so the order of start-up steps can be
    // checked after the window is gone.
    if (m_progress) m_progress->setProgressText(text, 3);
}

void modPrincipal::closeProgress()
{
    if (!m_progress) return;
    pause(m_options.progressPauseMs);
    m_progress->close();
    delete m_progress.data();
}

void modPrincipal::EjecutaRegDLLS(const QString& folder, const QString& program, const QString& list)
{
    const QDir dir(folder);
    if (!QFileInfo::exists(dir.filePath(program)) || !QFileInfo::exists(dir.filePath(list))) return;
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(dir.filePath(program), {});
    // Waits in 100 ms steps, with no overall limit, until the process ends; a program that failed
    // to start is already NotRunning, so the loop exits at once.
    while (process.state() != QProcess::NotRunning)
        process.waitForFinished(100);
}

modPrincipal::Resultado modPrincipal::Main()
{
    // 1. Component registration (runs only when both files are there, which on Linux they are not).
    EjecutaRegDLLS(m_options.applicationFolder, QStringLiteral("QZRegistraDll.exe"),
                   QStringLiteral("QZReg.dat"));
    // 2. Message catalog, error reporter, connection service.
    m_catalog = MessageCatalog::builtIn();
    m_messages = std::make_unique<modErrYMsg>(m_catalog, m_ui, m_state.folders.errorLogPath());
    // 3. Language: the external services get code 1; the interface is Spanish.
    m_state.languageCode = 1;
    // 4. Single instance.
    m_lock = std::make_unique<QLockFile>(m_options.lockPath);
    // With a stale time of 0, a lock held by a long-running instance is never treated as stale
    // because of its age.
    m_lock->setStaleLockTime(0);
    // The lock's folder is created first, since the lock file cannot be made in a missing folder.
    QDir().mkpath(QFileInfo(m_options.lockPath).absolutePath());
    // tryLock(0) returns at once; if another instance holds the lock, message 501 is shown and
    // start-up ends before any window exists.
    if (!m_lock->tryLock(0)) {
        m_messages->showMessage(MsgYaEjecutandose, 64);
        m_lock.reset();
        m_ended = true;
        return Resultado::Terminado;
    }
    // 6. The main window (not shown yet) and the progress window over it.
    m_settings = std::make_unique<modCfgAplicacion>(
        m_state.folders.settingsFilePath(), m_state.settingsRoots,
        [this](const ServiceError& error, const QString& source) { m_messages->reportError(error, source); });
    m_permisos = std::make_unique<modPermisos>(m_state, *m_messages, m_ui);
    m_permisos->setRightsQuery([this](int mode, qint64 key) {
        // Each rights query builds a users service on the connection open at that moment; Conexion
        // throws when none is open.
        return clsSrvUsuarios(m_conexion->Conexion(), m_clave).ObtenPermisos(mode, key);
    });
    m_main = new MDIPrincipal(MDIPrincipal::Entorno{
        m_state, *m_settings, *m_messages, m_ui, *m_permisos, m_screens,
        [this]() -> Database* {
            // Null while no database is open, so the window can test for a connection instead of
            // catching the exception Conexion throws.
            return m_conexion && m_conexion->isOpen() ? &m_conexion->Conexion() : nullptr;
        },
        [this] { return m_imagenes.get(); }});
    m_main->setApplicationFolder(m_options.applicationFolder);
    m_main->setAcciones(MDIPrincipal::Acciones{[this] { Reconecta(); }, [this] { CambiaUsuario(); },
                                               [this] { SoloAcceso(); }, [this] { InfoConexion(); },
                                               [this] { Cierre(); }, [this] { CambiaClaveBD(); }});
    m_progress = new clsVentanaInicio(m_main);
    m_progress->DefineIdioma(m_state.languageCode);
    // 7. Settings roots: the defaults of the settings store.
    // 8. Global values.
    progress(107);
    m_messages->trap(QStringLiteral("Main.ValoresGlobales"), [&] {
        // For example, major 2, minor 1 and patch 3 give "2.13": the patch digits follow the minor
        // with no dot between them.
        m_state.version = QStringLiteral("%1.%2%3")
                              .arg(PROJECT_VERSION_MAJOR)
                              .arg(PROJECT_VERSION_MINOR)
                              .arg(PROJECT_VERSION_PATCH);
        m_state.today = QDate::currentDate();
    });
    // 9. Working folders.
    progress(113);
    m_messages->trap(QStringLiteral("Main.Carpetas"), [&] {
        const QStringList failed = m_state.folders.ensureExist();
        if (!failed.isEmpty())
            m_messages->showMessage(MsgCarpetasNoCreadas, 48, {failed.join(QStringLiteral(", "))});
    });
    // 10. Appearance.
    progress(108);
    m_messages->trap(QStringLiteral("Main.Apariencia"),
                     [&] { m_state.appearance = AppearanceSettings::load(*m_settings); });
    // 11, 12. Main window set up and shown.
    m_messages->trap(QStringLiteral("Main.InitializeMDIForm"), [&] { m_main->InitializeMDIForm(); });
    m_main->show();
    // Until the session is ready the window takes no input: its commands need a database and a user.
    m_main->setEnabled(false);
    // 13. The progress window closes after its pause.
    closeProgress();
    // 14. Connect; a cancelled chooser ends here.
    if (!Conecta(true)) {
        endProcess();
        return Resultado::Terminado;
    }
    AvisaSoloConsulta();
    // 15, 16. General configuration, then the location column.
    m_messages->trap(QStringLiteral("Main.Configuracion"), [&] {
        clsSrvConfiguracion config(m_conexion->Conexion());
        loadGeneralSettings(config);
    });
    m_messages->trap(QStringLiteral("Main.CampoLocalizacion"), [&] {
        clsSrvConfiguracion config(m_conexion->Conexion());
        SchemaUpkeep::AgregaCampoLocalizacion(config, m_conexion->Conexion());
    });
    // 17. Log-in; a cancelled log-in ends here.
    m_state.firstLogin = true;
    // firstLogin is true only during this call, so Acceso can tell the start-up log-in apart from
    // later ones.
    const bool loggedIn = Acceso(true);
    m_state.firstLogin = false;
    // m_ended decides, not loggedIn: a log-in that failed without ending the program still opens
    // the session, with loggedIn false.
    if (m_ended) {
        endProcess();
        return Resultado::Terminado;
    }
    // 18, 19. Image database and transaction log, after the checks of the crib.
    AbreSesion(loggedIn);
    // 20. Working state.
    m_messages->trap(QStringLiteral("Main.IniciaMDIForm"), [&] { m_main->IniciaMDIForm(); });
    m_main->setEnabled(true);
    return Resultado::Trabajando;
}

void modPrincipal::loadGeneralSettings(clsSrvConfiguracion& config)
{
    config.Refresca();
    const ConfigReader read = [&config](const QString& section, const QString& key, const QString& def) {
        return config.Lee(section, key, def);
    };
    // General settings and company data are read through the same reader, between two refreshes of
    // the configuration service.
    m_state.general = GeneralSettings::load(read);
    m_state.company = CompanyData::load(read);
    config.Refresca();
}

void modPrincipal::endProcess()
{
    m_ended = true;
    if (m_main && m_main->isVisible()) {
        m_main->hide();
    }
    Cierre();
    QCoreApplication::exit(0);
}

void modPrincipal::Cierre()
{
    // Runs on every end path and from the main window's close action; the progress and lock steps
    // check their object first, so a repeated call skips them.
    if (m_permisos) m_permisos->EliminaCache();
    closeProgress();
    if (m_lock) {
        m_lock->unlock();
        m_lock.reset();
    }
}
