#pragma once
// BibliotecaSqlite: SQLCipher (SQLite with encryption), the library of the file cribs, loaded when the
// first file is opened.
//
// Not linked: SQLCipher brings OpenSSL's libcrypto with it, and loading and relocating the two took a
// tenth of the time to the main window's first paint, though no file is opened before the window shows.
// The first open loads "libsqlcipher.so.0" and looks up every function the file back end calls
// (BibliotecaDinamica); the table is then the process's until it ends. A missing library or function
// throws ServiceError 2553 (which package to install). The types, constants and SQLITE_HAS_CODEC
// declarations come from sqlite3.h at compile time only.

#include "BibliotecaDinamica.h"

#include <sqlite3.h>

// Every SQLCipher function the file back end calls; the members are the only way to them.
#define TOOLCRIB_SQLITE_FUNCTIONS(X)                                                                         \
    X(sqlite3_open_v2)                                                                                       \
    X(sqlite3_close)                                                                                         \
    X(sqlite3_key)                                                                                           \
    X(sqlite3_rekey)                                                                                         \
    X(sqlite3_busy_timeout)                                                                                  \
    X(sqlite3_interrupt)                                                                                     \
    X(sqlite3_exec)                                                                                          \
    X(sqlite3_free)                                                                                          \
    X(sqlite3_errmsg)                                                                                        \
    X(sqlite3_errstr)                                                                                        \
    X(sqlite3_extended_errcode)                                                                              \
    X(sqlite3_changes)                                                                                       \
    X(sqlite3_last_insert_rowid)                                                                             \
    X(sqlite3_prepare_v2)                                                                                    \
    X(sqlite3_step)                                                                                          \
    X(sqlite3_reset)                                                                                         \
    X(sqlite3_finalize)                                                                                      \
    X(sqlite3_clear_bindings)                                                                                \
    X(sqlite3_bind_parameter_count)                                                                          \
    X(sqlite3_bind_null)                                                                                     \
    X(sqlite3_bind_int64)                                                                                    \
    X(sqlite3_bind_text)                                                                                     \
    X(sqlite3_bind_blob)                                                                                     \
    X(sqlite3_column_count)                                                                                  \
    X(sqlite3_column_type)                                                                                   \
    X(sqlite3_column_int)                                                                                    \
    X(sqlite3_column_int64)                                                                                  \
    X(sqlite3_column_double)                                                                                 \
    X(sqlite3_column_text)                                                                                   \
    X(sqlite3_column_blob)                                                                                   \
    X(sqlite3_column_bytes)                                                                                  \
    X(sqlite3_create_function)                                                                               \
    X(sqlite3_value_type)                                                                                    \
    X(sqlite3_value_text)                                                                                    \
    X(sqlite3_value_bytes)                                                                                   \
    X(sqlite3_result_text)                                                                                   \
    X(sqlite3_result_null)                                                                                   \
    X(sqlite3_backup_init)                                                                                   \
    X(sqlite3_backup_step)                                                                                   \
    X(sqlite3_backup_finish)

class BibliotecaSqlite : public BibliotecaAlUsar<BibliotecaSqlite>
{
public:
    static constexpr char Archivo[] = "libsqlcipher.so.0";
    static constexpr int Mensaje = 2553;

    // Loads the given library file; throws ServiceError 2553 when the file or one of the functions is
    // missing. The process's own is delProceso().
    explicit BibliotecaSqlite(const QByteArray& archivo)
    {
        BibliotecaDinamica biblioteca(archivo, Mensaje);
        TOOLCRIB_SQLITE_FUNCTIONS(TOOLCRIB_BUSCA)
    }

    TOOLCRIB_SQLITE_FUNCTIONS(TOOLCRIB_MIEMBRO)
};
