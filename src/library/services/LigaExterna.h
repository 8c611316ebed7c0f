#pragma once
// LigaExterna: the two sides of a link between this crib and another crib of ours.
//
// A link is a row of ConexionesExternas on each side: here, how to reach the other database and its
// unique key; there, how to reach this one and this one's key. Neither side ever stores a password: the
// other database's password comes from the caller (the screen asks the user) for the moment of the
// operation and is dropped with the connection.
//
// The other database is opened as it is (ConnectionInfo::mustExist): nothing is created, migrated or
// upgraded in it, and anything that is not a crib of ours (no schema version table of the main set, no
// configuration or link table) is refused with message 584 before anything is written anywhere.
//
// Both sides stay consistent when either step fails: this side's change is written first inside a
// transaction kept open, the other side's change is committed, then this side commits. A failure on the
// other side rolls this side back; a failure of this side's commit undoes the other side's change again.
// The functions take both connections so that tests can fail any statement of either side.

#include "Database.h"

#include <QString>
#include <memory>

namespace LigaExterna {

// Opens the other crib: the back end's own errors when it cannot be reached (wrong password, no such
// file or server database), 584 when it is not a crib of ours.
std::unique_ptr<Database> abre(const ConnectionInfo& otra);
// The crib's unique key (QZINTERFACE / ClaveDeLigaExterna), or an empty text when it has none.
QString claveUnica(Database& crib);

// Links `local` with `remota`: the link row here names `otra` (its password dropped) and the other's
// key; the row there names `propia` (likewise) and `clavePropia`. 584 when the other crib has no key,
// 2621 when it is this same database. Returns this side's ID_LIGAS.
qint64 registra(Database& local, Database& remota, const ConnectionInfo& otra, const ConnectionInfo& propia,
                const QString& clavePropia, const QString& descripcion);
// Removes link `idLiga` here and the rows there that name `clavePropia`. 2620 when the database reached
// is not the one linked (its key differs from the row's). Returns false when there is no such link.
bool elimina(Database& local, Database& remota, qint64 idLiga, const QString& clavePropia);

} // namespace LigaExterna
