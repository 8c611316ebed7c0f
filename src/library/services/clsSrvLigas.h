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

    // For the linked side: records that the database with `claveUnica` uses the tool. Idempotent. No link
    // with that key gives 2151; an unknown tool 2137.
    void marcaHerramientaEnUso(const QString& claveUnica, qint64 idHerramienta);
    // Clears that record; false when there was none.
    bool liberaHerramientaEnUso(const QString& claveUnica, qint64 idHerramienta);

private:
    Database& m_db;
};
