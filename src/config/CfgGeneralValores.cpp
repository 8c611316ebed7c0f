/*
 * Gathers the general configuration values from the running program's state and the workstation
 * settings, and writes back the ones a dialog changed. carga copies each value into a
 * CfgGeneralValores. The dialog edits a copy and hands both copies to GuardaCfgGeneral::guarda.
 * guarda compares them field by field; for each difference it writes the store that owns the value
 * and, where AppState keeps a copy, updates that copy too. guarda also records in m_apariencia
 * whether anything the main window draws changed, for the caller to read through cambioApariencia
 * after the call.
 */
#include "CfgGeneralValores.h"

#include "AppState.h"
#include "SettingText.h"
#include "clsSrvConfiguracion.h"
#include "modCfgAplicacion.h"

#include <QSet>

namespace {

constexpr int ConfiguracionApl = 4; // screen form section of SalvarFiltro
// Returned by guarda when two command keys repeat; the dialog tests for the same number.
constexpr int MsgTeclaRepetida = 647;

QString uno(bool valor)
{
    return valor ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

// Setting names of the four command keys, in the same order as CfgGeneralValores::teclas and the
// key members guarda updates; built once, on the first call.
const std::array<QString, 4>& CfgGeneralValores::clavesTeclas()
{
    static const std::array<QString, 4> claves = {
        QStringLiteral("LastKeyInsert"), QStringLiteral("LastKeyFind"), QStringLiteral("LastKeyCalculator"),
        QStringLiteral("LastKeyDelete")};
    return claves;
}

// Built once; the dialog lists these after its system-default entry, the day-first forms before
// the month-first ones.
const QStringList& CfgGeneralValores::formatosFecha()
{
    static const QStringList formatos = {QStringLiteral("dd/MM/yy"),   QStringLiteral("d/MM/yy"),
                                         QStringLiteral("dd/MM/yyyy"), QStringLiteral("d/MM/yyyy"),
                                         QStringLiteral("MM/dd/yy"),   QStringLiteral("MM/d/yy"),
                                         QStringLiteral("MM/dd/yyyy"), QStringLiteral("MM/d/yyyy")};
    return formatos;
}

CfgGeneralValores CfgGeneralValores::carga(const AppState& state, const modCfgAplicacion& settings)
{
    CfgGeneralValores v;
    v.Nombre = state.company.Nombre;
    v.Rfc = state.company.Rfc;
    v.Telefono = state.company.Telefono;
    v.Departamento = state.company.Departamento;
    v.Domicilio = state.company.Domicilio;
    v.TiempoRefreshData = state.general.TiempoRefreshData;
    v.FormatoFechaGen = state.general.FormatoFechaGen;
    // SalvarFiltro is taken from the screen form of the workstation settings, not from AppState,
    // with "-1" as the text when the entry is absent; SettingText::toBool converts it, with true
    // as its second argument.
    v.SalvarFiltro = SettingText::toBool(settings.read(ConfiguracionApl, QStringLiteral("SalvarFiltro"),
                                                       QStringLiteral("-1"), modCfgAplicacion::ScreenForm),
                                         true);
    v.BackColorFormMDI = state.appearance.BackColorFormMDI;
    v.AltaCatEnLinea = state.appearance.AltaCatEnLinea;
    v.teclas = {state.appearance.LastKeyInsert, state.appearance.LastKeyFind,
                state.appearance.LastKeyCalculator, state.appearance.LastKeyDelete};
    v.rejilla = state.appearance.grid;
    // The editing colours are read from the settings for each number in coloresEdicion, so
    // rejillaEdicion[3] holds colour 9.
    for (std::size_t i = 0; i < coloresEdicion.size(); ++i)
        v.rejillaEdicion[i] = settings.gridEditColor(coloresEdicion[i]);
    return v;
}

int GuardaCfgGeneral::guarda(const CfgGeneralValores& cargados, const CfgGeneralValores& nuevos,
                             const CambioLogo& logo)
{
    // Cleared first so cambioApariencia reports only what this call changed.
    m_apariencia = false;
    // 1. Grid appearance and grid editing colours.
    if (nuevos.rejilla != cargados.rejilla) {
        // Keys are numbered from 1 and the array from 0, so key 1 receives rejilla[0]; every grid
        // value is rewritten when any one of them differs.
        for (int i = 1; i <= AppearanceSettings::GridValueCount; ++i)
            m_settings.write(0, AppearanceSettings::gridKey(i),
                             QString::number(nuevos.rejilla[std::size_t(i - 1)]));
        m_state.appearance.grid = nuevos.rejilla;
        m_apariencia = true;
    }
    // Also rewritten as a block; no AppState member is updated here, and the next carga reads
    // these colours from the settings again.
    if (nuevos.rejillaEdicion != cargados.rejillaEdicion) {
        for (std::size_t i = 0; i < CfgGeneralValores::coloresEdicion.size(); ++i)
            m_settings.gridEditColor(CfgGeneralValores::coloresEdicion[i],
                                     QString::number(nuevos.rejillaEdicion[i]));
        m_apariencia = true;
    }
    // 2. The company logo.
    if (logo.elimina)
        m_config.EliminaLogo();
    else if (!logo.imagen.isEmpty())
        m_config.GuardaLogo(logo.imagen, logo.formato);
    // 3. Company data.
    struct Campo
    {
        const char* clave;
        QString CfgGeneralValores::*valor;
        QString CompanyData::*memoria;
    };
    // Each entry pairs the configuration key with the member in the values and the member in
    // CompanyData, so one loop writes and mirrors all five company fields.
    static const Campo empresa[] = {
        {"Nombre", &CfgGeneralValores::Nombre, &CompanyData::Nombre},
        {"Rfc", &CfgGeneralValores::Rfc, &CompanyData::Rfc},
        {"Telefono", &CfgGeneralValores::Telefono, &CompanyData::Telefono},
        {"Departamento", &CfgGeneralValores::Departamento, &CompanyData::Departamento},
        {"Domicilio", &CfgGeneralValores::Domicilio, &CompanyData::Domicilio},
    };
    for (const Campo& c : empresa) {
        // An unchanged field is neither written nor copied; editing only Telefono, for example,
        // writes one EMPRESA entry.
        if (nuevos.*c.valor == cargados.*c.valor) continue;
        m_config.Escribe(SeccionConfig::Empresa, QString::fromLatin1(c.clave), nuevos.*c.valor);
        m_state.company.*c.memoria = nuevos.*c.valor;
    }
    // 4. and 5. Refresh time and date format (the system default is stored empty, which reads as unset).
    if (nuevos.TiempoRefreshData != cargados.TiempoRefreshData) {
        m_config.Escribe(SeccionConfig::General, QStringLiteral("TiempoRefreshData"),
                         QString::number(nuevos.TiempoRefreshData));
        // Narrowed to quint8; the dialog's spin box limits the value to 0 to 255, which fits.
        m_state.general.TiempoRefreshData = quint8(nuevos.TiempoRefreshData);
        m_apariencia = true;
    }
    if (nuevos.FormatoFechaGen != cargados.FormatoFechaGen) {
        // An empty format is written as it is and reads back as the system default.
        m_config.Escribe(SeccionConfig::General, QStringLiteral("FormatoFechaGen"), nuevos.FormatoFechaGen);
        m_state.general.FormatoFechaGen = nuevos.FormatoFechaGen;
        m_apariencia = true;
    }
    // 6. Saved filters; switching them off forgets the filters kept so far.
    if (nuevos.SalvarFiltro != cargados.SalvarFiltro) {
        m_settings.write(ConfiguracionApl, QStringLiteral("SalvarFiltro"), uno(nuevos.SalvarFiltro),
                         modCfgAplicacion::ScreenForm);
        // Turning the option off removes both stored filter entries, so switching it back on later
        // starts with no filters; turning it on removes nothing.
        if (!nuevos.SalvarFiltro) {
            m_settings.remove(ConfiguracionApl, QStringLiteral("FiltroActivoFrm"));
            m_settings.remove(ConfiguracionApl, QStringLiteral("FiltroActivoSql"));
        }
    }
    // 7. and 8. Main window colour and catalogue entries on line.
    if (nuevos.BackColorFormMDI != cargados.BackColorFormMDI) {
        m_settings.write(0, QStringLiteral("BackColorFormMDI"), QString::number(nuevos.BackColorFormMDI));
        m_state.appearance.BackColorFormMDI = nuevos.BackColorFormMDI;
        m_apariencia = true;
    }
    // Not counted as an appearance change, so this change alone does not make the caller re-apply.
    if (nuevos.AltaCatEnLinea != cargados.AltaCatEnLinea) {
        m_settings.write(0, QStringLiteral("AltaCatEnLinea"), uno(nuevos.AltaCatEnLinea));
        m_state.appearance.AltaCatEnLinea = nuevos.AltaCatEnLinea;
    }
    // 9. Command keys: four different keys, or none of them is written.
    if (QSet<quint32>(nuevos.teclas.begin(), nuevos.teclas.end()).size() != int(nuevos.teclas.size()))
        return MsgTeclaRepetida;
    // Same order as teclas and clavesTeclas, so index i names the same key in all three.
    quint32* memoria[] = {&m_state.appearance.LastKeyInsert, &m_state.appearance.LastKeyFind,
                          &m_state.appearance.LastKeyCalculator, &m_state.appearance.LastKeyDelete};
    for (std::size_t i = 0; i < nuevos.teclas.size(); ++i) {
        if (nuevos.teclas[i] == cargados.teclas[i]) continue;
        m_settings.write(0, CfgGeneralValores::clavesTeclas()[i], QString::number(nuevos.teclas[i]));
        *memoria[i] = nuevos.teclas[i];
        m_apariencia = true;
    }
    // Also returned when nothing differed and nothing was written.
    return 0;
}
