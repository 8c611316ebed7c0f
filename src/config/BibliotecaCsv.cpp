/*
 * Opens the given library file and looks up each listed libcsv function.
 */
#include "BibliotecaCsv.h"

BibliotecaCsv::BibliotecaCsv(const QByteArray& archivo)
{
    BibliotecaDinamica biblioteca(archivo, Mensaje);
    TOOLCRIB_CSV_FUNCTIONS(TOOLCRIB_BUSCA)
}
