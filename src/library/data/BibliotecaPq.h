#pragma once
// BibliotecaPq: the PostgreSQL client library (libpq), loaded when the first server connection is made.
//
// Neither the program nor this library links libpq: it pulls in Kerberos, LDAP and TLS libraries that
// only a server connection needs, and loading them would slow every start, file cribs included. The
// first PostgreSQL connection loads "libpq.so.5" with dlopen and looks up every function the server back
// end calls; the table of typed pointers below is then shared by every connection of the process and the
// library stays loaded until the process ends. The types come from libpq-fe.h at compile time only.
//
// When the library or one of its functions cannot be found, loading throws ServiceError 2550 (which
// package to install); nothing is kept, so the next connection tries again once the package is in place.
// Loading is thread-safe and costs one dlopen and a score of lookups, once (BibliotecaDinamica).

#include "BibliotecaDinamica.h"

#include <libpq-fe.h>

// Every libpq function the server back end calls. The members are the only way to them: a direct call
// would not link, since nothing links libpq.
#define TOOLCRIB_PQ_FUNCTIONS(X)                                                                             \
    X(PQconnectdbParams)                                                                                     \
    X(PQstatus)                                                                                              \
    X(PQerrorMessage)                                                                                        \
    X(PQfinish)                                                                                              \
    X(PQreset)                                                                                               \
    X(PQexec)                                                                                                \
    X(PQexecParams)                                                                                          \
    X(PQresultStatus)                                                                                        \
    X(PQresultErrorField)                                                                                    \
    X(PQclear)                                                                                               \
    X(PQcmdTuples)                                                                                           \
    X(PQntuples)                                                                                             \
    X(PQnfields)                                                                                             \
    X(PQgetvalue)                                                                                            \
    X(PQgetlength)                                                                                           \
    X(PQgetisnull)                                                                                           \
    X(PQconsumeInput)                                                                                        \
    X(PQnotifies)                                                                                            \
    X(PQfreemem)                                                                                             \
    X(PQsocket)

class BibliotecaPq : public BibliotecaAlUsar<BibliotecaPq>
{
public:
    static constexpr char Archivo[] = "libpq.so.5";
    static constexpr int Mensaje = 2550;

    // Loads the given library file, for a test or a check; throws ServiceError 2550 when the file or one
    // of the functions is missing. A loaded library is never closed. The process's own is delProceso().
    explicit BibliotecaPq(const QByteArray& archivo)
    {
        BibliotecaDinamica biblioteca(archivo, Mensaje);
        TOOLCRIB_PQ_FUNCTIONS(TOOLCRIB_BUSCA)
    }

    TOOLCRIB_PQ_FUNCTIONS(TOOLCRIB_MIEMBRO)
};
