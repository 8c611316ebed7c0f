/*
 * Opens the file and looks up each listed function, throwing at the first missing one.
 */
#include "BibliotecaCripto.h"

BibliotecaCripto::BibliotecaCripto(const QByteArray& archivo)
{
    BibliotecaDinamica biblioteca(archivo, Mensaje);
    TOOLCRIB_CRIPTO_FUNCTIONS(TOOLCRIB_BUSCA)
}
