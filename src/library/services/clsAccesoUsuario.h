#pragma once
// clsAccesoUsuario: the log-in check behind the log-in dialog.
//
// A user logs in with the name (matched without regard to case) and the password; a disabled user is
// refused as an unknown name is. The answer gives what
// start-up keeps of the user: id, name as stored, administrator flag (the user's own or the group's) and
// group. Nothing says whether the name or the password was wrong, and both take the same time: an
// unknown name is checked against a hash of the same cost that no password matches (UsuariosClave), so
// the work done does not depend on whether the user exists. The password is never stored or logged.
//
// With a FrenoAcceso, repeated wrong passwords for one user make the next try wait (message 2983 says how
// long; the try is not even checked meanwhile).
//
// Each check is one read transaction and one Argon2id verification (about a tenth of a second at the
// interactive cost). Building the object prepares the stand-in hash, so the first check of an unknown
// user costs no more than later ones.

#include "Database.h"
#include "FrenoAcceso.h"
#include "UsuariosClave.h"

#include <memory>
#include <optional>

class clsAccesoUsuario
{
public:
    struct Usuario
    {
        qint64 idUsuario = -1;
        QString nombre;
        bool administrador = false;
        std::optional<qint64> idGrupo; // rights are read by group when set, else by user
    };

    explicit clsAccesoUsuario(Database& db,
                              std::shared_ptr<const UsuariosClave> clave = UsuariosClave::predeterminada(),
                              FrenoAcceso* freno = nullptr);

    // True when the database has at least one user; without users there is no log-in.
    bool HayUsuarios();
    // The user when name and password match; nullopt otherwise (show message 2180, which names neither).
    // Throws ServiceError 2983 while the user must still wait after repeated wrong passwords.
    std::optional<Usuario> ValidaUsuario(const QString& nombre, const QString& clave);

private:
    Database& m_db;
    std::shared_ptr<const UsuariosClave> m_clave;
    FrenoAcceso* m_freno;
};
