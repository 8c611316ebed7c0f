#pragma once
// ResguardosBaja: the write-off exit of a return, checked against the units that return brings back in
// state 3, and its undoing when the return is cancelled.
//
// The returns screen builds the exit with the movement record sets; the library checks that it names
// exactly the units (serial-numbered tools) and quantities (other tools) that come back unusable now,
// tool by tool, and saves it as an exit of concept 7 dated as the return, inside the return's
// transaction. A line that carries ID_SERIE takes that unit; the other units of a tool go to its lines
// in order, as many as each line's quantity. Lines are numbered 1, 2, 3 … whatever PARTIDA they carry.
// Runs inside the caller's transaction; costs a few statements per line.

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

    // Checks `baja` against `inservibles` (2270 naming the tool or unit that differs) and saves it;
    // returns the exit's ID_MASTERMOVIMIENTO. `usuario` is used when the exit's master names none.
    qint64 guarda(const BajaDevolucion& baja, const Inservibles& inservibles, const QDate& fecha,
                  qint64 usuario, qint64 folioDevolucion);
    // Puts the exit's stock and units back in the store and marks it cancelled.
    void cancela(qint64 idMovimiento);

private:
    Database& m_db;
};
