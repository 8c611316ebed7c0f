#pragma once
// CfgGeneralValores: the values the general configuration dialog edits, and the saving of what changed.
//
// Each value belongs to one store: the company data, the refresh time and the date format to the
// database's configuration (sections "EMPRESA" and "GENERAL"); the rest to the workstation's settings
// (SalvarFiltro in the screen form, the others in the application form). `carga` reads the values the
// running program holds; `GuardaCfgGeneral::guarda` writes, in a fixed order, only the values that
// differ from the loaded ones and updates the program's copy of each at once. The duplicate command key
// check is the only validation and comes last, so what was written before it stays written.

#include <QString>
#include <array>
#include <optional>

struct AppState;
class clsSrvConfiguracion;
class modCfgAplicacion;

struct CfgGeneralValores
{
    // Company ("EMPRESA").
    QString Nombre, Rfc, Telefono, Departamento, Domicilio;
    // General ("GENERAL").
    int TiempoRefreshData = 10;
    QString FormatoFechaGen; // empty: the system's default format
    // Workstation.
    bool SalvarFiltro = true;
    quint32 BackColorFormMDI = 0;
    bool AltaCatEnLinea = true;
    std::array<quint32, 4> teclas{}; // LastKeyInsert, LastKeyFind, LastKeyCalculator, LastKeyDelete
    std::array<quint32, 13> rejilla{};
    std::array<quint32, 4> rejillaEdicion{}; // grid editing colours 1, 2, 3 and 9

    static CfgGeneralValores carga(const AppState& state, const modCfgAplicacion& settings);

    static const std::array<QString, 4>& clavesTeclas();
    static constexpr std::array<int, 4> coloresEdicion = {1, 2, 3, 9};
    // The date format choices after the system default, in the order offered.
    static const QStringList& formatosFecha();
};

// What to do with the stored company logo.
struct CambioLogo
{
    bool elimina = false;
    QByteArray imagen; // a new picture when not empty
    QString formato;
};

class GuardaCfgGeneral
{
public:
    GuardaCfgGeneral(AppState& state, modCfgAplicacion& settings, clsSrvConfiguracion& config)
        : m_state(state), m_settings(settings), m_config(config)
    {
    }

    // Writes what differs between `cargados` and `nuevos`. Returns 0 when everything was written, or
    // 647 when two command keys are the same (the keys are then not written; the rest is). Throws
    // ServiceError when the database refuses a write; what was written before stays.
    int guarda(const CfgGeneralValores& cargados, const CfgGeneralValores& nuevos, const CambioLogo& logo);

    // True when the main window must re-apply its appearance (colour, keys, grids, date format).
    bool cambioApariencia() const { return m_apariencia; }

private:
    AppState& m_state;
    modCfgAplicacion& m_settings;
    clsSrvConfiguracion& m_config;
    bool m_apariencia = false;
};
