/*
 * Turns stored setting texts into typed values. The database's GENERAL and EMPRESA sections come
 * through a ConfigReader, and the workstation's appearance values come from modCfgAplicacion. Each
 * text is converted by SettingText, and a text that is missing or does not convert gives the
 * field's default.
 */
#include "AppState.h"

#include "SettingText.h"
#include "clsValoresOmision.h"

#include <limits>

namespace {

const QString General = QStringLiteral("GENERAL");
const QString Empresa = QStringLiteral("EMPRESA");

// The default is handed to the reader as text as well, so a missing key and an unconvertible one
// both end at `fallback`. The range is T's: a TiempoRefreshData of 300 is beyond quint8's 255 and
// gives 10.
template <typename T> T readInteger(const ConfigReader& read, const QString& key, T fallback)
{
    const auto value = SettingText::toInteger(read(General, key, QString::number(fallback)),
                                              std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
    return value ? static_cast<T>(*value) : fallback;
}

bool readBool(const ConfigReader& read, const QString& key, bool fallback)
{
    return SettingText::toBool(read(General, key, SettingText::fromBool(fallback)), fallback);
}

// `defaultCount` is a count such as "2", and its mask is the fallback. It must itself convert,
// because that result is dereferenced unchecked.
QString readMask(const ConfigReader& read, const QString& key, const QString& defaultCount)
{
    const QString fallback = *SettingText::toNumberMask(defaultCount);
    return SettingText::toNumberMask(read(General, key, defaultCount)).value_or(fallback);
}

// Same order as AppearanceSettings::grid: key n of gridKey(n) is GridKeys[n - 1], and its default
// is gridDefault(n).
const char* const GridKeys[AppearanceSettings::GridValueCount] = {
    "grAlternarRenglones", "grApariencia",        "grEstiloBordeMalla", "grEstiloLineaDivision",
    "grFondoAlternoMalla", "grFondoEncabezado",   "grFondoEntorno",     "grFondoMalla",
    "grFondoSeleccion",    "grTextoAlternoMalla", "grTextoEncabezado",  "grTextoMalla",
    "grTextoSeleccion",
};

// A stored text that is not an unsigned 32-bit number gives `fallback`.
quint32 readValue(const modCfgAplicacion& store, const QString& key, quint32 fallback)
{
    return SettingText::toUInt32(store.read(0, key, SettingText::fromUInt32(fallback)), fallback);
}

} // namespace

GeneralSettings GeneralSettings::load(const ConfigReader& read)
{
    GeneralSettings s;
    s.DecimalesMoneda = readMask(read, QStringLiteral("DecimalesMoneda"), QStringLiteral("2"));
    s.DecimalesCantidades = readMask(read, QStringLiteral("DecimalesCantidades"), QStringLiteral("0"));
    s.TiempoRefreshData = readInteger<quint8>(read, QStringLiteral("TiempoRefreshData"), 10);
    s.FormatoFechaGen = read(General, QStringLiteral("FormatoFechaGen"), QString());
    s.PermitRegistCatEnLinea = readBool(read, QStringLiteral("PermitRegistCatEnLinea"), true);
    s.GuardaTransaccionPorUsuario = readBool(read, QStringLiteral("GuardaTransaccionPorUsuario"), false);
    s.CreaCampoAddCatHerr = readBool(read, QStringLiteral("CreaCampoAddCatHerr"), false);
    s.RespaldoAutomatico = readBool(read, QStringLiteral("RespaldoAutomatico"), true);
    s.RespaldoFechaUltimo = read(General, QStringLiteral("RespaldoFechaUltimo"), QString());
    s.RespaldoFrecuenciaDias = readInteger<qint16>(read, QStringLiteral("RespaldoFrecuenciaDias"), 30);
    return s;
}

CompanyData CompanyData::load(const ConfigReader& read)
{
    CompanyData c;
    c.Nombre = read(Empresa, QStringLiteral("Nombre"), QString());
    c.Domicilio = read(Empresa, QStringLiteral("Domicilio"), QString());
    c.Poblacion = read(Empresa, QStringLiteral("Poblacion"), QString());
    c.Rfc = read(Empresa, QStringLiteral("Rfc"), QString());
    c.Telefono = read(Empresa, QStringLiteral("Telefono"), QString());
    c.Departamento = read(Empresa, QStringLiteral("Departamento"), QString());
    return c;
}

QString AppearanceSettings::gridKey(int number)
{
    // gridKey(1) gives "grAlternarRenglones" and gridKey(13) gives "grTextoSeleccion"; 0 or 14
    // gives an empty string.
    if (number < 1 || number > GridValueCount) return {};
    return QString::fromLatin1(GridKeys[number - 1]);
}

AppearanceSettings AppearanceSettings::load(const modCfgAplicacion& store)
{
    AppearanceSettings a;
    a.BackColorFormMDI =
        readValue(store, QStringLiteral("BackColorFormMDI"), clsValoresOmision::defaultColor(1));
    a.BackColorListBar =
        readValue(store, QStringLiteral("BackColorListBar"), clsValoresOmision::defaultColor(2));
    // Unlike readBool, the default text is written literally. A stored text that does not convert
    // as a bool gives true.
    a.AltaCatEnLinea =
        SettingText::toBool(store.read(0, QStringLiteral("AltaCatEnLinea"), QStringLiteral("-1")), true);
    a.LastKeyInsert = readValue(store, QStringLiteral("LastKeyInsert"), 113);
    a.LastKeyFind = readValue(store, QStringLiteral("LastKeyFind"), 114);
    a.LastKeyCalculator = readValue(store, QStringLiteral("LastKeyCalculator"), 115);
    a.LastKeyDelete = readValue(store, QStringLiteral("LastKeyDelete"), 119);
    // Fills grid[i - 1] for i from 1 to 13, so keys, defaults and array slots stay aligned.
    for (int i = 1; i <= GridValueCount; ++i)
        a.grid[static_cast<std::size_t>(i - 1)] =
            readValue(store, gridKey(i), clsValoresOmision::gridDefault(i));
    return a;
}

void AppState::setNoUsers()
{
    // Id -1 and a null group mark this identity; isAdministrator grants all rights.
    userId = -1;
    userName = QStringLiteral("Administrador");
    isAdministrator = true;
    userGroup = QVariant();
}
