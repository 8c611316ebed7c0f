#pragma once
// AppState: the process-wide values that start-up, a reconnect or a change of user set and that every
// screen may read: the connection record, the database's link key, the work date, the user, the
// current module, the folders, the settings roots, the workstation's appearance settings, the
// database's general settings and company data, the rights cache path and the language.
//
// A plain value: Main creates the one instance and hands it (by reference) to what needs it; tests
// create their own. There is no global instance. The service objects (message catalog, database
// connection) are owned by Main beside it, not here. The database password sits in `connection` for
// the life of the connection and must never be written to settings, logs or screens.

#include "AppFolders.h"
#include "Database.h"
#include "modCfgAplicacion.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <array>
#include <functional>

// What the connection chooser hands back, field by field in the chooser's order.
struct ConnectionRecord
{
    qint32 number = 0;         // 1: not used by this system
    bool valid = false;        // 2: the chooser produced a usable connection
    ConnectionInfo connection; // 3 kind, 4 data source, 5 catalog, 6 user, 7 password
    QString extra;             // 8: passed to the connection service with the others
    bool cancelled = false;    // 9: the user closed the chooser without choosing
    QString description;       // 10: shown in status bar panel 2
    QString infoText1;         // 11, 12: for the connection information window
    QString infoText2;
    qint32 infoValue1 = 0; // 13, 14: passed likewise
    qint32 infoValue2 = 0;

    quint8 databaseKind() const { return static_cast<quint8>(connection.kind); }
    bool isFileDatabase() const { return connection.isFile(); }
};

// Reads one value of the database configuration: section name ("GENERAL" …), key, default text; gives
// the stored text or the default. Main binds it to the configuration service.
using ConfigReader =
    std::function<QString(const QString& section, const QString& key, const QString& defaultValue)>;

// Section "GENERAL" of the database configuration, in the forms the program uses. A stored text that
// does not convert (a refresh time of 300, say) leaves the default.
struct GeneralSettings
{
    QString DecimalesMoneda = QStringLiteral("00");   // number mask: that many "0"
    QString DecimalesCantidades = QStringLiteral(""); // number mask
    quint8 TiempoRefreshData = 10;                    // seconds between list refreshes
    QString FormatoFechaGen;                          // empty: the system's default date format
    bool PermitRegistCatEnLinea = true;
    bool GuardaTransaccionPorUsuario = false;
    bool CreaCampoAddCatHerr = false;
    bool RespaldoAutomatico = true;
    QString RespaldoFechaUltimo; // a date as text; empty before the first log-in
    qint16 RespaldoFrecuenciaDias = 30;

    // Reads every key in the order of the table, each with its default.
    static GeneralSettings load(const ConfigReader& read);
};

// Section "EMPRESA": shown in reports.
struct CompanyData
{
    QString Nombre;
    QString Domicilio; // several lines
    QString Poblacion;
    QString Rfc;
    QString Telefono;
    QString Departamento;

    static CompanyData load(const ConfigReader& read);
};

// The workstation's appearance settings (application form of the settings store), read at start-up.
// Colours are COLORREF or system colours (see WindowsValues), keys are Windows key codes.
struct AppearanceSettings
{
    static constexpr int GridValueCount = 13;

    quint32 BackColorFormMDI = 0;
    quint32 BackColorListBar = 0;
    bool AltaCatEnLinea = true;
    quint32 LastKeyInsert = 113; // F2
    quint32 LastKeyFind = 114;   // F3
    quint32 LastKeyCalculator = 115;
    quint32 LastKeyDelete = 119; // F8
    // grAlternarRenglones, grApariencia, grEstiloBordeMalla, grEstiloLineaDivision, then the nine grid
    // colours grFondoAlternoMalla … grTextoSeleccion.
    std::array<quint32, GridValueCount> grid{};

    static QString gridKey(int number); // 1..13; empty outside
    // Reads every value in the order of the table, each with its default (clsValoresOmision).
    static AppearanceSettings load(const modCfgAplicacion& store);
};

struct AppState
{
    AppFolders folders;
    SettingsRoots settingsRoots;
    int languageCode = 1; // handed to the external services; the interface itself is Spanish
    QString version;      // "major.minorRevision"
    QDate today;          // start-up date, then the work date of the connection chooser

    ConnectionRecord connection;
    QString linkKey; // the database's `ClaveDeLigaExterna`

    qint32 userId = -1;
    QString userName;
    bool isAdministrator = false;
    QVariant userGroup;
    bool firstLogin = false; // true only while the first log-in runs

    int currentModule = 0; // module number of the open list screen; 0 when none

    AppearanceSettings appearance;
    GeneralSettings general;
    CompanyData company;

    QString rightsCachePath;

    // The user of a database that has no users: "Administrador", id -1, all rights.
    void setNoUsers();
};
