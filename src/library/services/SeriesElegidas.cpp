/*
 * Sorts a document's serial rows by tool once, at construction, and keeps only the rows of tools
 * that stand on the document's lines. Later calls turn each tool's rows into unit ids, checking
 * them against SeriesHerramienta. The object keeps a reference to the database, so the database
 * must outlive it. The constructor may query once per row, and unidades queries once per row of
 * the tool on every call.
 */
#include "SeriesElegidas.h"

#include "FilasRecibidas.h"
#include "ServiceError.h"

#include <QSet>

SeriesElegidas::SeriesElegidas(Database& db, const RecordSet& series, Eleccion eleccion,
                               const std::set<qint64>& herramientasEnLineas)
    : m_db(db)
{
    const FilasRecibidas filas(series, FilasRecibidas::Alcance::Todas);
    const int cHerramienta = filas.column(u"ID_HERRAMIENTA");
    const int cSerie = filas.column(u"ID_SERIE");
    const int cDesc = filas.column(u"SERIE_DESC");
    // A negative index means the set has no SELECCION field; the check at the next line then lets
    // every row count, even under Marcadas.
    const int cSeleccion = filas.column(u"SELECCION");
    for (int i = 0; i < filas.count(); ++i) {
        if (eleccion == Eleccion::Marcadas && cSeleccion >= 0 && !filas.value(i, cSeleccion).toBool())
            continue;
        Fila f;
        // A missing or negative ID_SERIE becomes 0, so the row names its unit by its typed number
        // only.
        f.idSerie = std::max<qint64>(filas.value(i, cSerie).toInt64(), 0);
        f.serie = filas.value(i, cDesc).toString().trimmed();
        qint64 herramienta = filas.value(i, cHerramienta).toInt64();
        if (herramienta <= 0 && f.idSerie > 0)
            herramienta =
                m_db.scalar(QStringLiteral("SELECT ID_HERRAMIENTA FROM SeriesHerramienta WHERE ID_SERIE = ?"),
                            {f.idSerie}, ColumnType::Integer)
                    .toInt64();
        // A row whose tool could not be found ends with a tool id that no line carries, and is
        // dropped here like any other leftover.
        if (!herramientasEnLineas.contains(herramienta)) continue; // a leftover of a line gone or changed
        m_porHerramienta[herramienta].push_back(f);
    }
}

const std::vector<SeriesElegidas::Fila>& SeriesElegidas::de(qint64 herramienta) const
{
    const auto it = m_porHerramienta.find(herramienta);
    return it == m_porHerramienta.end() ? m_ninguna : it->second;
}

std::vector<qint64> SeriesElegidas::unidades(qint64 herramienta, const QString& clave) const
{
    std::vector<qint64> unidades;
    QSet<qint64> vistas;
    // vistas catches two rows that resolve to one unit, even when they name it in different ways.
    // For example, a row with ID_SERIE 15 and a row typed as that unit's number both give 15, and
    // the second one throws 2220.
    for (const Fila& f : de(herramienta)) {
        // This is the name used in the error messages: the typed number, or the id when nothing
        // was typed.
        const QString nombre = f.serie.isEmpty() ? QString::number(f.idSerie) : f.serie;
        qint64 unidad = 0;
        if (f.idSerie > 0) {
            const Value suya =
                m_db.scalar(QStringLiteral("SELECT ID_HERRAMIENTA FROM SeriesHerramienta WHERE ID_SERIE = ?"),
                            {f.idSerie}, ColumnType::Integer);
            // A unit id that exists but belongs to another tool leaves unidad at 0, so it is
            // refused exactly like an id that does not exist.
            if (!suya.isNull() && suya.toInt64() == herramienta) unidad = f.idSerie;
        } else {
            unidad =
                m_db.scalar(QStringLiteral("SELECT ID_SERIE FROM SeriesHerramienta "
                                           "WHERE ID_HERRAMIENTA = ? AND tc_fold(SERIE_DESC) = tc_fold(?)"),
                            {herramienta, f.serie}, ColumnType::Integer)
                    .toInt64();
        }
        if (unidad <= 0) throw ServiceError(2222, {nombre, clave});
        if (vistas.contains(unidad)) throw ServiceError(2220, {nombre, clave});
        vistas.insert(unidad);
        unidades.push_back(unidad);
    }
    return unidades;
}
