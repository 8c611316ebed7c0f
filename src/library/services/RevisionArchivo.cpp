/*
 * Checks a SQLite file's integrity on a background thread and reports the result on the thread of
 * a given QObject. The constructor starts the thread, which opens the file, publishes the
 * connection under the shared mutex, runs a quick check and then queues fin unless the check was
 * cancelled or the context is gone. The destructor cancels the check, interrupts the running
 * connection and joins the thread. The shared state lives in a shared_ptr, so the thread and the
 * queued call keep it alive after the owner is gone.
 */
#include "RevisionArchivo.h"

#include "ServiceError.h"
#include "SqliteDatabase.h"

#include <QMetaObject>
#include <QObject>
#include <mutex>

// What the thread and the owner share: the connection to interrupt, and whether the owner still listens.
struct RevisionArchivo::Compartido
{
    std::mutex mutex;
    // Set only while the check runs, so the destructor never interrupts a connection that is
    // already closed.
    SqliteDatabase* conexion = nullptr; // while the check runs
    bool cancelada = false;
    // A QPointer becomes null when the context object is destroyed.
    QPointer<QObject> contexto;
    Fin fin;
};

namespace {

// Any ServiceError, whether from opening or from an interrupted check, counts as a failed check.
// enCurso(nullptr) runs on both paths, so the shared pointer never outlives the connection.
bool revisaCon(const ConnectionInfo& info, const std::function<void(SqliteDatabase*)>& enCurso)
{
    try {
        ConnectionInfo soloLeer = info;
        soloLeer.mustExist = true;
        auto db = SqliteDatabase::open(soloLeer.dataSource, soloLeer.password, true);
        enCurso(db.get());
        const bool sano = db->passesQuickCheck();
        enCurso(nullptr);
        return sano;
    } catch (const ServiceError&) {
        enCurso(nullptr);
        return false;
    }
}

} // namespace

// Runs the check synchronously, with no way to cancel it.
bool RevisionArchivo::revisa(const ConnectionInfo& info)
{
    return revisaCon(info, [](SqliteDatabase*) {});
}

RevisionArchivo::RevisionArchivo(ConnectionInfo info, QObject* contexto, Fin fin)
    : m_compartido(std::make_shared<Compartido>())
{
    m_compartido->contexto = contexto;
    m_compartido->fin = std::move(fin);
    // The thread captures its own copy of the shared_ptr, so Compartido stays alive until the
    // thread and any queued call have finished.
    m_hilo = std::thread([compartido = m_compartido, info = std::move(info)] {
        const bool sano = revisaCon(info, [&](SqliteDatabase* db) {
            std::lock_guard lock(compartido->mutex);
            compartido->conexion = db;
            // A cancellation that came before the connection was published interrupts the
            // connection as soon as it appears.
            if (db && compartido->cancelada) db->interrupt();
        });
        std::lock_guard lock(compartido->mutex);
        // Checked under the same lock that the destructor takes to set cancelada.
        if (compartido->cancelada || !compartido->contexto) return;
        // Queued, so fin runs in the context object's event loop; Qt drops the call if that object
        // is destroyed before it is delivered.
        QMetaObject::invokeMethod(
            compartido->contexto.data(),
            [compartido, sano] {
                bool cancelada = false;
                {
                    std::lock_guard lock(compartido->mutex);
                    // Checked again because the owner may have been destroyed between posting and
                    // delivery.
                    cancelada = compartido->cancelada;
                }
                if (!cancelada && compartido->fin) compartido->fin(sano);
            },
            Qt::QueuedConnection);
    });
}

RevisionArchivo::~RevisionArchivo()
{
    {
        std::lock_guard lock(m_compartido->mutex);
        m_compartido->cancelada = true;
        if (m_compartido->conexion) m_compartido->conexion->interrupt();
    }
    // The interrupt above ends the quick check early, so the join does not wait for a full check.
    if (m_hilo.joinable()) m_hilo.join();
}
