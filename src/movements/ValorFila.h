#pragma once
// valorFila: the value of field `campo` on the current row of a list screen's record set; an empty
// (null) value when there is no current row or no such field, so a command can ask before it acts.

#include "RecordSet.h"

inline Value valorFila(const RecordSet& rs, const QString& campo)
{
    if (rs.recordCount() == 0 || rs.isEof() || rs.isBof() || rs.fieldIndex(campo) < 0) return {};
    return rs.value(campo);
}
