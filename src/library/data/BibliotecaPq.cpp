/*
 * Opens the file and looks up each listed libpq function, throwing at the first missing one.
 */
#include "BibliotecaPq.h"

BibliotecaPq::BibliotecaPq(const QByteArray& archivo)
{
    BibliotecaDinamica biblioteca(archivo, Mensaje);
    TOOLCRIB_PQ_FUNCTIONS(TOOLCRIB_BUSCA)
}
