#pragma once
// ResguardosBaja: the write-off exit of a return, checked against the units that return brings back in
// state 3, and its undoing when the return is cancelled.
//
// The returns screen builds the exit with the movement record sets; the library checks that it names
// exactly the units (serial-numbered tools) and quantities (other tools) that come back unusable now,
// tool by tool, and saves it through the movements service as an exit of concept 7 dated as the return,
// inside the return's transaction (so lines are numbered and units matched to them as any exit's are).
// Costs a few statements per line.

#include "Database.h"
#include "Decimal4.h"

#include <QDate>
#include <QString>
#include <map>
#include <set>

struct BajaDevolucion;

// What a return brings back in state 3, by tool.
struct Inservibles
{
    std::map<qint64, Decimal4> cantidades;       // tool -> quantity
    std::map<qint64, std::set<qint64>> unidades; // serial-numbered tool -> units
    std::map<qint64, QString> claves;            // tool -> key, for messages

    bool vacio() const { return cantidades.empty(); }
};

class ResguardosBaja
{
public:
    explicit ResguardosBaja(Database& db);

    // Checks `baja` against `inservibles` (2270 naming the tool or unit that differs) and saves it in
    // `abierta`; returns the exit's ID_MASTERMOVIMIENTO. `usuario` is used when the exit's master names
    // none; a "<?>" in its reference becomes `folioDevolucion`.
    qint64 guarda(Transaction& abierta, const BajaDevolucion& baja, const Inservibles& inservibles,
                  const QDate& fecha, qint64 usuario, qint64 folioDevolucion);
    // Cancels the exit in `abierta`: its stock and units go back to the store.
    void cancela(Transaction& abierta, qint64 idMovimiento);

private:
    Database& m_db;
};
