#pragma once
// HerramientasNombres: the names of the units and classifications, by id, for the tool lists.
//
// A tool list names each tool's unit and classification. Reading the two small catalogues once and
// handing every row the same shared text costs far less than joining them and decoding the same few
// names once per tool (about a third of a 50 000-tool list). The catalogues are read when the object is
// made; an id that is not there (a unit added at another workstation after that read) reads them again,
// once. A NULL id names nothing (NULL).

#include "Database.h"
#include "Value.h"

#include <QHash>

class HerramientasNombres
{
public:
    HerramientasNombres(Database& db, bool clasificaciones);

    Value unidad(const Value& id) { return name(m_unidades, id); }
    Value clasificacion(const Value& id) { return name(m_clasificaciones, id); }

private:
    Value name(const QHash<qint64, Value>& names, const Value& id);
    void read();

    Database& m_db;
    bool m_withClasificaciones;
    bool m_readAgain = true; // one more read is allowed for an id that is missing
    QHash<qint64, Value> m_unidades;
    QHash<qint64, Value> m_clasificaciones;
};
