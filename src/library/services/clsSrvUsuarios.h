#pragma once
// clsSrvUsuarios: the users who log in, their groups, and the rights of each group or group-less user.
//
// A user has a name (unique without regard to case, at most 50 characters), a password kept only as an
// Argon2id hash (see UsuariosClave; no operation ever returns it), an administrator flag and an optional
// group. A group has a description (unique likewise) and its own administrator flag, which its members
// share. Rights rows belong to one owner, a group or a user, one row per module group (`ID_GRUPO` 1
// catalogues, 2 store) and module (`ID_MODULO`); a module without a row allows everything.
//
// Rules kept here:
// - A database without users has no log-in (the program then runs as "Administrador"). Once it has
//   users, at least one enabled user is an administrator (by flag or by group): a change that would
//   leave none is refused with message 2171, so the first user added must be one.
// - A disabled user stays (with the documents that name him) but cannot log in and counts for no
//   administrator; the user who captured documents is disabled where he cannot be deleted.
// - Deleting what is in use answers false and keeps everything: a group with members, a user who
//   captured movement or custody documents (the documents keep the user's id). A removed group or user
//   takes its rights rows with it.
// - Each operation is one transaction. Writes to users, groups and rights are serialized across workstations
//   (SQLite's write lock; on PostgreSQL a lock on Usuarios) so the administrator rule holds with two
//   workstations too. Passwords are hashed before the transaction starts, never inside it.

#include "Database.h"
#include "RecordSet.h"
#include "UsuariosClave.h"

#include <memory>
#include <optional>

class clsSrvUsuarios
{
public:
    // Rights queries: by one user's own rows, or by a group's rows.
    enum ModoPermisos
    {
        PorUsuario = 1,
        PorGrupo = 2
    };

    explicit clsSrvUsuarios(Database& db,
                            std::shared_ptr<const UsuariosClave> clave = UsuariosClave::predeterminada());

    // Every user, by name: ID_USUARIO, NOMBRE, ADMINISTRADOR (the user's own flag), ID_GRUPO_USUARIO
    // (NULL without group), GRUPO (the group's description, NULL without group), ES_ADMINISTRADOR (by
    // flag or by group), DESHABILITADO. Empty in a database without users.
    RecordSet ObtenUsuarios();
    // Adds a user; returns the new ID_USUARIO. Throws ServiceError: 2167 bad name, 2168 empty password,
    // 2165 name taken, 2170 unknown group, 2171 no administrator would remain.
    qint64 AgregaUsuario(const QString& nombre, const QString& clave, bool administrador,
                         std::optional<qint64> idGrupo = std::nullopt);
    // Changes name, flag and group (not the password). Throws as AgregaUsuario, or 2169 unknown user.
    void ModificaUsuario(qint64 idUsuario, const QString& nombre, bool administrador,
                         std::optional<qint64> idGrupo);
    // Sets a new password. Throws ServiceError 2168 empty password, 2169 unknown user.
    void CambiaClave(qint64 idUsuario, const QString& claveNueva);
    // False (nothing removed) when the user captured documents; true once removed, or when there was no
    // such user. Throws ServiceError 2171 when the last administrator would go while other users remain.
    bool EliminaUsuario(qint64 idUsuario);
    // Disables (or enables again) a user. Throws ServiceError 2169 unknown user, 2171 when the last
    // enabled administrator would be disabled.
    void DeshabilitaUsuario(qint64 idUsuario, bool deshabilitado);

    // Every group, by description: ID_GRUPO_USUARIO, DESCRIPCION, ADMINISTRADOR.
    RecordSet ObtenGrupos();
    // Throws ServiceError 2176 bad description, 2166 description taken.
    qint64 AgregaGrupo(const QString& descripcion, bool administrador);
    // Throws as AgregaGrupo, or 2170 unknown group, 2171 when its members were the last administrators.
    void ModificaGrupo(qint64 idGrupo, const QString& descripcion, bool administrador);
    // False (nothing removed) when the group has members; true once removed or when there was none.
    bool EliminaGrupo(qint64 idGrupo);

    // The rights rows of an owner: mode 1 (PorUsuario) the user's own rows, mode 2 (PorGrupo) the group's.
    // Fields ID_GRUPO, ID_MODULO, EJECUCION, ALTAS, MODIFICACION, BAJAS, REPORTES, ordered by group and
    // module; empty when the owner has none (or does not exist). Throws ServiceError 2172 for another mode.
    RecordSet ObtenPermisos(int modo, qint64 clave);
    // Replaces every rights row of the owner with the rows of `permisos` (fields as ObtenPermisos gives
    // them; a NULL right reads as denied). Throws ServiceError 2172 bad mode, 2169 / 2170 unknown owner,
    // 2173 module group not 1 or 2, 2177 a row without module, 2174 a module twice; nothing is changed.
    void GuardaPermisos(int modo, qint64 clave, const RecordSet& permisos);

    // The columns of ObtenPermisos, for a screen that builds a rights record set from nothing.
    static const QList<Column>& columnasPermisos();

private:
    void bloqueaUsuarios();
    void exigeAdministrador();
    void exigeGrupo(const std::optional<qint64>& idGrupo);
    bool existeUsuario(qint64 idUsuario);
    bool existeGrupo(qint64 idGrupo);

    Database& m_db;
    std::shared_ptr<const UsuariosClave> m_clave;
};
