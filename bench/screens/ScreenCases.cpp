// The list screens the screen benchmark measures, one entry each: a new list screen adds its own.
#include "ScreenBench.h"

#include "ScreenContext.h"
#include "clsSrvHerramientas.h"
#include "frmCatHerramienta.h"

namespace {

// The tool list's grid columns, in its order, from the best single statement.
#define HERRAMIENTAS_SELECT                                                                                  \
    "SELECT h.CLAVE_HERRAMIENTA, h.DESCRIPCION, u.DESCRIPCION, h.ID_IMAGEN, h.SERIE, c.DESCRIPCION,"         \
    " h.LOCALIZACION FROM CatHerramientas h"                                                                 \
    " LEFT JOIN CatUnidades u ON u.ID_UNIDADES = h.ID_UNIDAD"                                                \
    " LEFT JOIN CatClasificaciones c ON c.ID_CLASIFICACIONES = h.ID_CLASIFICACION"

} // namespace

const QList<ScreenCase>& screenCases()
{
    static const QList<ScreenCase> cases = {
        {QStringLiteral("herramientas"),
         [](const ScreenContext& context) { return std::make_unique<frmCatHerramienta>(context); },
         [](Database& db) { return clsSrvHerramientas(db).ObtenHerramientas(QString(), 0); }, 1,
         QStringLiteral("CLASIFICACION = 'Instrumento de medición'"),
         HERRAMIENTAS_SELECT " ORDER BY h.CLAVE_HERRAMIENTA COLLATE NOCASE",
         HERRAMIENTAS_SELECT " WHERE c.DESCRIPCION = 'Instrumento de medición'"
                             " ORDER BY h.CLAVE_HERRAMIENTA COLLATE NOCASE"},
    };
    return cases;
}
