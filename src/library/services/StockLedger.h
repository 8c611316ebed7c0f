#pragma once
// StockLedger: the only code that changes stock figures and the place of serial-numbered units.
//
// Every change is a conditional UPDATE that touches exactly one row or fails: stock in store
// (CatHerramientas.EXISTENCIAS_ALMACEN) and what an employee holds (ExistenciasEmpleado.BALANCE, with its
// total in CatHerramientas.EXISTENCIAS_RESGUARDO) never go below zero, and a unit moves only from the
// place it is in (SeriesHerramienta.UBICACION: 1 store, 2 an employee, 3 gone). When a change cannot be
// made the ledger throws ServiceError naming the tool (and unit), and the caller's transaction rolls back
// the whole document. Two workstations racing for the last unit: the database serializes the two
// updates, one touches the row, the other touches none and gets the message.
//
// Lock order: every save locks the tool rows it reads or moves with lockTool, in ascending tool id, before
// it reads what it decides on (SERIE, the stock, the price) and before any other row of those tools; the
// conditional updates then touch rows it already holds. Two saves over the same tools therefore wait for
// each other in one order and never deadlock, and neither decides on a value the other is changing.
//
// Call it only inside the Transaction of the document being saved; it opens none of its own. Each call is
// one or two statements on indexed keys.

#include "Database.h"
#include "Decimal4.h"

#include <QString>
#include <optional>

class StockLedger
{
public:
    // Unit places (SeriesHerramienta.UBICACION).
    static constexpr int InStore = 1;
    static constexpr int WithEmployee = 2;
    static constexpr int Gone = 3;

    explicit StockLedger(Database& db);

    // A tool as it stands once its row is locked.
    struct Tool
    {
        QString key;
        bool tracked = false; // SERIE
        Decimal4 inStore;
        Decimal4 inCustody;
        Decimal4 price;
    };
    // Locks the tool's row until the transaction ends (FOR UPDATE on the server; a file database's save
    // already holds the whole file) and reads it; nullopt when there is no such tool. Lock several tools
    // in ascending id.
    std::optional<Tool> lockTool(qint64 toolId);

    // Store stock: an entry (or a cancelled exit) adds, an exit takes. Taking more than there is throws 2200;
    // adding past LimitesCifras::CantidadMaxima for the tool (store and custody) throws 2955.
    void addToStore(qint64 toolId, Decimal4 quantity);
    void takeFromStore(qint64 toolId, Decimal4 quantity);

    // Custody: store -> employee (throws 2200 when the store has too little), and back (throws 2202 when
    // the employee holds too little).
    void lendToEmployee(qint64 toolId, qint64 employeeId, Decimal4 quantity);
    void returnFromEmployee(qint64 toolId, qint64 employeeId, Decimal4 quantity);

    // Units. A new unit starts in the store. Each move checks the unit is where it should be: a unit not
    // in the store (2201) or not held by that employee (2203) fails the save.
    qint64 createUnit(qint64 toolId, const QString& serial);
    void unitToEmployee(qint64 unitId, qint64 employeeId);
    void unitToStoreFromEmployee(qint64 unitId, qint64 employeeId);
    void unitOut(qint64 unitId);    // store -> gone (exit, write-off)
    void unitBackIn(qint64 unitId); // gone -> store (a cancelled exit)

    // Quantities must be above zero; the ledger refuses anything else (2204) rather than move stock the
    // wrong way.
    static void requirePositive(Decimal4 quantity);

private:
    QString toolKey(qint64 toolId);
    QString unitName(qint64 unitId);
    [[noreturn]] void shortOfStock(qint64 toolId, Decimal4 quantity);

    Database& m_db;
};
