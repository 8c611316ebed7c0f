// The list screens the screen benchmark measures, one entry each: a new list screen adds its own.
#include "ScreenBench.h"

#include "ScreenContext.h"
#include "clsSrvHerramientas.h"
#include "clsSrvMovimientos.h"
#include "clsSrvResguardos.h"
#include "frmCatHerramienta.h"
#include "frmPrincipalMovim.h"
#include "frmResguardoMain.h"

namespace {

// The tool list's grid columns, in its order, from the best single statement.
#define HERRAMIENTAS_SELECT                                                                                  \
    "SELECT h.CLAVE_HERRAMIENTA, h.DESCRIPCION, u.DESCRIPCION, h.ID_IMAGEN, h.SERIE, c.DESCRIPCION,"         \
    " h.LOCALIZACION FROM CatHerramientas h"                                                                 \
    " LEFT JOIN CatUnidades u ON u.ID_UNIDADES = h.ID_UNIDAD"                                                \
    " LEFT JOIN CatClasificaciones c ON c.ID_CLASIFICACIONES = h.ID_CLASIFICACION"

// The entries view of the movement list, in its grid order.
#define ENTRADAS_SELECT                                                                                      \
    "SELECT m.FOLIO, m.FECHA, c.DESCRIPCION, m.REFERENCIA, m.MONTO FROM MovimientosMaster m"                 \
    " JOIN CatConceptosMovim c ON c.ID_CONCEPTO = m.ID_CONCEPTO WHERE m.TIPO = 1 AND m.CANCELADO = 0"

// The kardex view's tools, in its grid order.
#define KARDEX_SELECT                                                                                        \
    "SELECT h.CLAVE_HERRAMIENTA, h.DESCRIPCION, u.DESCRIPCION,"                                              \
    " h.EXISTENCIAS_ALMACEN + h.EXISTENCIAS_RESGUARDO, c.DESCRIPCION FROM CatHerramientas h"                 \
    " LEFT JOIN CatUnidades u ON u.ID_UNIDADES = h.ID_UNIDAD"                                                \
    " LEFT JOIN CatClasificaciones c ON c.ID_CLASIFICACIONES = h.ID_CLASIFICACION"

// The movimientos and kardex cases both open this one form; only the view chosen through
// muestraVista differs, and it is set before the bench resizes, loads and shows the screen.
std::unique_ptr<ListScreen> movimientos(const ScreenContext& context, int vista)
{
    auto screen = std::make_unique<frmPrincipalMovim>(context);
    // The view is chosen before the caller's load, so the first read the screen makes is already
    // that view's.
    screen->muestraVista(vista);
    return screen;
}
// The custody list's grid columns (custody tab), in its order.
#define RESGUARDOS_SELECT                                                                                    \
    "SELECT m.FOLIO, m.FECHA, m.REFERENCIA, e.NOMBRE, m.FECHA_LIMITE,"                                       \
    " CASE WHEN m.OBSERVACION IS NOT NULL AND trim(m.OBSERVACION) <> '' THEN -1 ELSE 0 END, m.ESTATUS"       \
    " FROM ResguardosMaster m JOIN CatHerrEmpleados e ON e.ID_EMPLEADO = m.ID_EMPLEADO"                      \
    " WHERE m.TIPO = 1 AND m.CANCELADO = 0"

} // namespace

// Built once, on the first call, and returned by reference, so every caller iterates the same list
// in this order.
const QList<ScreenCase>& screenCases()
{
    // Each entry fills ScreenCase in field order: name, open, rows, sortColumn, filter, the two
    // reference statements, linesRowSql and lines. sortColumn counts from 0 over the columns as
    // the SELECT lists them: 1 is the description for tools and kardex and the date for movements,
    // while 3 in resguardos is e.NOMBRE. Only kardex sets linesRowSql: it picks the tool with the
    // most MovimientosDetalle rows, ties going to the lowest ID_HERRAMIENTA, and runLines skips
    // the lines step if that tool sits in the list's first row.
    static const QList<ScreenCase> cases = {
        {QStringLiteral("herramientas"),
         [](const ScreenContext& context) { return std::make_unique<frmCatHerramienta>(context); },
         [](Database& db) { return clsSrvHerramientas(db).ObtenHerramientas(QString(), 0); },
         1,
         QStringLiteral("CLASIFICACION = 'Instrumento de medición'"),
         HERRAMIENTAS_SELECT " ORDER BY h.CLAVE_HERRAMIENTA COLLATE NOCASE",
         HERRAMIENTAS_SELECT " WHERE c.DESCRIPCION = 'Instrumento de medición'"
                             " ORDER BY h.CLAVE_HERRAMIENTA COLLATE NOCASE",
         nullptr,
         {}},
        {QStringLiteral("movimientos"),
         [](const ScreenContext& context) { return movimientos(context, frmPrincipalMovim::VistaEntradas); },
         [](Database& db) { return clsSrvMovimientos(db).ObtenMovimientos(QString(), 1); },
         1,
         QStringLiteral("MONTO >= 100000"),
         ENTRADAS_SELECT " ORDER BY m.FOLIO",
         ENTRADAS_SELECT " AND m.MONTO >= 1000000000 ORDER BY m.FOLIO",
         nullptr,
         {}},
        // The kardex view has no filter: its filter step reads the whole list again.
        {QStringLiteral("kardex"),
         [](const ScreenContext& context) { return movimientos(context, frmPrincipalMovim::VistaKardex); },
         [](Database& db) { return clsSrvHerramientas(db).ObtenHerramientas(QString(), 1); }, 1, QString(),
         KARDEX_SELECT " ORDER BY h.CLAVE_HERRAMIENTA COLLATE NOCASE",
         KARDEX_SELECT " ORDER BY h.CLAVE_HERRAMIENTA COLLATE NOCASE",
         "SELECT ID_HERRAMIENTA FROM MovimientosDetalle GROUP BY ID_HERRAMIENTA ORDER BY COUNT(*) DESC, "
         "ID_HERRAMIENTA LIMIT 1",
         [](Database& db, qint64 id) { return clsSrvMovimientos(db).ObtenKardexHerramienta(id); }},
        {QStringLiteral("resguardos"),
         [](const ScreenContext& context) { return std::make_unique<frmResguardoMain>(context); },
         [](Database& db) { return clsSrvResguardos(db).ObtenListaResguardos(1, QString()); },
         3,
         QStringLiteral("ESTATUS = 2"),
         RESGUARDOS_SELECT " ORDER BY m.FOLIO",
         RESGUARDOS_SELECT " AND m.ESTATUS = 2 ORDER BY m.FOLIO",
         nullptr,
         {}},
    };
    return cases;
}
