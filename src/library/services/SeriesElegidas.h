#pragma once
// SeriesElegidas: the serial rows a document save acts on, read the same way by the movement save and
// the custody save.
//
// The editors keep one serial record set per document, with rows of every tool the user ever chose
// units for. A row belongs to the tool its ID_HERRAMIENTA names (or, without one, to the tool of its
// ID_SERIE). Rows of a tool that stands on none of the document's lines are leftovers of a line the user
// deleted or whose key he replaced: they are ignored, never refused. Every row is read whatever the
// set's filter (FilasRecibidas::Todas). Which rows count:
// - Todas: every row (an entry brings in one unit per row);
// - Marcadas: the rows with SELECCION true; every row when the set has no SELECCION field.
// Cost: one pass over the rows; a row without ID_HERRAMIENTA costs one look-up of its unit.

#include "Database.h"
#include "RecordSet.h"

#include <QString>
#include <map>
#include <set>
#include <vector>

class SeriesElegidas
{
public:
    enum class Eleccion
    {
        Todas,
        Marcadas
    };
    struct Fila
    {
        qint64 idSerie = 0; // 0 when the row names its unit by number only
        QString serie;      // the number as typed, trimmed
    };

    SeriesElegidas(Database& db, const RecordSet& series, Eleccion eleccion,
                   const std::set<qint64>& herramientasEnLineas);

    // The counted rows of `herramienta`, in the order received.
    const std::vector<Fila>& de(qint64 herramienta) const;

    // The units the rows of `herramienta` (whose key is `clave`) name, in the order received: by ID_SERIE,
    // or by number within the tool. Throws 2222 for a unit that is not the tool's (or does not exist) and
    // 2220 for a unit named twice.
    std::vector<qint64> unidades(qint64 herramienta, const QString& clave) const;

private:
    Database& m_db;
    std::map<qint64, std::vector<Fila>> m_porHerramienta;
    std::vector<Fila> m_ninguna;
};
