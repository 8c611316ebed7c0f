#pragma once
// BibliotecaCsv: libcsv, the CSV reader of the spreadsheet import, loaded when the first CSV file is read.
//
// Not linked: only the import reads CSV, and a start should not load what most sessions never use. The
// first reading opens "libcsv.so.3" and looks up the functions below (BibliotecaDinamica); the table is
// then the process's until it ends. A missing library or function throws ServiceError 2551 (which package
// to install); the next reading tries again. The types come from csv.h at compile time only.

#include "BibliotecaDinamica.h"

#include <csv.h>

// Every libcsv function the import calls; the members are the only way to them.
#define TOOLCRIB_CSV_FUNCTIONS(X)                                                                            \
    X(csv_init)                                                                                              \
    X(csv_set_delim)                                                                                         \
    X(csv_parse)                                                                                             \
    X(csv_fini)                                                                                              \
    X(csv_free)

class BibliotecaCsv : public BibliotecaAlUsar<BibliotecaCsv>
{
public:
    static constexpr char Archivo[] = "libcsv.so.3";
    static constexpr int Mensaje = 2551;

    // Loads the given library file; throws ServiceError 2551 when the file or one of the functions is
    // missing. The process's own is delProceso().
    explicit BibliotecaCsv(const QByteArray& archivo)
    {
        BibliotecaDinamica biblioteca(archivo, Mensaje);
        TOOLCRIB_CSV_FUNCTIONS(TOOLCRIB_BUSCA)
    }

    TOOLCRIB_CSV_FUNCTIONS(TOOLCRIB_MIEMBRO)
};
