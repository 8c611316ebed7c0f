/*
 * Opens the given library file and looks up each listed libxlsxwriter function.
 */
#include "BibliotecaXlsx.h"

BibliotecaXlsx::BibliotecaXlsx(const QByteArray& archivo)
{
    BibliotecaDinamica biblioteca(archivo, Mensaje);
    TOOLCRIB_XLSX_FUNCTIONS(TOOLCRIB_BUSCA)
}
