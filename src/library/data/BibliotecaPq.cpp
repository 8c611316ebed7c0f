#include "BibliotecaPq.h"

#include "ServiceError.h"

#include <QString>
#include <dlfcn.h>
#include <memory>
#include <mutex>

namespace {

std::mutex g_guard;
QByteArray g_archivo = QByteArrayLiteral("libpq.so.5");
std::unique_ptr<const BibliotecaPq> g_cargada;

[[noreturn]] void noSeCargo(const QByteArray& archivo, const QString& porque)
{
    throw ServiceError(2550, {QString::fromLocal8Bit(archivo)}, porque);
}

} // namespace

BibliotecaPq::BibliotecaPq(const QByteArray& archivo)
{
    // A bare name is looked for only in the system's library folders, never in the working folder.
    void* handle = ::dlopen(archivo.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) noSeCargo(archivo, QString::fromLocal8Bit(::dlerror()));
    auto busca = [&](const char* funcion) {
        void* symbol = ::dlsym(handle, funcion);
        if (!symbol) {
            const QString porque = QString::fromLocal8Bit(::dlerror());
            ::dlclose(handle);
            noSeCargo(archivo, porque);
        }
        return symbol;
    };
#define TOOLCRIB_PQ_LOOKUP(name) name = reinterpret_cast<decltype(name)>(busca(#name));
    TOOLCRIB_PQ_FUNCTIONS(TOOLCRIB_PQ_LOOKUP)
#undef TOOLCRIB_PQ_LOOKUP
}

const BibliotecaPq& BibliotecaPq::delProceso()
{
    const std::lock_guard lock(g_guard);
    // Only success is kept: after a failure the next connection tries again.
    if (!g_cargada) g_cargada = std::make_unique<const BibliotecaPq>(g_archivo);
    return *g_cargada;
}

bool BibliotecaPq::estaCargada()
{
    const std::lock_guard lock(g_guard);
    return g_cargada != nullptr;
}

void BibliotecaPq::usaArchivoParaPruebas(const QByteArray& archivo)
{
    const std::lock_guard lock(g_guard);
    g_archivo = archivo;
}
