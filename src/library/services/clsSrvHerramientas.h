#pragma once
// clsSrvHerramientas: the tool catalogue service (CatHerramientas with its unit and classification).
//
// Each save or delete is one transaction on the connection it was given; a read is one statement over the
// tools (a list first reads the unit and classification names, HerramientasNombres.h). Lists come back as
// record sets with declared columns, the same on both back ends, ordered by the folded key (code point
// order). Conditions
// (list filters, the existence check) go through Condition with the fields of toolFields(): the list's
// record set names (UNIDAD, CLASIFICACION …) and the table.field spellings the filter builder hands over
// ("CatUnidades.DESCRIPCION"); nothing a user typed reaches the SQL text.
//
// Rules of this service:
// - The key is unique whatever its case (a unique index on tc_fold(CLAVE_HERRAMIENTA)), so two
//   workstations adding "ABC" and "abc" at once end with one tool; the other gets message 2100. Keys are
//   stored without leading or trailing blanks; key and description are required.
// - "No image" is NULL; an ID_IMAGEN of -1 (or 0) from an editor is stored as NULL.
// - A tool with any history (movement, custody or return line, cancelled ones included, holdings, serial
//   unit, package line, stock) or named by a linked database is never deleted: EliminaHerramienta answers
//   false and changes nothing.
// - Serial tracking (SERIE) changes only while nothing of the tool is in custody, and after a save that
//   touches serial numbers a tracked tool has exactly one unit in the store per unit of stock in the
//   store. See HerramientasSeries.h for what each flag of the editor's record does.
//
// Costs: a list is one statement over the tools (joined to units and classifications only when its
// filter may name them) after one read of each of those two small catalogues (HerramientasNombres.h);
// a save is a few statements. Not thread-safe (neither is the connection).

#include "Database.h"
#include "Decimal4.h"
#include "RecordSet.h"

#include <QString>

class SqlFieldMap;

class clsSrvHerramientas
{
public:
    explicit clsSrvHerramientas(Database& db);

    // The catalogued text naming what the next save or delete does; kept and read back by TextoProceso.
    void AsignaTextoProceso(const QString& texto);
    const QString& TextoProceso() const { return m_textoProceso; }

    // True when some tool satisfies `condicion` ("CLAVE_HERRAMIENTA = 'T-001'"); an empty condition asks
    // whether there is any tool. A condition that does not parse or names an unknown field throws.
    bool ExisteClaveHerramienta(const QString& condicion);

    // Adds the tool of the first row of `registro` (the editor's fields: CLAVE_HERRAMIENTA,
    // CLAVE_FABRICANTE, DESCRIPCION, ID_CLASIFICACIONES or ID_CLASIFICACION, ID_UNIDAD, ESPECIFICACIONES,
    // ID_IMAGEN, SERIE, LOCALIZACION; absent fields are empty) and returns its ID_HERRAMIENTA. A new tool has
    // no stock and no serial units; the serial flags are not used. Throws ServiceError: 2100 key in use,
    // 2102 a required field is blank, 2103 a text too long, 2106 / 2107 unknown unit or classification.
    qint64 AgregaHerramienta(const RecordSet& registro);

    // Changes tool `idHerramienta` to the first row of `registro` (same fields as AgregaHerramienta, plus
    // SE_MODIFICO_SERIE, ELIMINA_SERIES, SE_INICIALIZA_SERIES). A field absent from the record set keeps
    // its stored value, and so does a NULL CLAVE_FABRICANTE (the editor never fills it). `series` are the
    // serial number rows the editor captured, or nullptr. Errors as AgregaHerramienta, and 2104 no such
    // tool, 2109 tracking changed while units are in custody, 2110 the tool's tracking was changed at
    // another workstation, 2111 to 2114 the serial numbers (HerramientasSeries.h). Nothing is saved then.
    void ModificaHerramienta(const RecordSet& registro, qint64 idHerramienta,
                             const RecordSet* series = nullptr);

    // The list: ID_HERRAMIENTA, CLAVE_HERRAMIENTA, DESCRIPCION, UNIDAD, CLASIFICACION, ID_IMAGEN, SERIE,
    // LOCALIZACION, and with `modo` 1 also EXISTENCIAS_TOTALES (store + custody). `filtro` is a condition
    // on toolFields() or empty. Any other mode throws 2117.
    RecordSet ObtenHerramientas(const QString& filtro, int modo = 0);

    // One tool: ID_HERRAMIENTA, ID_UNIDAD, ID_CLASIFICACION, UNIDAD, CLASIFICACION, CLAVE_HERRAMIENTA,
    // CLAVE_FABRICANTE, DESCRIPCION, ESPECIFICACIONES, LOCALIZACION, SERIE, ID_IMAGEN; no row when there is
    // no such tool.
    RecordSet ObtenHerramienta(qint64 idHerramienta);

    // Deletes the tool when nothing refers to it and returns true. Returns false, deleting nothing, when
    // the tool has history (see above), when there is no such tool, or when `clave` is not empty and is
    // no longer the tool's key (it was renamed at another workstation after the user chose it).
    bool EliminaHerramienta(qint64 idHerramienta, const QString& clave);

    // Stores the tool's unit cost PRECIO. Throws 2104 for no such tool, 2108 for a negative cost.
    void CambiaPrecio(qint64 idHerramienta, Decimal4 precio);

    // Tools for the drop-downs of the document editors: ID_HERRAMIENTA, CLAVE_HERRAMIENTA, DESCRIPCION,
    // EXISTENCIAS (stock in store), UNIDAD, SERIE, ID_IMAGEN. `modo` 0 gives every tool, 1 only the tools
    // with stock in store; any other mode throws 2117.
    RecordSet ObtenHerramientasExistencia(int modo = 0);

    // The image `idImagen` was deleted: the tools that showed it show none. `nota` names the deletion
    // (kept as the process text). Returns how many tools changed.
    qint64 QuitaImagenHerramientas(qint64 idImagen, const QString& nota);

    // The fields a condition given to this service may name, with their SQL expressions.
    static const SqlFieldMap& toolFields();

private:
    Database& m_db;
    QString m_textoProceso;
};
