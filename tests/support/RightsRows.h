#pragma once
// rightsOf(): the rights record set that the rights query answers, from rows a test writes in one line
// each, for modPermisos and for the screens that look rights up.

#include "RecordSet.h"

#include <QList>

// One row: module group, module and the five action fields.
struct Right
{
    int group, module;
    bool ejecucion, altas, modificacion, bajas, reportes;
};

// ID_GRUPO, ID_MODULO, EJECUCION, ALTAS, MODIFICACION, BAJAS, REPORTES, one row per `rows` entry.
RecordSet rightsOf(const QList<Right>& rows);
