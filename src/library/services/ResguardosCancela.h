#pragma once
// ResguardosCancela: the cancellation of a custody document or of a return document.
//
// A cancellation undoes the document completely in one transaction and keeps it, marked CANCELADO,
// with its lines: the stock and units go back where they were before it, and the statuses of the
// custody documents it touched are recomputed. The document's master row is marked first, which takes
// its lock: a return being saved against the same custody document at another workstation waits, and
// whichever commits second sees what the first did.
// - A custody document against which units came back (CANTIDAD_DEVUELTA above 0 on a line) is refused
//   with message 2252: its returns must be cancelled first.
// - A return puts its units back with the employee; when some of them have left the store since
//   (taken by an exit or by another custody document), it is refused with message 2253 naming the tool
//   or unit. Its write-off exit is cancelled with it, first, so the units it took out count as in store.
// Costs: a few indexed statements per line.

#include "Database.h"

class ResguardosCancela
{
public:
    explicit ResguardosCancela(Database& db);

    // Throw 2251 when `folio` names no standing document of the kind.
    void resguardo(qint64 folio);
    void devolucion(qint64 folio);

private:
    Database& m_db;
};
