#pragma once
// RevisionArchivo: SQLite's quick check of a file crib, run without holding up the start.
//
// The check reads every page: about 1.6 s on a crib of 20 000 tools and 300 000 movement lines, far too
// long to wait for before the main window answers. It runs on a connection of its own in a thread of its
// own; the caller refuses saves meanwhile (a write next to damage may spread it) and hears the result in
// its own thread through `fin`, which is not called once this object is gone. Destroying it stops the
// check soon (SQLite's interrupt) and waits for the thread.

#include "Database.h"

#include <QPointer>
#include <atomic>
#include <functional>
#include <thread>

class QObject;
class SqliteDatabase;

class RevisionArchivo
{
public:
    using Fin = std::function<void(bool sano)>;

    // Starts checking the file `info` names; `fin` runs in `contexto`'s thread when the check ends.
    RevisionArchivo(ConnectionInfo info, QObject* contexto, Fin fin);
    ~RevisionArchivo();
    RevisionArchivo(const RevisionArchivo&) = delete;
    RevisionArchivo& operator=(const RevisionArchivo&) = delete;

    // The same check, here and now: true when the file opens and every page is sound.
    static bool revisa(const ConnectionInfo& info);

private:
    struct Compartido;
    std::shared_ptr<Compartido> m_compartido;
    std::thread m_hilo;
};
