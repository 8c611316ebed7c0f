#pragma once
// BibliotecaXlsx: libxlsxwriter, the .xlsx writer of the spreadsheet export, loaded when the first .xlsx
// file is written.
//
// Not linked: only the export writes .xlsx, and the library brings minizip and zlib with it, which every
// start would load before the main window paints. The first export opens "libxlsxwriter.so.4" and looks up
// the functions below (BibliotecaDinamica); the table is then the process's until it ends. A missing
// library or function throws ServiceError 2552 (which package to install); the next export tries again.
// The types come from xlsxwriter.h at compile time only.

#include "BibliotecaDinamica.h"

#include <xlsxwriter.h>

// Every libxlsxwriter function the export calls; the members are the only way to them.
#define TOOLCRIB_XLSX_FUNCTIONS(X)                                                                           \
    X(workbook_new)                                                                                          \
    X(workbook_add_worksheet)                                                                                \
    X(workbook_add_format)                                                                                   \
    X(format_set_bold)                                                                                       \
    X(worksheet_write_string)                                                                                \
    X(worksheet_write_number)                                                                                \
    X(workbook_close)                                                                                        \
    X(lxw_strerror)

class BibliotecaXlsx : public BibliotecaAlUsar<BibliotecaXlsx>
{
public:
    static constexpr char Archivo[] = "libxlsxwriter.so.4";
    static constexpr int Mensaje = 2552;

    // Loads the given library file; throws ServiceError 2552 when the file or one of the functions is
    // missing. The process's own is delProceso().
    explicit BibliotecaXlsx(const QByteArray& archivo)
    {
        BibliotecaDinamica biblioteca(archivo, Mensaje);
        TOOLCRIB_XLSX_FUNCTIONS(TOOLCRIB_BUSCA)
    }

    TOOLCRIB_XLSX_FUNCTIONS(TOOLCRIB_MIEMBRO)
};
