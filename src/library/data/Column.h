#pragma once
// Column: name, type and defined size of one field of a record set or a query result.

#include "Value.h"

#include <QString>

struct Column
{
    QString name; // the given spelling ("CLAVE_HERRAMIENTA"); compared without regard to case
    ColumnType type = ColumnType::Text;
    int size = 0; // defined size of a text column in characters; 0 when not limited

    bool operator==(const Column&) const = default;
};
