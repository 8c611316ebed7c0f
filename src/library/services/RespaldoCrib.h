#pragma once
// RespaldoCrib: a whole crib's backup (the crib and its image database) and its restore into a new
// database.
//
// A file crib's backup is the crib's copy made by clsSrvRespaldo and, beside it, a copy of its image
// database named as the program names an image database (clsSrvImagenes::RutaBaseImagenes of the copy),
// keyed with the same password and checked; a failure of either removes both. A server crib keeps its
// pictures in its own catalog, so the one dump holds them.
//
// A restore never writes over anything: a file backup goes into a new file (and its pictures into the
// new file's image database), a dump into an empty server database, and neither may be the open
// database. What is restored is first checked to be a backup of ours: a file that does not open with the
// password given, or lacks the schema's version table, is refused before anything is written, and a
// restore that fails midway removes the files it made. pg_restore gets its arguments as a list and the
// password through its own environment, as pg_dump does.

#include "Database.h"

#include <QDateTime>
#include <functional>

class RespaldoCrib
{
public:
    // `imagenes`: the open image database of a file crib, or null (its file is then opened when it exists).
    RespaldoCrib(Database& db, Database* imagenes, ConnectionInfo conexion, QString carpetaRespaldos);

    // Makes the backup; returns the path of the crib's copy. Throws as clsSrvRespaldo::Respalda.
    QString Respalda();

    // Restores the file backup `respaldo`, keyed with `clave`, into the new file `destino`. Throws
    // ServiceError: 2860 not a backup of ours or another password, 2861 `destino` exists, 2862 it is the
    // open database, 2867 the copy failed.
    static void RestauraArchivo(const QString& respaldo, const QString& clave, const QString& destino,
                                const ConnectionInfo& abierta);
    // Restores the dump `respaldo` into the empty server database `destino`. Throws ServiceError: 2860
    // not a dump, 2862 it is the open database, 2863 `destino` is not empty, 2864 pg_restore missing,
    // 2865 pg_restore failed; a database that cannot be reached throws as Database::open.
    static void RestauraServidor(const QString& respaldo, const ConnectionInfo& destino,
                                 const ConnectionInfo& abierta,
                                 const QString& programa = QStringLiteral("pg_restore"));

    void DefineProgramaDump(const QString& programa) { m_programaDump = programa; }
    void DefineReloj(std::function<QDateTime()> reloj) { m_reloj = std::move(reloj); }

private:
    Database& m_db;
    Database* m_imagenes;
    ConnectionInfo m_conexion;
    QString m_carpeta;
    QString m_programaDump = QStringLiteral("pg_dump");
    std::function<QDateTime()> m_reloj;
};
