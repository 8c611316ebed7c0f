#pragma once
// ResguardosGuarda: the saving of a custody document and of a return document (with its write-off).
//
// Everything is read and checked first, then written in one transaction: the master without its
// number, the lines numbered 1, 2, 3 … in the order received, the stock and unit moves through
// StockLedger (tools in key order, so two workstations saving at once take the rows in the same order
// and cannot deadlock), and the document's number last, which holds the number series' lock for the
// shortest time. A return first locks the custody documents it touches (in key order) and refuses one
// that was cancelled or is another employee's. See clsSrvResguardos.h for the rules.

#include "Database.h"
#include "RecordSet.h"

struct BajaDevolucion;

class ResguardosGuarda
{
public:
    explicit ResguardosGuarda(Database& db);

    // Each returns the saved document's number; throws ServiceError and writes nothing on failure.
    qint64 resguardo(const RecordSet& master, const RecordSet& detalle, const RecordSet& series);
    qint64 devolucion(const RecordSet& master, const RecordSet& detalle, const BajaDevolucion* baja);

private:
    Database& m_db;
};
