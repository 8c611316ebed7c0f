#pragma once
// clsSrvConexion: the open database of the program, and the per-user transaction log.
//
// Opening brings the database's schema up to date (migrations), so every screen and service finds the
// tables it expects. The object owns the connection; a reconnect makes a new object, and the old
// connection closes with it. The password is used to open and is not kept here.
//
// The transaction log, when switched on, is a text file per user in the data folder; the connection
// writes one line per session event (log-in, reconnect) with the time, the user and the database — never a
// password or a statement's values.

#include "Database.h"

#include <QString>
#include <memory>

class clsSrvConexion
{
public:
    clsSrvConexion() = default;

    // Opens the database (a missing file database is created) and upgrades its schema. Throws
    // ServiceError when it cannot; the object then stays without a database.
    void Abre(const ConnectionInfo& info);
    // Takes over a database already opened (the chooser opens to check the password); upgrades it.
    void Adopta(std::unique_ptr<Database> db);

    bool isOpen() const { return m_db != nullptr; }
    // Closes the database (to re-key its file); Abre or Adopta opens one again.
    void Cierra() { m_db.reset(); }
    // The open database; ServiceError without one.
    Database& Conexion() const;

    // Transaction log.
    void DefineBitacora(const QString& path, const QString& user);
    void ActivaBitacora(bool on);
    bool bitacoraActiva() const { return m_logOn; }
    const QString& bitacora() const { return m_logPath; }
    // Appends one event line to the log when it is on; never throws.
    void anota(const QString& event) noexcept;

private:
    std::unique_ptr<Database> m_db;
    QString m_logPath;
    QString m_logUser;
    bool m_logOn = false;
};
