#pragma once
// ReglasResguardos: the rules of the custody screens that need no widget — the list's sort texts, the
// names of document statuses and return states, when a limit date is overdue, and the settings keys of
// each tab's saved filter.
//
// Plain functions over values; no state, no cost beyond the text they build.

#include "Value.h"

#include <QDate>
#include <QString>

namespace ReglasResguardos {

// The record set's sort text for `campo` and the direction word `direccion` ("ASC"/"DESC"): DOCUMENTO
// then FECHA; FECHA then DOCUMENTO; EMPLEADO then DOCUMENTO and FECHA; any other field then DOCUMENTO.
// All in the same direction. Empty field: no sort.
QString textoOrden(const QString& campo, const QString& direccion);

// The text number (section 9) of a document status: 1 to 4 are 9.7 to 9.10; 0 for any other code, which
// shows blank.
int textoEstatus(const Value& estatus);
// The text number (section 9) of a return state: 1 to 5 are 9.31 to 9.35; 0 (blank) otherwise.
int textoEstadoDevolucion(const Value& estado);

// A document's limit date is drawn in red: it has one, it is before `hoy`, and the document is not
// fully returned (status neither 3 nor 4). A null status counts as not returned (the custody-by-tool
// grid has none).
bool vencido(const Value& estatus, const Value& fechaLimite, const QDate& hoy);

// The settings keys of a tab's saved filter: "FiltroActivo", "FiltroActivoFrm" and "FiltroActivoSql"
// followed by `sufijo` ("Resg", "Dev").
struct ClavesFiltro
{
    QString activo, forma, condicion;
};
ClavesFiltro clavesFiltro(const QString& sufijo);

} // namespace ReglasResguardos
