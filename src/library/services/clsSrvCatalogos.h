#pragma once
// clsSrvCatalogos: the small catalogues tools refer to (units, classifications, packages), the tools of
// each package, and the movement concepts.
//
// A catalogue is named by its kind: 1 units (CatUnidades), 2 classifications (CatClasificaciones),
// 3 packages (CatPaquetes). Descriptions are stored trimmed and are unique within their catalogue without
// regard to letter case (accents count): the database enforces it with a unique index on the folded text,
// so two workstations adding "ABC" and "abc" at once cannot both succeed; the loser gets message 2132.
// An entry that something still refers to is never deleted: EliminaCatalogo answers false and names the
// uses. A package is not "used" by its own lines: deleting it removes them.
//
// Every operation is one transaction (a savepoint inside a caller's transaction) and costs one or two
// indexed statements; lists are read whole. Failures throw ServiceError. Not thread-safe: one service
// object per connection.

#include "Database.h"
#include "Decimal4.h"
#include "RecordSet.h"

#include <QString>

namespace TipoCatalogo {
constexpr int Unidades = 1;
constexpr int Clasificaciones = 2;
constexpr int Paquetes = 3;
} // namespace TipoCatalogo

// What EliminaCatalogo answers.
struct ResultadoEliminaCatalogo
{
    bool eliminado = false;
    // The uses that kept the entry, one per line as "<table>=<rows>" ("CatHerramientas=3"); empty when
    // the entry was deleted, and empty too when only the database's own references refused it.
    QString usos;
};

class clsSrvCatalogos
{
public:
    explicit clsSrvCatalogos(Database& db);

    // The catalogued text naming what the next save or delete does; carried in the detail of its errors.
    void AsignaTextoProceso(const QString& texto);

    // The entries of a catalogue kind, ordered by description (folded), or only entry `id` when it is not
    // 0. Fields: the kind's id field (ID_UNIDADES, ID_CLASIFICACIONES or ID_PAQUETE), DESCRIPCION, and for
    // classifications TIPO. An unknown kind throws 2130.
    RecordSet ObtenCatalogo(int tipo, qint64 id = 0);
    // True when `descripcion` (trimmed) is not blank and no entry of the kind other than `idExcluido`
    // has it, whatever the letter case.
    bool ValidaDescripcionCatalogo(int tipo, const QString& descripcion, qint64 idExcluido = 0);
    // Adds the entry of the current (or first) row of `registro`: DESCRIPCION, and TIPO for
    // classifications (0 when absent or NULL). Returns the new id. Blank description: 2131; a description
    // the catalogue already has: 2132.
    qint64 AgregaCatalogo(int tipo, const RecordSet& registro);
    // Changes entry `id` from the current (or first) row of `registro`, as AgregaCatalogo reads it.
    // An entry that no longer exists: 2133.
    void ModificaCatalogo(int tipo, const RecordSet& registro, qint64 id);
    // Deletes entry `id` unless something refers to it. A missing entry throws 2133.
    ResultadoEliminaCatalogo EliminaCatalogo(int tipo, qint64 id);

    // Tools of a package: ID_PAQUETE, ID_HERRAMIENTA, CLAVE_HERRAMIENTA, DESCRIPCION, UNIDAD (NULL for a
    // tool without unit), CANTIDAD; ordered by tool key (folded).
    RecordSet ObtenHerramientasPaquete(qint64 idPaquete);
    // Stores the line (package, tool) with `cantidad`, adding it or replacing the quantity it had; both
    // modes (0 add, 1 change) do the same, so adding a tool twice keeps one line with the last quantity.
    // A quantity of 0 or less: 2135, nothing stored. Unknown package: 2136; unknown tool: 2137.
    void GuardaHerramientaPaquete(qint64 idPaquete, qint64 idHerramienta, Decimal4 cantidad, int modo = 0);
    // Removes the line; false when the package did not have that tool.
    bool QuitaHerramientaPaquete(qint64 idPaquete, qint64 idHerramienta);
    // Every package with its tools, for printing: ID_PAQUETE, PAQUETE (its description), ID_HERRAMIENTA,
    // CLAVE_HERRAMIENTA, DESCRIPCION, UNIDAD, CANTIDAD; a package without tools gives one row with NULL
    // tool fields. Ordered by package description, then tool key.
    RecordSet ObtenPaquetesReporte();

    // The concepts of a movement type (1 entry, 2 exit): ID_CONCEPTO, TIPO, SECUENCIA, DESCRIPCION,
    // ordered by SECUENCIA. Any other type gives an empty set.
    RecordSet ObtenConceptos(int tipoMovimiento);

private:
    Database& m_db;
    QString m_textoProceso;
};
