#pragma once
// BibliotecaDinamica: a shared library opened at its first use instead of linked, and the functions looked
// up in it.
//
// Libraries that one feature alone needs (the PostgreSQL client for a server connection, the spreadsheet
// libraries for import and export) are not linked: every start would load and relocate them, and their
// own dependencies, before the main window could paint. A loader names the file (a bare name, looked for
// only in the system's library folders, never in the working folder) and the functions it calls; when the
// file or one of the functions is missing, it throws ServiceError with the loader's message number (which
// package to install) and the file as its one argument, the system's reason as the detail. A library that
// opened is never closed; a failed lookup closes it again.
//
// BibliotecaAlUsar keeps the one table of typed functions of a process: loaded at the first call under a
// lock, only a success kept, so the next use after a failure tries again once the package is in place.

#include "ServiceError.h"

#include <QByteArray>
#include <atomic>
#include <memory>
#include <mutex>

class BibliotecaDinamica
{
public:
    // Opens `archivo`; throws ServiceError(mensaje, {archivo}) when it cannot be opened.
    BibliotecaDinamica(const QByteArray& archivo, int mensaje);
    BibliotecaDinamica(const BibliotecaDinamica&) = delete;
    BibliotecaDinamica& operator=(const BibliotecaDinamica&) = delete;

    // Sets `destino` to the function `nombre`; throws ServiceError(mensaje, {archivo}) when the library
    // has none of that name (and closes it: nothing of it is used then).
    template <class Funcion> void busca(Funcion& destino, const char* nombre)
    {
        destino = reinterpret_cast<Funcion>(direccion(nombre));
    }

private:
    void* direccion(const char* nombre);
    [[noreturn]] void falla(const QString& porque) const;

    void* m_handle = nullptr;
    QByteArray m_archivo;
    int m_mensaje;
};

// The table of typed functions of the process, loaded at the first use: the base of a loader `Tabla`
// (CRTP) that gives its file as `Tabla::Archivo`, its message as `Tabla::Mensaje` and looks its functions
// up in a constructor taking the file name (TOOLCRIB_BUSCA below).
template <class Tabla> class BibliotecaAlUsar
{
public:
    // The library of the process, loaded at the first call; throws ServiceError `Tabla::Mensaje` when it
    // cannot be. Thread-safe; only a success is kept, and never released while the process runs.
    static const Tabla& delProceso()
    {
        Estado& e = estado();
        // Once loaded, one atomic read: the table is asked for on every call into the library.
        if (const Tabla* lista = e.lista.load(std::memory_order_acquire)) return *lista;
        const std::lock_guard lock(e.guard);
        if (!e.cargada) {
            e.cargada = std::make_unique<const Tabla>(e.archivo);
            e.lista.store(e.cargada.get(), std::memory_order_release);
        }
        return *e.cargada;
    }

    // Whether the process has loaded it.
    static bool estaCargada()
    {
        Estado& e = estado();
        const std::lock_guard lock(e.guard);
        return e.cargada != nullptr;
    }

    // For tests: the file that the next loading of the process's library tries (`Tabla::Archivo` by
    // default); no effect once it is loaded.
    static void usaArchivoParaPruebas(const QByteArray& archivo)
    {
        Estado& e = estado();
        const std::lock_guard lock(e.guard);
        e.archivo = archivo;
    }

private:
    struct Estado
    {
        std::mutex guard;
        QByteArray archivo = QByteArray(Tabla::Archivo);
        std::unique_ptr<const Tabla> cargada;
        std::atomic<const Tabla*> lista{nullptr}; // cargada, once set
    };
    static Estado& estado()
    {
        static Estado e;
        return e;
    }
};

// A member per function of the table, typed from the library's header, and its lookup in the constructor
// (where the BibliotecaDinamica is named `biblioteca`).
#define TOOLCRIB_MIEMBRO(name) decltype(&::name) name = nullptr;
#define TOOLCRIB_BUSCA(name) biblioteca.busca(name, #name);
