#pragma once
// HerramientasSeries: what a change of a tool does to its serial-numbered units (SeriesHerramienta).
//
// The tool editor's record carries three flags beside SERIE: SE_MODIFICO_SERIE (the user edited the
// serial numbers), ELIMINA_SERIES (tracking switched off: the tool had it when the editor opened) and
// SE_INICIALIZA_SERIES (tracking switched on: the tool did not have it). The database says what the tool
// has now, so the flags are checked against it: a switch the database does not agree with (another
// workstation changed the tool's tracking meanwhile) is refused with message 2110. Without the flag fields
// the switch is read from SERIE alone.
//
// Rules:
// - Tracking changes only while nothing of the tool is in custody (stock in custody or a unit held by an
//   employee): message 2109. The custody lines of a tracked tool come back unit by unit, and those of an
//   untracked one by quantity, so a switch with units out would strand them.
// - Switching off: the units in the store with no history are deleted; a unit that any document names
//   is retired (UBICACION 3, out of the store's units) and kept as the record of that document (units
//   are never deleted once they have history). The stock in store keeps counting the tool from then on,
//   and no unit of an untracked tool is left "in store", so switching back on asks for a number per unit
//   of stock again.
// - Serial rows (the editor's set) are applied when SE_MODIFICO_SERIE or SE_INICIALIZA_SERIES is set and
//   the tool is tracked: a row with the ID_SERIE of one of the tool's units renames that unit (its
//   history follows it by key); a row without ID_SERIE adds a unit in the store. Every number is
//   required (2111), at most 30 characters (2103), unique within the tool whatever its case (2112), and a
//   row must be the tool's own (2113). Units absent from the rows are left as they are.
// - After rows were applied, or tracking was switched on, the tool must have exactly one unit in the store
//   per unit of stock in store (2114); nothing is saved otherwise.
// All of it runs inside the caller's transaction; the caller holds the tool's row locked.

#include "Database.h"
#include "Decimal4.h"
#include "RecordSet.h"

class HerramientasSeries
{
public:
    // The tool as the database has it before the change.
    struct Antes
    {
        QString clave;
        bool serie = false;
        Decimal4 almacen;
        Decimal4 resguardo;
    };
    // The change the editor asks for; a flag is nullopt when its field is absent.
    struct Cambio
    {
        bool serie = false;
        std::optional<bool> seModifico;
        std::optional<bool> elimina;
        std::optional<bool> inicializa;
    };

    HerramientasSeries(Database& db, qint64 idHerramienta, const Antes& antes);

    // Refuses the switch (2109, 2110) before anything is written.
    void verifica(const Cambio& cambio);
    // Applies the switch and the rows (`series` may be nullptr); throws as described above.
    void aplica(const Cambio& cambio, const RecordSet* series);

private:
    void retiraDelAlmacen();
    void aplicaFilas(const RecordSet& capturadas);
    void verificaCuenta();

    Database& m_db;
    qint64 m_id;
    Antes m_antes;
};
