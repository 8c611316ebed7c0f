#pragma once
// clsSrvRespaldo: a backup of the open database into a file of its own in a backup folder.
//
// A file database is copied page by page with SQLite's online backup (other workstations may keep
// working) and keyed with the same password, so the copy is as closed as the original; the copy is then
// opened with that password and checked, and a copy that does not open is removed and reported. A server
// database is dumped with pg_dump in its custom format (restorable with pg_restore) when that program is
// installed; its arguments go as a list, the database name and password through the environment of that
// one process, never on a command line. Without pg_dump the backup fails with a message that says so.
//
// The file is named after the database and the date and time ("crib_20250131_174500.db", a server
// database by its catalog: "taller_20250131_174500.dump"), with "_2", "_3" … when that name is taken: a
// backup never overwrites an earlier one. The name is reserved by creating the file exclusively, so two
// workstations backing up in the same second get two files. A failed backup leaves no file behind.
//
// Costs a full read of the database and a full write of the copy; it runs on the caller's thread.

#include "Database.h"

#include <QDateTime>
#include <functional>

class clsSrvRespaldo
{
public:
    // `conexion` is how `db` was opened (its password keys the copy, or reaches pg_dump).
    clsSrvRespaldo(Database& db, ConnectionInfo conexion, QString carpetaRespaldos);

    // Makes the backup; returns the path of the new file (message 2191 tells the user where it is).
    // Throws ServiceError: 2185 the folder cannot be made, 2186 the file cannot be created, 2187 the copy
    // failed, 2188 the copy does not open with the password, 2189 pg_dump is not installed, 2190 pg_dump
    // failed, 2192 a connection that cannot be backed up.
    QString Respalda();
    // The newest backup of the crib `conexion` opens in `carpeta`, by the date and number in its name;
    // empty when there is none.
    static QString UltimoRespaldo(const QString& carpeta, const ConnectionInfo& conexion);

    // The dump program, a name looked up on the PATH or a full path ("pg_dump" unless set).
    void DefineProgramaDump(const QString& programa) { m_programaDump = programa; }
    // Where the date and time of the file name come from (the clock unless set).
    void DefineReloj(std::function<QDateTime()> reloj) { m_reloj = std::move(reloj); }

private:
    QString reservaArchivo(const QString& base, const QString& extension);
    void respaldaArchivo(const QString& destino);
    void respaldaServidor(const QString& destino);

    Database& m_db;
    ConnectionInfo m_conexion;
    QString m_carpeta;
    QString m_programaDump = QStringLiteral("pg_dump");
    std::function<QDateTime()> m_reloj;
};
