/*
 * Checks a log-in name and password against table Usuarios, optionally slowed by a FrenoAcceso.
 * ValidaUsuario first asks the brake whether the folded name must still wait, then reads the
 * enabled user in one read transaction, then runs exactly one password verification, and finally
 * reports the outcome to the brake. The shared UsuariosClave must not be null, since the
 * constructor dereferences it.
 */
#include "clsAccesoUsuario.h"

#include "ServiceError.h"
#include "TextFold.h"

#include "RecordSet.h"

namespace {

// Result types for the five selected columns in order; the fourth reads the CASE expression's -1
// or 0 as a boolean, so administrator means the user's own flag or the group's.
const QList<Column> AccesoColumns = {
    {QStringLiteral("ID_USUARIO"), ColumnType::Integer, 0},
    {QStringLiteral("NOMBRE"), ColumnType::Text, 50},
    {QStringLiteral("CLAVE_HASH"), ColumnType::Text, 255},
    {QStringLiteral("ES_ADMINISTRADOR"), ColumnType::Boolean, 0},
    {QStringLiteral("ID_GRUPO_USUARIO"), ColumnType::Integer, 0},
};

} // namespace

clsAccesoUsuario::clsAccesoUsuario(Database& db, std::shared_ptr<const UsuariosClave> clave,
                                   FrenoAcceso* freno)
    : m_db(db), m_clave(std::move(clave)), m_freno(freno)
{
    // Called only for its side effect; the returned hash is discarded here.
    m_clave->hashFicticio();
}

bool clsAccesoUsuario::HayUsuarios()
{
    Transaction tx(m_db, TransactionMode::Read);
    // Any row is enough: a NULL scalar means the table has no users.
    const bool any =
        !m_db.scalar(QStringLiteral("SELECT 1 FROM Usuarios LIMIT 1"), {}, ColumnType::Integer).isNull();
    tx.commit();
    return any;
}

std::optional<clsAccesoUsuario::Usuario> clsAccesoUsuario::ValidaUsuario(const QString& nombre,
                                                                         const QString& clave)
{
    // Counted by the name as typed, folded: an unknown name is slowed down as a known one is.
    const QString cuenta = foldText(nombre.trimmed());
    // The brake is asked before any database work, so a try that must wait never reaches the
    // password check.
    if (m_freno) {
        if (const int espera = m_freno->Espera(cuenta); espera > 0)
            throw ServiceError(2983, {QString::number(espera)});
    }
    std::optional<Usuario> found;
    QByteArray hash;
    {
        Transaction tx(m_db, TransactionMode::Read);
        m_db.forEach(
            QStringLiteral(
                "SELECT u.ID_USUARIO, u.NOMBRE, u.CLAVE_HASH, "
                "CASE WHEN u.ADMINISTRADOR <> 0 OR g.ADMINISTRADOR <> 0 THEN -1 ELSE 0 END, "
                "u.ID_GRUPO_USUARIO "
                "FROM Usuarios u LEFT JOIN GruposUsuarios g ON g.ID_GRUPO_USUARIO = u.ID_GRUPO_USUARIO "
                "WHERE tc_fold(u.NOMBRE) = tc_fold(?) AND u.DESHABILITADO = 0"),
            {nombre.trimmed()}, AccesoColumns, [&](const Value* v) {
                Usuario user;
                user.idUsuario = v[0].toInt64();
                user.nombre = v[1].toString();
                user.administrador = v[3].toBool();
                if (!v[4].isNull()) user.idGrupo = v[4].toInt64();
                found = user;
                // The stored hash is handed to the verifier as Latin-1 bytes.
                hash = v[2].toString().toLatin1();
            });
        tx.commit();
    }
    // The same verification whether or not the name exists.
    const bool matches = m_clave->verifica(found ? hash : m_clave->hashFicticio(), clave);
    if (!found || !matches) {
        // An unknown name and a wrong password both count as a failure for the same folded name.
        if (m_freno) m_freno->Fallo(cuenta);
        return std::nullopt;
    }
    if (m_freno) m_freno->Exito(cuenta);
    return found;
}
