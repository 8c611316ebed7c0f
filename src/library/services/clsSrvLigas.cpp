/*
 * Keeps the links to external databases in ConexionesExternas, each named by its unique key
 * CLAVE_UNICA_DB, and keeps in LigasHerramientas the tools each key has marked as in use. A link
 * is added or rewritten by its key. Deleting the last link of a key through EliminaLiga also drops
 * that key's marks. The methods that touch only this database each run in one transaction on the
 * connection they were given. The methods that reach the other database open it for the length of
 * the call and hand the work to LigaExterna.
 */
#include "clsSrvLigas.h"

#include "LigaExterna.h"
#include "ServiceError.h"

namespace {

// Gives the link with the lowest ID_LIGAS that carries the key, or 0 when none does. Rows that
// other programs wrote may repeat a key, so the callers act on this one row.
qint64 ligaConClave(Database& db, const QString& claveUnica)
{
    return db
        .scalar(QStringLiteral("SELECT MIN(ID_LIGAS) FROM ConexionesExternas WHERE CLAVE_UNICA_DB = ?"),
                {claveUnica}, ColumnType::Integer)
        .toInt64();
}

// An empty text is stored as NULL, as the external programs that share the table expect of unused items.
Value textoONulo(const QString& text)
{
    return text.isEmpty() ? Value() : Value(text);
}

} // namespace

clsSrvLigas::clsSrvLigas(Database& db) : m_db(db) {}

RecordSet clsSrvLigas::ObtenLigas()
{
    Transaction tx(m_db, TransactionMode::Read);
    // CN_PASSWORDADMIN is declared but always selected as NULL, so the list never carries a stored
    // password.
    RecordSet result =
        m_db.query(QStringLiteral("SELECT ID_LIGAS, CN_DESCRIPCION, CN_PROVEEDORID, CN_ARCHIVODB, "
                                  "CN_CATALOGOINICIAL, CN_USUARIOID, "
                                  "NULL, CLAVE_UNICA_DB, FECHA FROM ConexionesExternas ORDER BY ID_LIGAS"),
                   {},
                   {{QStringLiteral("ID_LIGAS"), ColumnType::Integer, 0},
                    {QStringLiteral("CN_DESCRIPCION"), ColumnType::Text, 255},
                    {QStringLiteral("CN_PROVEEDORID"), ColumnType::Integer, 0},
                    {QStringLiteral("CN_ARCHIVODB"), ColumnType::Text, 255},
                    {QStringLiteral("CN_CATALOGOINICIAL"), ColumnType::Text, 255},
                    {QStringLiteral("CN_USUARIOID"), ColumnType::Text, 20},
                    {QStringLiteral("CN_PASSWORDADMIN"), ColumnType::Text, 20},
                    {QStringLiteral("CLAVE_UNICA_DB"), ColumnType::Text, 250},
                    {QStringLiteral("FECHA"), ColumnType::Date, 0}});
    tx.commit();
    return result;
}

qint64 clsSrvLigas::AgregaLiga(const ConnectionInfo& conexion, const QString& descripcion,
                               const QString& claveUnica, const QDate& fecha)
{
    // The key is trimmed before it is looked up and stored, so " K1 " and "K1" name the same link.
    // The description is not trimmed; only an empty one becomes NULL.
    const QString clave = claveUnica.trimmed();
    if (clave.isEmpty()) throw ServiceError(2150);
    if (conexion.dataSource.trimmed().isEmpty()) throw ServiceError(2152);
    // These six values line up with the UPDATE's SET list (followed by the id) and with the
    // INSERT's first six columns (followed by the key), so their order must not change. A file
    // connection stores no catalog.
    const QList<Value> datos = {
        textoONulo(descripcion),   conexion.kind,
        conexion.dataSource,       textoONulo(conexion.isFile() ? QString() : conexion.catalog),
        textoONulo(conexion.user), fecha};

    Transaction tx(m_db);
    // Adding a key that already exists rewrites the lowest-ID link of that key and clears its
    // admin password instead of adding a second row. Any other rows that share the key are left
    // untouched.
    qint64 id = ligaConClave(m_db, clave);
    if (id != 0) {
        m_db.execute(
            QStringLiteral(
                "UPDATE ConexionesExternas SET CN_DESCRIPCION = ?, CN_PROVEEDORID = ?, CN_ARCHIVODB = ?, "
                "CN_CATALOGOINICIAL = ?, CN_USUARIOID = ?, FECHA = ?, CN_PASSWORDADMIN = NULL "
                "WHERE ID_LIGAS = ?"),
            datos + QList<Value>{id});
    } else {
        // A new link gets 0 in CN_MODELO, CN_ESTANDARDB, CONSUME, CALCULAABAST and APLICACION; no
        // method here changes them later.
        id = m_db.insert(
            QStringLiteral("INSERT INTO ConexionesExternas (CN_DESCRIPCION, CN_PROVEEDORID, CN_ARCHIVODB, "
                           "CN_CATALOGOINICIAL, CN_USUARIOID, FECHA, CLAVE_UNICA_DB, CN_MODELO, "
                           "CN_ESTANDARDB, CONSUME, CALCULAABAST, APLICACION) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0)"),
            datos + QList<Value>{clave}, QStringLiteral("ID_LIGAS"));
    }
    tx.commit();
    return id;
}

bool clsSrvLigas::EliminaLiga(qint64 idLiga)
{
    Transaction tx(m_db);
    // The key is read before the delete, because the row that carries it is gone afterwards. For a
    // missing link the key is NULL and no marks are deleted.
    const Value clave =
        m_db.scalar(QStringLiteral("SELECT CLAVE_UNICA_DB FROM ConexionesExternas WHERE ID_LIGAS = ?"),
                    {idLiga}, ColumnType::Text);
    const qint64 removed =
        m_db.execute(QStringLiteral("DELETE FROM ConexionesExternas WHERE ID_LIGAS = ?"), {idLiga});
    // Rows written by other programs may share a key; the records go with the last link of their key.
    if (removed > 0 && !clave.isNull() && ligaConClave(m_db, clave.toString()) == 0)
        m_db.execute(QStringLiteral("DELETE FROM LigasHerramientas WHERE CLAVE_UNICA_DB = ?"), {clave});
    tx.commit();
    return removed > 0;
}

QString clsSrvLigas::ObtenLigasHerramienta(qint64 idHerramienta)
{
    QString lines;
    Transaction tx(m_db, TransactionMode::Read);
    // Each link that has the tool marked adds one line ending in a newline, in ID_LIGAS order, and
    // an empty text means no link holds the tool. For example, file /datos/otra.db with catalog
    // INV gives the line "/datos/otra.db (INV)".
    m_db.forEach(
        QStringLiteral("SELECT c.CN_ARCHIVODB, c.CN_CATALOGOINICIAL, c.CN_DESCRIPCION, c.CLAVE_UNICA_DB "
                       "FROM ConexionesExternas c WHERE EXISTS (SELECT 1 FROM LigasHerramientas l "
                       "WHERE l.CLAVE_UNICA_DB = c.CLAVE_UNICA_DB AND l.ID_HERRAMIENTA = ?) "
                       "ORDER BY c.ID_LIGAS"),
        {idHerramienta},
        {{QStringLiteral("CN_ARCHIVODB"), ColumnType::Text, 255},
         {QStringLiteral("CN_CATALOGOINICIAL"), ColumnType::Text, 255},
         {QStringLiteral("CN_DESCRIPCION"), ColumnType::Text, 255},
         {QStringLiteral("CLAVE_UNICA_DB"), ColumnType::Text, 250}},
        [&](const Value* v) {
            // A row some other program wrote without a file names itself by what it has.
            QString line = v[0].toString();
            if (line.isEmpty()) line = v[2].toString();
            if (line.isEmpty()) line = v[3].toString();
            if (!v[1].toString().isEmpty()) line += QStringLiteral(" (%1)").arg(v[1].toString());
            // A newline inside a name would split one link over two lines, so it becomes a space.
            lines += line.replace(u'\n', u' ') + u'\n';
        });
    tx.commit();
    return lines;
}

void clsSrvLigas::marcaHerramientaEnUso(const QString& claveUnica, qint64 idHerramienta)
{
    Transaction tx(m_db);
    // A blank or unknown key gives 2151, and an unknown tool gives 2137; in both cases nothing is
    // written.
    if (claveUnica.isEmpty() || ligaConClave(m_db, claveUnica) == 0) throw ServiceError(2151, {claveUnica});
    const bool herramienta =
        m_db.scalar(QStringLiteral("SELECT count(*) FROM CatHerramientas WHERE ID_HERRAMIENTA = ?"),
                    {idHerramienta}, ColumnType::Integer)
            .toInt64() > 0;
    if (!herramienta) throw ServiceError(2137, {QString::number(idHerramienta)});
    const bool marcada =
        m_db.scalar(
                QStringLiteral(
                    "SELECT count(*) FROM LigasHerramientas WHERE CLAVE_UNICA_DB = ? AND ID_HERRAMIENTA = ?"),
                {claveUnica, idHerramienta}, ColumnType::Integer)
            .toInt64() > 0;
    // A pair that is already marked is left alone, so marking twice has the same result as marking
    // once.
    if (!marcada) {
        try {
            Transaction alta(m_db);
            m_db.execute(QStringLiteral(
                             "INSERT INTO LigasHerramientas (CLAVE_UNICA_DB, ID_HERRAMIENTA) VALUES (?, ?)"),
                         {claveUnica, idHerramienta});
            alta.commit();
        } catch (const ServiceError& error) {
            if (error.messageNumber() != 2004)
                throw; // another workstation recorded it first: the same result
        }
    }
    tx.commit();
}

bool clsSrvLigas::liberaHerramientaEnUso(const QString& claveUnica, qint64 idHerramienta)
{
    Transaction tx(m_db);
    // Returns false when the pair was not marked. The link itself always stays.
    const qint64 removed = m_db.execute(
        QStringLiteral("DELETE FROM LigasHerramientas WHERE CLAVE_UNICA_DB = ? AND ID_HERRAMIENTA = ?"),
        {claveUnica, idHerramienta});
    tx.commit();
    return removed > 0;
}

QString clsSrvLigas::ObtenClaveUnicaDB(const ConnectionInfo& otra)
{
    // The other database's connection lives only for this statement, just long enough for
    // LigaExterna to read its key.
    return LigaExterna::claveUnica(*LigaExterna::abre(otra));
}

qint64 clsSrvLigas::AsignaConexionPropia(const ConnectionInfo& otra, const ConnectionInfo& propia,
                                         const QString& clavePropia, const QString& descripcion)
{
    // The other database stays open until registra returns and is released when this call ends,
    // even when registra throws.
    const std::unique_ptr<Database> remota = LigaExterna::abre(otra);
    return LigaExterna::registra(m_db, *remota, otra, propia, clavePropia, descripcion);
}

bool clsSrvLigas::EliminaLigaExterna(qint64 idLiga, const ConnectionInfo& otra, const QString& clavePropia)
{
    const std::unique_ptr<Database> remota = LigaExterna::abre(otra);
    return LigaExterna::elimina(m_db, *remota, idLiga, clavePropia);
}
