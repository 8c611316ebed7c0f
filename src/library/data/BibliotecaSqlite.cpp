/*
 * Loads the given library file through a BibliotecaDinamica and looks up every function that
 * TOOLCRIB_SQLITE_FUNCTIONS lists.
 */
#include "BibliotecaSqlite.h"

BibliotecaSqlite::BibliotecaSqlite(const QByteArray& archivo)
{
    BibliotecaDinamica biblioteca(archivo, Mensaje);
    TOOLCRIB_SQLITE_FUNCTIONS(TOOLCRIB_BUSCA)
}
