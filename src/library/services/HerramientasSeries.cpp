/*
 * Checks and applies a change to a tool's serial units, using the state stored before the change
 * (m_antes). verifica only reads: it tests whether the series flags agree, and refuses a switch
 * while units are out. aplica writes. When series are turned off, it clears or retires the units
 * in the store. When they are on, it rewrites units from the entered rows and checks the store
 * count against the stored stock.
 */
#include "HerramientasSeries.h"

#include "FilasRecibidas.h"
#include "HerramientasRegistro.h"
#include "ServiceError.h"
#include "TextFold.h"

#include <QHash>
#include <map>

namespace {

// The length unit descriptions are read with and checked against.
constexpr int SerieLength = 30;

// The statements never name a unit by its number: the history of a unit is the set of documents that
// name its ID_SERIE.
const char* const SinHistoria =
    " AND NOT EXISTS (SELECT 1 FROM MovimientosSeries m WHERE m.ID_SERIE = SeriesHerramienta.ID_SERIE)"
    " AND NOT EXISTS (SELECT 1 FROM ResguardosSeries r WHERE r.ID_SERIE = SeriesHerramienta.ID_SERIE)"
    " AND NOT EXISTS (SELECT 1 FROM DevolucionesDetalle d WHERE d.ID_SERIE = SeriesHerramienta.ID_SERIE)";

} // namespace

HerramientasSeries::HerramientasSeries(Database& db, qint64 idHerramienta, const Antes& antes)
    : m_db(db), m_id(idHerramienta), m_antes(antes)
{
}

void HerramientasSeries::verifica(const Cambio& cambio)
{
    // Checked only when either flag is given. Both true never agrees. elimina must turn off series
    // that were on. inicializa must turn on series that were off. Both given as false require the
    // series setting to stay as it was.
    if (cambio.elimina || cambio.inicializa) {
        const bool elimina = cambio.elimina.value_or(false), inicializa = cambio.inicializa.value_or(false);
        bool agrees;
        if (elimina && inicializa)
            agrees = false;
        else if (elimina)
            agrees = m_antes.serie && !cambio.serie;
        else if (inicializa)
            agrees = !m_antes.serie && cambio.serie;
        else
            agrees = cambio.serie == m_antes.serie;
        if (!agrees) throw ServiceError(2110, {m_antes.clave});
    }
    // Any switch of the series setting is refused (2109) while some quantity is in custody or any
    // unit has UBICACION 2.
    if (cambio.serie == m_antes.serie) return;
    const bool unitsOut =
        m_antes.resguardo > Decimal4() ||
        m_db.scalar(QStringLiteral(
                        "SELECT COUNT(*) FROM SeriesHerramienta WHERE ID_HERRAMIENTA = ? AND UBICACION = 2"),
                    {m_id}, ColumnType::Integer)
                .toInt64() > 0;
    if (unitsOut) throw ServiceError(2109, {m_antes.clave});
}

void HerramientasSeries::aplica(const Cambio& cambio, const RecordSet* series)
{
    if (!cambio.serie) {
        if (m_antes.serie) retiraDelAlmacen();
        return;
    }
    // Rows are rewritten only when given and either marked modified or the tool is just gaining
    // series. The count is checked whenever rows were written or series were just turned on.
    const bool filas = series && (cambio.seModifico.value_or(false) || !m_antes.serie);
    if (filas) aplicaFilas(*series);
    if (filas || !m_antes.serie) verificaCuenta();
}

void HerramientasSeries::retiraDelAlmacen()
{
    // Store units no document names are deleted outright. The update then marks the remaining
    // store units (those with history) as UBICACION 3, so their rows survive for the documents.
    m_db.execute(QStringLiteral("DELETE FROM SeriesHerramienta WHERE ID_HERRAMIENTA = ? AND UBICACION = 1") +
                     QLatin1String(SinHistoria),
                 {m_id});
    m_db.execute(QStringLiteral(
                     "UPDATE SeriesHerramienta SET UBICACION = 3 WHERE ID_HERRAMIENTA = ? AND UBICACION = 1"),
                 {m_id});
}

void HerramientasSeries::aplicaFilas(const RecordSet& capturadas)
{
    const FilasRecibidas series(capturadas, FilasRecibidas::Alcance::Todas); // a row still being typed counts

    // The tool's units as they are, then as the rows want them.
    std::map<qint64, QString> units;
    m_db.forEach(
        QStringLiteral("SELECT ID_SERIE, SERIE_DESC FROM SeriesHerramienta WHERE ID_HERRAMIENTA = ?"), {m_id},
        {{QStringLiteral("ID_SERIE"), ColumnType::Integer, 0},
         {QStringLiteral("SERIE_DESC"), ColumnType::Text, SerieLength}},
        [&](const Value* v) { units.emplace(v[0].toInt64(), v[1].toString()); });

    const int idColumn = series.column(u"ID_SERIE");
    const int toolColumn = series.column(u"ID_HERRAMIENTA");
    const int descColumn = series.column(u"SERIE_DESC");
    std::map<qint64, QString> renames;
    QStringList added;
    // Per row: a blank description throws 2111 with its 1-based number, and an over-long one
    // throws 2103. A row naming another tool, or an ID this tool lacks, throws 2113. A row without
    // a positive ID is a new unit.
    for (int row = 0; row < series.count(); ++row) {
        const QString desc = series.value(row, descColumn).toString().trimmed();
        if (desc.isEmpty()) throw ServiceError(2111, {QString::number(row + 1)});
        if (characterCount(desc) > SerieLength)
            throw ServiceError(2103, {QStringLiteral("SERIE_DESC"), QString::number(SerieLength)});
        const qint64 tool = series.value(row, toolColumn).toInt64();
        if (tool > 0 && tool != m_id) throw ServiceError(2113, {desc, m_antes.clave});
        const qint64 id = series.value(row, idColumn).toInt64();
        if (id <= 0) {
            added << desc;
            continue;
        }
        const auto unit = units.find(id);
        if (unit == units.end()) throw ServiceError(2113, {desc, m_antes.clave});
        // units is updated in place so the uniqueness check below sees every unit's final
        // description.
        if (unit->second != desc) {
            unit->second = desc;
            renames[id] = desc;
        }
    }

    // Unique within the tool whatever the case, checked on the final numbers so that two units may swap.
    QHash<QString, bool> seen;
    // Descriptions are compared in folded form, so two that differ only by case clash with 2112.
    const auto claim = [&](const QString& desc) {
        const QString folded = foldText(desc);
        if (seen.contains(folded)) throw ServiceError(2112, {desc, m_antes.clave});
        seen.insert(folded, true);
    };
    for (const auto& [id, desc] : units)
        claim(desc);
    for (const QString& desc : added)
        claim(desc);

    // Renames go through a number no user types, so a swap never meets the unique index halfway.
    if (renames.size() > 1) {
        for (const auto& [id, desc] : renames)
            m_db.execute(QStringLiteral("UPDATE SeriesHerramienta SET SERIE_DESC = ? WHERE ID_SERIE = ?"),
                         {QString(QChar(0x1)) + QString::number(id), id});
    }
    for (const auto& [id, desc] : renames)
        m_db.execute(QStringLiteral("UPDATE SeriesHerramienta SET SERIE_DESC = ? WHERE ID_SERIE = ?"),
                     {desc, id});
    // New units go into the store (UBICACION 1), and ID_SERIE is named as the generated key
    // column.
    for (const QString& desc : added)
        m_db.insert(
            QStringLiteral(
                "INSERT INTO SeriesHerramienta (ID_HERRAMIENTA, SERIE_DESC, UBICACION) VALUES (?, ?, 1)"),
            {m_id, desc}, QStringLiteral("ID_SERIE"));
}

void HerramientasSeries::verificaCuenta()
{
    const qint64 units =
        m_db.scalar(QStringLiteral(
                        "SELECT COUNT(*) FROM SeriesHerramienta WHERE ID_HERRAMIENTA = ? AND UBICACION = 1"),
                    {m_id}, ColumnType::Integer)
            .toInt64();
    // Example: stored stock 3 with 2 units in the store throws 2114 naming both figures, which
    // rolls back nothing by itself; the caller's transaction decides.
    if (Decimal4::fromInt(units) != m_antes.almacen)
        throw ServiceError(2114, {m_antes.clave, m_antes.almacen.toPlainString(), QString::number(units)});
}
