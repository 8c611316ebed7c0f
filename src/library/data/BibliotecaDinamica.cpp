/*
 * Opens a library with dlopen and looks up symbols in it; any failure is thrown as a ServiceError
 * carrying the file and dlerror's reason.
 */
#include "BibliotecaDinamica.h"

#include <QString>
#include <dlfcn.h>

BibliotecaDinamica::BibliotecaDinamica(const QByteArray& archivo, int mensaje)
    : m_archivo(archivo), m_mensaje(mensaje)
{
    // RTLD_NOW resolves every symbol at open, so a missing dependency fails here and not at a
    // later call.
    m_handle = ::dlopen(archivo.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) falla(QString::fromLocal8Bit(::dlerror()));
}

void* BibliotecaDinamica::direccion(const char* nombre)
{
    void* symbol = ::dlsym(m_handle, nombre);
    if (!symbol) {
        // Read before dlclose, which may replace the pending error text.
        const QString porque = QString::fromLocal8Bit(::dlerror());
        ::dlclose(m_handle);
        m_handle = nullptr;
        falla(porque);
    }
    return symbol;
}

void BibliotecaDinamica::falla(const QString& porque) const
{
    throw ServiceError(m_mensaje, {QString::fromLocal8Bit(m_archivo)}, porque);
}
