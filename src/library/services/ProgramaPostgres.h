#pragma once
// ProgramaPostgres: runs one of PostgreSQL's client programs (pg_dump, pg_restore) for a connection.
//
// The arguments go as a list, never through a shell; the server, port and user become their options, the
// database name travels as PGDATABASE (which libpq never reads as a connection string) unless the caller
// names it otherwise, and the password as PGPASSWORD of that one process only (any PGPASSWORD of ours is
// not inherited). The program runs to its end on the caller's thread.

#include "Database.h"

#include <QStringList>

namespace ProgramaPostgres {

// The program's full path: a name looked up on the PATH, or an absolute path that is executable; empty
// when it is not installed.
QString encuentra(const QString& programa);

// --host, --port and --username for `conexion` (host[:port], [v6]:port or a bare v6 address).
QStringList argumentosConexion(const ConnectionInfo& conexion);

struct Salida
{
    bool termino = false; // started and ended normally
    int codigo = -1;      // exit code
    QString errores;      // the end of what it wrote on its error output, or why it did not run
};

// Runs `ruta` with `argumentos` for `conexion`.
Salida ejecuta(const QString& ruta, const QStringList& argumentos, const ConnectionInfo& conexion);

} // namespace ProgramaPostgres
