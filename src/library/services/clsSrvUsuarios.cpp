/*
 * Runs the users, groups and rights operations on `m_db`, each inside its own Transaction. Names
 * are trimmed and length-checked by `nombreValido` before any transaction opens, and passwords are
 * hashed through `m_clave` at that point too. Each write then takes the Usuarios lock
 * (`bloqueaUsuarios`), checks that its owner or group exists and that its name is not taken,
 * writes, and calls `exigeAdministrador` before committing. A throw before `commit` leaves the
 * change uncommitted. Rights rows are read and written through one fixed column list,
 * `columnasPermisos`, whose order the insert in `GuardaPermisos` depends on.
 */
#include "clsSrvUsuarios.h"

#include "FilasRecibidas.h"
#include "ServiceError.h"

#include <QSet>

namespace {

// Shared by user names and group descriptions; it is both the limit `nombreValido` enforces and
// the width declared for the text columns below.
constexpr int LargoNombre = 50; // Usuarios.NOMBRE and GruposUsuarios.DESCRIPCION

const QList<Column> UsuariosColumns = {
    {QStringLiteral("ID_USUARIO"), ColumnType::Integer, 0},
    {QStringLiteral("NOMBRE"), ColumnType::Text, LargoNombre},
    {QStringLiteral("ADMINISTRADOR"), ColumnType::Boolean, 0},
    {QStringLiteral("ID_GRUPO_USUARIO"), ColumnType::Integer, 0},
    {QStringLiteral("GRUPO"), ColumnType::Text, LargoNombre},
    {QStringLiteral("ES_ADMINISTRADOR"), ColumnType::Boolean, 0},
    {QStringLiteral("DESHABILITADO"), ColumnType::Boolean, 0},
};

const QList<Column> GruposColumns = {
    {QStringLiteral("ID_GRUPO_USUARIO"), ColumnType::Integer, 0},
    {QStringLiteral("DESCRIPCION"), ColumnType::Text, LargoNombre},
    {QStringLiteral("ADMINISTRADOR"), ColumnType::Boolean, 0},
};

// The order matters: `columnasPermisos` appends the rights in this order after ID_GRUPO and
// ID_MODULO, and the insert in `GuardaPermisos` joins the same list for its column names, so each
// value lands in its column.
const QStringList Derechos = {QStringLiteral("EJECUCION"), QStringLiteral("ALTAS"),
                              QStringLiteral("MODIFICACION"), QStringLiteral("BAJAS"),
                              QStringLiteral("REPORTES")};

// A name as stored: without surrounding blanks, 1 to 50 characters; nullopt when it does not fit.
std::optional<QString> nombreValido(const QString& nombre)
{
    const QString limpio = nombre.trimmed();
    // Counts code points rather than UTF-16 units, so a character outside the basic plane counts
    // once. For example, "  Ana  " becomes "Ana", length 3, and is accepted, while 51 characters
    // after trimming yield nullopt.
    const qsizetype largo = limpio.toUcs4().size();
    if (largo == 0 || largo > LargoNombre) return std::nullopt;
    return limpio;
}

Value grupoValor(const std::optional<qint64>& idGrupo)
{
    // A user without group gets a default-constructed Value rather than an id, which is how
    // ObtenUsuarios later shows a group-less user.
    return idGrupo ? Value(*idGrupo) : Value();
}

// The owner column of a rights mode; throws 2172 for a mode that is neither.
QString columnaDueno(int modo)
{
    switch (modo) {
    case clsSrvUsuarios::PorUsuario:
        return QStringLiteral("ID_USUARIO");
    case clsSrvUsuarios::PorGrupo:
        return QStringLiteral("ID_GRUPO_USUARIO");
    default:
        // The bad mode goes into the message text. Callers call this before opening their
        // transaction, so a bad mode fails without touching the database.
        throw ServiceError(2172, {QString::number(modo)});
    }
}

} // namespace

clsSrvUsuarios::clsSrvUsuarios(Database& db, std::shared_ptr<const UsuariosClave> clave)
    : m_db(db), m_clave(std::move(clave))
{
}

const QList<Column>& clsSrvUsuarios::columnasPermisos()
{
    // Built once on first use and then shared, so every caller gets the same list: ID_GRUPO
    // (module group), ID_MODULO, then the five rights as booleans.
    static const QList<Column> columns = [] {
        QList<Column> c = {{QStringLiteral("ID_GRUPO"), ColumnType::Integer, 0},
                           {QStringLiteral("ID_MODULO"), ColumnType::Integer, 0}};
        for (const QString& derecho : Derechos)
            c.append({derecho, ColumnType::Boolean, 0});
        return c;
    }();
    return columns;
}

// ---- users ----

RecordSet clsSrvUsuarios::ObtenUsuarios()
{
    Transaction tx(m_db, TransactionMode::Read);
    // The LEFT JOIN keeps users without a group, who get a NULL description. ES_ADMINISTRADOR is
    // computed as -1 when either the user's own flag or the group's flag is set, else 0. Ties in
    // the case-folded name are ordered by id, so the order is stable.
    RecordSet users = m_db.query(
        QStringLiteral(
            "SELECT u.ID_USUARIO, u.NOMBRE, u.ADMINISTRADOR, u.ID_GRUPO_USUARIO, g.DESCRIPCION, "
            "CASE WHEN u.ADMINISTRADOR <> 0 OR g.ADMINISTRADOR <> 0 THEN -1 ELSE 0 END, u.DESHABILITADO "
            "FROM Usuarios u LEFT JOIN GruposUsuarios g ON g.ID_GRUPO_USUARIO = u.ID_GRUPO_USUARIO "
            "ORDER BY tc_fold(u.NOMBRE), u.ID_USUARIO"),
        {}, UsuariosColumns);
    tx.commit();
    return users;
}

qint64 clsSrvUsuarios::AgregaUsuario(const QString& nombre, const QString& clave, bool administrador,
                                     std::optional<qint64> idGrupo)
{
    const std::optional<QString> limpio = nombreValido(nombre);
    if (!limpio) throw ServiceError(2167, {QString::number(LargoNombre)});
    if (clave.isEmpty()) throw ServiceError(2168);
    // The hash is computed before the transaction so the write lock is not held while it runs.
    const QByteArray hash = m_clave->calcula(clave);

    Transaction tx(m_db);
    bloqueaUsuarios();
    // Checked under the lock, so another workstation cannot delete the group between this check
    // and the insert.
    exigeGrupo(idGrupo);
    // Duplicate names are found through `tc_fold` on both sides, so two names that differ only in
    // case count as taken.
    if (!m_db.scalar(QStringLiteral("SELECT ID_USUARIO FROM Usuarios WHERE tc_fold(NOMBRE) = tc_fold(?)"),
                     {*limpio}, ColumnType::Integer)
             .isNull())
        throw ServiceError(2165, {*limpio});
    qint64 id = 0;
    try {
        id = m_db.insert(
            QStringLiteral("INSERT INTO Usuarios (NOMBRE, CLAVE_HASH, ADMINISTRADOR, ID_GRUPO_USUARIO) "
                           "VALUES (?, ?, ?, ?)"),
            {*limpio, QString::fromLatin1(hash), administrador, grupoValor(idGrupo)},
            QStringLiteral("ID_USUARIO"));
    } catch (const ServiceError& e) {
        // The name check above can pass on two workstations at once. Then the insert itself fails
        // with 2004, which is reported as the same 2165 "name taken" message.
        if (e.messageNumber() == 2004) throw ServiceError(2165, {*limpio}); // another workstation won
        throw;
    }
    // Runs after the insert so the new user is counted. If the first user added is not an
    // administrator, users=1 and administrators=0, so it throws 2171 and the insert is not
    // committed.
    exigeAdministrador();
    tx.commit();
    return id;
}

void clsSrvUsuarios::ModificaUsuario(qint64 idUsuario, const QString& nombre, bool administrador,
                                     std::optional<qint64> idGrupo)
{
    const std::optional<QString> limpio = nombreValido(nombre);
    if (!limpio) throw ServiceError(2167, {QString::number(LargoNombre)});

    Transaction tx(m_db);
    bloqueaUsuarios();
    // The existence check comes first, so an unknown id reports 2169 rather than a group or name
    // error.
    if (!existeUsuario(idUsuario)) throw ServiceError(2169);
    exigeGrupo(idGrupo);
    // The user's own row is excluded, so saving a user under its current name, or a case variant
    // of it, is not a conflict.
    if (!m_db.scalar(QStringLiteral("SELECT ID_USUARIO FROM Usuarios WHERE tc_fold(NOMBRE) = tc_fold(?) "
                                    "AND ID_USUARIO <> ?"),
                     {*limpio, idUsuario}, ColumnType::Integer)
             .isNull())
        throw ServiceError(2165, {*limpio});
    try {
        m_db.execute(QStringLiteral("UPDATE Usuarios SET NOMBRE = ?, ADMINISTRADOR = ?, ID_GRUPO_USUARIO = ? "
                                    "WHERE ID_USUARIO = ?"),
                     {*limpio, administrador, grupoValor(idGrupo), idUsuario});
    } catch (const ServiceError& e) {
        if (e.messageNumber() == 2004) throw ServiceError(2165, {*limpio});
        throw;
    }
    // Needed because the change may clear the last administrator flag, or move the last
    // administrator into a group that is not one.
    exigeAdministrador();
    tx.commit();
}

void clsSrvUsuarios::CambiaClave(qint64 idUsuario, const QString& claveNueva)
{
    if (claveNueva.isEmpty()) throw ServiceError(2168);
    const QByteArray hash = m_clave->calcula(claveNueva);
    Transaction tx(m_db);
    // No lock and no administrator check: a password change touches neither rule. An update that
    // matches no row affects 0 rows, and that count becomes 2169.
    if (m_db.execute(QStringLiteral("UPDATE Usuarios SET CLAVE_HASH = ? WHERE ID_USUARIO = ?"),
                     {QString::fromLatin1(hash), idUsuario}) == 0)
        throw ServiceError(2169);
    tx.commit();
}

bool clsSrvUsuarios::EliminaUsuario(qint64 idUsuario)
{
    Transaction tx(m_db);
    bloqueaUsuarios();
    // Documents keep the id of the user who captured them; that user stays.
    for (const QString& documents :
         {QStringLiteral("MovimientosMaster"), QStringLiteral("ResguardosMaster")}) {
        // `%1` is only ever one of the two fixed table names in the loop. If any document names
        // the user, the function returns false with nothing deleted and the transaction left
        // uncommitted.
        if (!m_db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE ID_USUARIO = ? LIMIT 1").arg(documents),
                         {idUsuario}, ColumnType::Integer)
                 .isNull())
            return false;
    }
    // Deleting an id that does not exist removes nothing and still answers true.
    m_db.execute(QStringLiteral("DELETE FROM Usuarios WHERE ID_USUARIO = ?"), {idUsuario});
    // Checked after the delete. Removing the last administrator while other users remain throws
    // 2171. Removing the very last user passes, because a database with no users needs no
    // administrator.
    exigeAdministrador();
    tx.commit();
    return true;
}

// ---- groups ----

RecordSet clsSrvUsuarios::ObtenGrupos()
{
    Transaction tx(m_db, TransactionMode::Read);
    // Ordered like ObtenUsuarios: by case-folded description, then by id for ties.
    RecordSet groups =
        m_db.query(QStringLiteral("SELECT ID_GRUPO_USUARIO, DESCRIPCION, ADMINISTRADOR FROM GruposUsuarios "
                                  "ORDER BY tc_fold(DESCRIPCION), ID_GRUPO_USUARIO"),
                   {}, GruposColumns);
    tx.commit();
    return groups;
}

qint64 clsSrvUsuarios::AgregaGrupo(const QString& descripcion, bool administrador)
{
    const std::optional<QString> limpio = nombreValido(descripcion);
    if (!limpio) throw ServiceError(2176, {QString::number(LargoNombre)});
    Transaction tx(m_db);
    bloqueaUsuarios();
    if (!m_db.scalar(
                 QStringLiteral(
                     "SELECT ID_GRUPO_USUARIO FROM GruposUsuarios WHERE tc_fold(DESCRIPCION) = tc_fold(?)"),
                 {*limpio}, ColumnType::Integer)
             .isNull())
        throw ServiceError(2166, {*limpio});
    qint64 id = 0;
    try {
        id = m_db.insert(
            QStringLiteral("INSERT INTO GruposUsuarios (DESCRIPCION, ADMINISTRADOR) VALUES (?, ?)"),
            {*limpio, administrador}, QStringLiteral("ID_GRUPO_USUARIO"));
    } catch (const ServiceError& e) {
        // As with users, a 2004 from a concurrent insert of the same description is reported as
        // 2166.
        if (e.messageNumber() == 2004) throw ServiceError(2166, {*limpio});
        throw;
    }
    tx.commit();
    return id;
}

void clsSrvUsuarios::ModificaGrupo(qint64 idGrupo, const QString& descripcion, bool administrador)
{
    const std::optional<QString> limpio = nombreValido(descripcion);
    if (!limpio) throw ServiceError(2176, {QString::number(LargoNombre)});
    Transaction tx(m_db);
    bloqueaUsuarios();
    if (!existeGrupo(idGrupo)) throw ServiceError(2170);
    if (!m_db.scalar(
                 QStringLiteral(
                     "SELECT ID_GRUPO_USUARIO FROM GruposUsuarios WHERE tc_fold(DESCRIPCION) = tc_fold(?) "
                     "AND ID_GRUPO_USUARIO <> ?"),
                 {*limpio, idGrupo}, ColumnType::Integer)
             .isNull())
        throw ServiceError(2166, {*limpio});
    try {
        m_db.execute(
            QStringLiteral(
                "UPDATE GruposUsuarios SET DESCRIPCION = ?, ADMINISTRADOR = ? WHERE ID_GRUPO_USUARIO = ?"),
            {*limpio, administrador, idGrupo});
    } catch (const ServiceError& e) {
        if (e.messageNumber() == 2004) throw ServiceError(2166, {*limpio});
        throw;
    }
    // Clearing a group's administrator flag can remove the only administrators, who may be its
    // members, so the rule is checked again.
    exigeAdministrador();
    tx.commit();
}

bool clsSrvUsuarios::EliminaGrupo(qint64 idGrupo)
{
    Transaction tx(m_db);
    bloqueaUsuarios();
    // Any member blocks the delete. Like EliminaUsuario, this returns false without committing, so
    // nothing changes.
    if (!m_db.scalar(QStringLiteral("SELECT 1 FROM Usuarios WHERE ID_GRUPO_USUARIO = ? LIMIT 1"), {idGrupo},
                     ColumnType::Integer)
             .isNull())
        return false;
    m_db.execute(QStringLiteral("DELETE FROM GruposUsuarios WHERE ID_GRUPO_USUARIO = ?"), {idGrupo});
    tx.commit();
    return true;
}

// ---- rights ----

RecordSet clsSrvUsuarios::ObtenPermisos(int modo, qint64 clave)
{
    // The owner column is either ID_USUARIO or ID_GRUPO_USUARIO. Only these fixed names are
    // spliced into the SQL; the owner id goes as a parameter.
    const QString dueno = columnaDueno(modo);
    Transaction tx(m_db, TransactionMode::Read);
    RecordSet rights = m_db.query(
        QStringLiteral(
            "SELECT ID_GRUPO, ID_MODULO, EJECUCION, ALTAS, MODIFICACION, BAJAS, REPORTES FROM Permisos "
            "WHERE %1 = ? ORDER BY ID_GRUPO, ID_MODULO")
            .arg(dueno),
        {clave}, columnasPermisos());
    tx.commit();
    return rights;
}

void clsSrvUsuarios::GuardaPermisos(int modo, qint64 clave, const RecordSet& permisos)
{
    const QString dueno = columnaDueno(modo);

    // Every row, whatever the screen's filter (the stored rights are replaced by these), is checked before
    // anything is written.
    const FilasRecibidas filas(permisos, FilasRecibidas::Alcance::Todas);
    // Holds each column's position in `permisos`, in the order of `columnasPermisos`: fields[0] is
    // ID_GRUPO, fields[1] is ID_MODULO, and fields[2..6] are the rights. A missing column throws
    // 2008 with its name.
    QList<int> fields;
    for (const Column& column : columnasPermisos()) {
        const int index = filas.column(column.name);
        if (index < 0) throw ServiceError(2008, {column.name});
        fields.append(index);
    }
    QList<QList<Value>> rows;
    QSet<QPair<qint64, qint64>> seen;
    for (int position = 0; position < filas.count(); ++position) {
        // Row numbers in the messages count from 1, so the first bad row is reported as "1".
        const QString renglon = QString::number(position + 1);
        const Value& grupo = filas.value(position, fields[0]);
        const Value& modulo = filas.value(position, fields[1]);
        // ID_GRUPO here is the module group (1 or 2), not a user group. NULL, 0 or 3 are all
        // rejected with 2173.
        if (grupo.isNull() || (grupo.toInt64() != 1 && grupo.toInt64() != 2))
            throw ServiceError(2173, {renglon, grupo.toString()});
        if (modulo.isNull()) throw ServiceError(2177, {renglon});
        // Duplicates are keyed by the (module group, module) pair. For example, module 7 under
        // group 1 and module 7 under group 2 are both allowed; a second (1, 7) throws 2174.
        if (seen.contains({grupo.toInt64(), modulo.toInt64()}))
            throw ServiceError(2174, {modulo.toString(), grupo.toString()});
        seen.insert({grupo.toInt64(), modulo.toInt64()});
        // The order matches the insert's placeholders: owner id, ID_GRUPO, ID_MODULO, then the
        // five rights converted with `toBool`. That gives eight values in all.
        QList<Value> row = {clave, grupo.toInt64(), modulo.toInt64()};
        for (int i = 2; i < fields.size(); ++i)
            row.append(filas.value(position, fields[i]).toBool());
        rows.append(row);
    }

    // Every row is validated before this point, so a bad row throws before any transaction exists.
    Transaction tx(m_db);
    bloqueaUsuarios(); // two workstations saving the same owner: the later save wins whole
    // The owner is checked under the lock, since it may have been deleted after the screen loaded
    // it.
    if (modo == PorUsuario ? !existeUsuario(clave) : !existeGrupo(clave))
        throw ServiceError(modo == PorUsuario ? 2169 : 2170);
    // The owner's old rows are removed first, so the saved set is exactly `rows`. An empty
    // `permisos` leaves the owner with no rows at all.
    m_db.execute(QStringLiteral("DELETE FROM Permisos WHERE %1 = ?").arg(dueno), {clave});
    const QString insert =
        QStringLiteral("INSERT INTO Permisos (%1, ID_GRUPO, ID_MODULO, %2) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(dueno, Derechos.join(QStringLiteral(", ")));
    for (const QList<Value>& row : std::as_const(rows))
        m_db.insert(insert, row, QStringLiteral("ID_PERMISO"));
    tx.commit();
}

// ---- helpers ----

// Serializes writers of users, groups and rights. SQLite's transactions already hold the write lock; on
// PostgreSQL, readers (log-ins) still go on while the lock is held.
void clsSrvUsuarios::bloqueaUsuarios()
{
    // On PostgreSQL, EXCLUSIVE mode conflicts with every other write lock but not with plain
    // SELECT. The lock lasts until the surrounding transaction ends, which is why each caller
    // takes it right after opening its transaction.
    if (m_db.backend() == Backend::PostgreSQL)
        m_db.executeRaw(QStringLiteral("LOCK TABLE Usuarios IN EXCLUSIVE MODE"));
}

void clsSrvUsuarios::exigeAdministrador()
{
    const qint64 users =
        m_db.scalar(QStringLiteral("SELECT count(*) FROM Usuarios"), {}, ColumnType::Integer).toInt64();
    // With no users, nothing needs an administrator, so deleting the last user or starting from an
    // empty table passes.
    if (users == 0) return;
    // The LEFT JOIN keeps group-less users, whose group flag is NULL, so only their own flag
    // counts. Disabled users are excluded even if flagged.
    const qint64 administrators =
        m_db.scalar(QStringLiteral(
                        "SELECT count(*) FROM Usuarios u LEFT JOIN GruposUsuarios g "
                        "ON g.ID_GRUPO_USUARIO = u.ID_GRUPO_USUARIO "
                        "WHERE u.DESHABILITADO = 0 AND (u.ADMINISTRADOR <> 0 OR g.ADMINISTRADOR <> 0)"),
                    {}, ColumnType::Integer)
            .toInt64();
    if (administrators == 0) throw ServiceError(2171);
}

void clsSrvUsuarios::exigeGrupo(const std::optional<qint64>& idGrupo)
{
    // No group (nullopt) is always accepted; only a given id must exist.
    if (idGrupo && !existeGrupo(*idGrupo)) throw ServiceError(2170);
}

bool clsSrvUsuarios::existeUsuario(qint64 idUsuario)
{
    return !m_db.scalar(QStringLiteral("SELECT 1 FROM Usuarios WHERE ID_USUARIO = ?"), {idUsuario},
                        ColumnType::Integer)
                .isNull();
}

bool clsSrvUsuarios::existeGrupo(qint64 idGrupo)
{
    return !m_db.scalar(QStringLiteral("SELECT 1 FROM GruposUsuarios WHERE ID_GRUPO_USUARIO = ?"), {idGrupo},
                        ColumnType::Integer)
                .isNull();
}
