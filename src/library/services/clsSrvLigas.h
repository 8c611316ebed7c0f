#pragma once
// clsSrvLigas: links between this crib database and databases of external applications.
//
// A link is one row of ConexionesExternas: how to reach the other database (kind, file or server,
// catalog, user) and that database's unique key (CLAVE_UNICA_DB). The other database's password is never
// stored: CN_PASSWORDADMIN stays NULL and is read back as NULL, so whoever needs the other database asks
// for its password at that moment. A database is linked at most once: linking the same unique key again
// refreshes the row's connection data.
//
// Which tools a link still uses: a linked database records each tool it refers to in LigasHerramientas
// (its unique key and the tool's ID_HERRAMIENTA) through marcaHerramientaEnUso, and clears it with
// liberaHerramientaEnUso. A link "still refers to" a tool exactly while its row exists and a record with its
// unique key names the tool. Recording requires the link, and removing a link clears its records, so every
// record belongs to a live link; the foreign key from the records to CatHerramientas then keeps such a tool
// from being deleted even by a caller that did not ask ObtenLigasHerramienta first.
//
// The other side of a link (ObtenClaveUnicaDB, AsignaConexionPropia, EliminaLigaExterna) is another crib
// of ours, opened for the call with the password the caller gives and never stored; nothing is created or
// upgraded in it, anything that is not a crib is refused with 584, and both sides stay consistent when
// either fails (LigaExterna.h).
//
// Every operation is one transaction of a few indexed statements. Failures throw ServiceError.
// Not thread-safe: one service object per connection.

#include "Database.h"
#include "RecordSet.h"

#include <QDate>
#include <QString>

class clsSrvLigas
{
public:
    explicit clsSrvLigas(Database& db);

    // The link rows: ID_LIGAS, CN_DESCRIPCION, CN_PROVEEDORID, CN_ARCHIVODB, CN_CATALOGOINICIAL,
    // CN_USUARIOID, CN_PASSWORDADMIN (always NULL), CLAVE_UNICA_DB, FECHA; ordered by ID_LIGAS.
    RecordSet ObtenLigas();
    // Links the database reached by `conexion` (its password is ignored) whose unique key is `claveUnica`,
    // dated `fecha`; returns the link's ID_LIGAS. An empty key gives 2150, an empty file or server 2152.
    qint64 AgregaLiga(const ConnectionInfo& conexion, const QString& descripcion, const QString& claveUnica,
                      const QDate& fecha = QDate::currentDate());
    // Removes the link and the tool records of its key; false when there was no such link.
    bool EliminaLiga(qint64 idLiga);
    // The links that still refer to the tool, one per line, each line ended by a line feed: the link's
    // file or server (CN_ARCHIVODB), followed by " (" catalog ")" when it has a catalog. Empty when none.
    // What a link uses is recorded in this database, so no data folder is needed to answer.
    QString ObtenLigasHerramienta(qint64 idHerramienta);

    // The unique key of the database `otra` reaches (its password is used for this call only); empty
    // when it has none. 584 when it is not a crib of ours; the back end's message when it cannot be opened.
    QString ObtenClaveUnicaDB(const ConnectionInfo& otra);
    // Links this database with the one `otra` reaches: registers this one there (`propia`, the current
    // connection record, with our key `clavePropia`; no password) and stores the link here (`descripcion`,
    // the other's key); returns the link's ID_LIGAS here, so no AgregaLiga is needed after it. 584 when the
    // other is not a crib or has no key, 2621 when it is this database itself.
    qint64 AsignaConexionPropia(const ConnectionInfo& otra, const ConnectionInfo& propia,
                                const QString& clavePropia, const QString& descripcion = {});
    // Removes link `idLiga` on both sides: there the rows that name our key `clavePropia`, here the row.
    // When the other database cannot be reached (or is no longer the one linked: 2620) the error is
    // thrown and the link stays here. False when there is no such link.
    bool EliminaLigaExterna(qint64 idLiga, const ConnectionInfo& otra, const QString& clavePropia);

    // For the linked side: records that the database with `claveUnica` uses the tool. Idempotent. No link
    // with that key gives 2151; an unknown tool 2137.
    void marcaHerramientaEnUso(const QString& claveUnica, qint64 idHerramienta);
    // Clears that record; false when there was none.
    bool liberaHerramientaEnUso(const QString& claveUnica, qint64 idHerramienta);

private:
    Database& m_db;
};
