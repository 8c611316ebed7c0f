#pragma once
// modPrincipal: the program's start-up (Main), its connection, log-in and shutdown, and the session
// commands of the main window (reconnect, change of user).
//
// Main runs the start-up steps in order: single instance (a lock file; a second start shows message
// 501 and ends), the progress window, the working folders, the appearance settings, the main window,
// the connection (the chooser, or `--database`), the general configuration, the location column, the
// log-in, the image database, the per-user transaction log and the main window's working state. Each
// step traps its own errors; a cancelled chooser or log-in ends the process (Main answers Terminado).
//
// Owns the process-wide objects (application state, catalog, error reporter, settings store, rights,
// connection, main window) and hands them down by reference; nothing here is global. Every dialog goes
// through the Ui port, so start-up runs offscreen in tests with the answers scripted. Not copyable.

#include "AppState.h"
#include "FrenoAcceso.h"
#include "MessageCatalog.h"
#include "RevisionArchivo.h"
#include "clsSelectorConexion.h"
#include "clsSrvConexion.h"
#include "modCfgAplicacion.h"
#include "modErrYMsg.h"
#include "modPermisos.h"

#include <QLockFile>
#include <QPointer>
#include <functional>
#include <memory>

class MDIPrincipal;
class ScreenRegistry;
class UsuariosClave;
class clsSrvConfiguracion;
class clsVentanaInicio;

class modPrincipal
{
public:
    struct Opciones
    {
        AppFolders folders = AppFolders::standard();
        QString lockPath;           // the single-instance lock; empty: in the runtime folder
        QString databasePath;       // `--database PATH`: open (or create) that file, no chooser
        int progressPauseMs = 3000; // the pause before the progress window closes
        QString applicationFolder;  // where the program file is; empty: the running program's
        std::shared_ptr<const UsuariosClave> clave; // password hashing; empty: the interactive cost
        clsSelectorConexion::Opener opener;         // empty: Database::open
        std::function<QString()> newKey;            // link keys; empty: a new UUID
        std::function<QDateTime()> clock;           // backups' file names; empty: the clock
        // Prepares the image database of the open connection; empty: the image service opens it (creating
        // it where there is none).
        std::function<void(const AppState&, Database&)> imageDatabase;
    };

    enum class Resultado
    {
        Trabajando, // the main window is up: run the event loop
        Terminado   // the process ends (second instance, chooser or log-in cancelled)
    };

    modPrincipal(Ui& ui, ScreenRegistry& screens, Opciones opciones);
    ~modPrincipal();
    modPrincipal(const modPrincipal&) = delete;
    modPrincipal& operator=(const modPrincipal&) = delete;

    Resultado Main();

    // Part of start-up and of the main window's commands.
    bool Conecta(bool primeraVez);
    // Log-in: true when a user logged in through the dialog; false for a database without users (or
    // when the dialog was cancelled, which ends the process).
    bool Acceso(bool primeraVez);
    void RecordatorioRespaldo();
    // Checks a file crib for damage: here and now when small, else in the background with saves refused
    // until it passes (a damaged crib then stays read-only and says so).
    void RevisaArchivo();
    // Shows the administrator the keys and names that the normalisation found colliding, once.
    void AvisaConflictosTextos();
    // The log-in brake of this workstation, kept in its settings.
    FrenoAcceso frenoDeAcceso();
    // Tells once why the open crib takes no saves (opened read-only, or damaged: with its last backup).
    void AvisaSoloConsulta();
    void PreparaBaseImagenes();
    void Bitacora();
    // What follows a log-in on a crib just opened, at start-up and on a reconnect alike: the texts that
    // collide, the damage check, the image database and the transaction log.
    void AbreSesion(bool loggedIn);
    void Reconecta();
    // "Change the database password" of a file crib: asks the new one twice, re-keys the crib and its
    // image database (an encrypted backup first, each copy checked) and reopens them with it.
    void CambiaClaveBD();
    void CambiaUsuario();
    void SoloAcceso();
    // The connection information window: what the connection record says, never its password.
    void InfoConexion();
    // Shutdown after the main window saved its bar states: rights cache, progress window, lock.
    void Cierre();

    // The date text the settings keep for backups, and back.
    static QString textoFecha(const QDate& date);
    static QDate fechaDeTexto(const QString& text);
    // The backup reminder is due when today is on or after the last backup plus the period.
    static bool respaldoVencido(const QDate& today, const QDate& last, int days);

    bool terminado() const { return m_ended; }
    AppState& state() { return m_state; }
    modCfgAplicacion& settings() { return *m_settings; }
    modErrYMsg& messages() { return *m_messages; }
    modPermisos& permisos() { return *m_permisos; }
    clsSrvConexion& conexion() { return *m_conexion; }
    MDIPrincipal* mainWindow() const { return m_main; }
    // The image database the screens are handed; null when it could not be opened.
    Database* baseImagenes() const { return m_imagenes.get(); }
    clsVentanaInicio* progressWindow() const;
    // Every progress text shown, in order.
    const QStringList& progressTexts() const { return m_progressTexts; }
    const MessageCatalog& catalog() const { return m_catalog; }

private:
    void progress(int number);
    void closeProgress();
    void loadGeneralSettings(clsSrvConfiguracion& config);
    void endProcess();
    bool openFromCommandLine(ConnectionRecord& record, std::unique_ptr<Database>& db);
    // A plain file crib (older, or made by hand) opens with a warning offering to encrypt it, and is
    // re-keyed (a backup first) when the user agrees; `db` is then the file opened with its new password.
    void ofreceCifrar(ConnectionRecord& record, std::unique_ptr<Database>& db);
    void EjecutaRegDLLS(const QString& folder, const QString& program, const QString& list);
    QWidget* dialogParent() const;

    Ui& m_ui;
    ScreenRegistry& m_screens;
    Opciones m_options;
    AppState m_state;
    MessageCatalog m_catalog;
    std::unique_ptr<modErrYMsg> m_messages;
    std::unique_ptr<modCfgAplicacion> m_settings;
    std::unique_ptr<modPermisos> m_permisos;
    std::unique_ptr<clsSrvConexion> m_conexion;
    std::unique_ptr<RevisionArchivo> m_revision; // the damage check of the open file crib, while it runs
    std::unique_ptr<Database> m_imagenes; // the image database of the open connection, kept for the screens
    std::unique_ptr<QLockFile> m_lock;
    std::shared_ptr<const UsuariosClave> m_clave;
    MDIPrincipal* m_main = nullptr; // owned here (deleted in the destructor)
    QPointer<clsVentanaInicio> m_progress;
    QStringList m_progressTexts;
    bool m_ended = false;
};
