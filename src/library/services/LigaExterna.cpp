/*
 * Opens another crib, reads its link key, and writes or removes the pair of ConexionesExternas
 * rows that link it with this one. registra and elimina change this side in an open transaction,
 * commit the other side, then commit this side. If that last commit fails, they undo the other
 * side's change by hand, using rows read by filasConClave.
 */
#include "LigaExterna.h"

#include "RecordSet.h"
#include "SchemaMigrator.h"
#include "ServiceError.h"
#include "clsSrvConfiguracion.h"
#include "clsSrvLigas.h"

namespace LigaExterna {

namespace {

constexpr int NoEsCrib = 584;

// The link rows of `crib` whose key is `clave`, as AgregaLiga takes them back.
struct Fila
{
    qint64 id = 0;
    // No password is read back, so a row added again from a Fila has none.
    ConnectionInfo conexion;
    QString descripcion;
    QDate fecha;
};

std::vector<Fila> filasConClave(Database& crib, const QString& clave)
{
    std::vector<Fila> filas;
    crib.forEach(
        QStringLiteral("SELECT ID_LIGAS, CN_PROVEEDORID, CN_ARCHIVODB, CN_CATALOGOINICIAL, CN_USUARIOID, "
                       "CN_DESCRIPCION, FECHA FROM ConexionesExternas WHERE CLAVE_UNICA_DB = ? "
                       "ORDER BY ID_LIGAS"),
        {clave},
        {{QStringLiteral("ID_LIGAS"), ColumnType::Integer, 0},
         {QStringLiteral("CN_PROVEEDORID"), ColumnType::Integer, 0},
         {QStringLiteral("CN_ARCHIVODB"), ColumnType::Text, 0},
         {QStringLiteral("CN_CATALOGOINICIAL"), ColumnType::Text, 0},
         {QStringLiteral("CN_USUARIOID"), ColumnType::Text, 0},
         {QStringLiteral("CN_DESCRIPCION"), ColumnType::Text, 0},
         {QStringLiteral("FECHA"), ColumnType::Date, 0}},
        [&](const Value* v) {
            Fila f;
            f.id = v[0].toInt64();
            f.conexion.kind = int(v[1].toInt64());
            f.conexion.dataSource = v[2].toString();
            f.conexion.catalog = v[3].toString();
            f.conexion.user = v[4].toString();
            f.descripcion = v[5].toString();
            f.fecha = v[6].toDate();
            filas.push_back(f);
        });
    return filas;
}

ConnectionInfo sinClave(ConnectionInfo conexion)
{
    // Clears the password on a copy taken by value; the caller's argument keeps its own.
    conexion.password.clear();
    return conexion;
}

} // namespace

std::unique_ptr<Database> abre(const ConnectionInfo& otra)
{
    ConnectionInfo info = otra;
    // mustExist keeps open from creating a database that is not there. A refused crib is closed
    // when the unique_ptr is destroyed on the throw.
    info.mustExist = true;
    std::unique_ptr<Database> crib = Database::open(info);
    if (SchemaMigrator::currentVersion(*crib, QStringLiteral("main")) < 1 ||
        !crib->tableExists(QStringLiteral("Configuracion")) ||
        !crib->tableExists(QStringLiteral("ConexionesExternas")))
        throw ServiceError(NoEsCrib);
    return crib;
}

QString claveUnica(Database& crib)
{
    // A missing setting comes back null and ends as an empty text.
    return crib
        .scalar(QStringLiteral("SELECT VALOR FROM Configuracion WHERE SECCION = ? AND CLAVE = ?"),
                {SeccionConfig::QzInterface, QStringLiteral("ClaveDeLigaExterna")}, ColumnType::Text)
        .toString()
        .trimmed();
}

qint64 registra(Database& local, Database& remota, const ConnectionInfo& otra, const ConnectionInfo& propia,
                const QString& clavePropia, const QString& descripcion)
{
    const QString claveOtra = claveUnica(remota);
    if (claveOtra.isEmpty()) throw ServiceError(NoEsCrib);
    // The same key means the connection reached this very database.
    if (claveOtra == clavePropia.trimmed()) throw ServiceError(2621);

    Transaction aqui(local);
    const qint64 id = clsSrvLigas(local).AgregaLiga(sinClave(otra), descripcion, claveOtra);
    // Read before the other side's row is added. If no row named this key there, every such row
    // found after a failure belongs to this call and can be deleted; otherwise nothing is deleted.
    const bool yaRegistrada = !filasConClave(remota, clavePropia).empty();
    {
        Transaction alla(remota);
        // The other side's row gets no description. If this throws, aqui is destroyed uncommitted
        // and this side's row is not kept.
        clsSrvLigas(remota).AgregaLiga(sinClave(propia), QString(), clavePropia);
        alla.commit();
    }
    try {
        aqui.commit();
    } catch (const ServiceError&) {
        if (!yaRegistrada)
            for (const Fila& f : filasConClave(remota, clavePropia))
                clsSrvLigas(remota).EliminaLiga(f.id);
        throw;
    }
    return id;
}

bool elimina(Database& local, Database& remota, qint64 idLiga, const QString& clavePropia)
{
    Transaction aqui(local);
    const Value claveOtra =
        local.scalar(QStringLiteral("SELECT CLAVE_UNICA_DB FROM ConexionesExternas WHERE ID_LIGAS = ?"),
                     {idLiga}, ColumnType::Text);
    // No row means there is no such link; this returns before anything is changed.
    if (claveOtra.isNull()) return false;
    // The database reached must be the one the row names, so rows of another crib are never
    // removed.
    if (claveUnica(remota) != claveOtra.toString().trimmed())
        throw ServiceError(2620, {claveOtra.toString()});
    clsSrvLigas(local).EliminaLiga(idLiga);

    // Taken before deleting, so the rows can be added again with their connection, description and
    // date if this side's commit fails.
    const std::vector<Fila> quitadas = filasConClave(remota, clavePropia);
    {
        Transaction alla(remota);
        for (const Fila& f : quitadas)
            clsSrvLigas(remota).EliminaLiga(f.id);
        alla.commit();
    }
    try {
        aqui.commit();
    } catch (const ServiceError&) {
        for (const Fila& f : quitadas)
            clsSrvLigas(remota).AgregaLiga(f.conexion, f.descripcion, clavePropia, f.fecha);
        throw;
    }
    return true;
}

} // namespace LigaExterna
