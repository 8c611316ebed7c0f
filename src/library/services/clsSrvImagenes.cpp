#include "clsSrvImagenes.h"

#include "ImagenesFormato.h"
#include "SchemaMigrator.h"
#include "ServiceError.h"
#include "SqliteDatabase.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString ConjuntoImagenes = QStringLiteral("images");
const QString Extension = QStringLiteral("tcimg");

QString porTexto(const QString& expression, Backend backend)
{
    const QString folded = QStringLiteral("tc_fold(%1)").arg(expression);
    return backend == Backend::PostgreSQL ? folded + QStringLiteral(" COLLATE \"C\"") : folded;
}

// A file that opened but does not carry the image set: empty (a file created and never filled, or left
// by a creation that failed) is ours to fill; one with tables of its own belongs to someone else.
bool tieneTablasAjenas(Database& db)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' "
                                    "AND name NOT LIKE 'sqlite_%' AND lower(name) <> 'versionesquema'"),
                     {}, ColumnType::Integer)
               .toInt64() > 0;
}

std::unique_ptr<Database> abreArchivo(const ConnectionInfo& principal, const Database* abierta)
{
    const QString ruta = clsSrvImagenes::RutaBaseImagenes(principal.dataSource);
    if (QFileInfo(ruta).absoluteFilePath() == QFileInfo(principal.dataSource).absoluteFilePath())
        throw ServiceError(2147, {principal.dataSource});

    // An image file of no bytes holds no picture: it becomes the new image database (a crib of no bytes is
    // refused instead, since it would lose the user's documents).
    const QFileInfo archivo(ruta);
    if (archivo.isFile() && archivo.size() == 0) QFile::remove(ruta);
    const bool existia = QFileInfo::exists(ruta);
    std::unique_ptr<Database> db;
    try {
        // The main file's key, from the open main database or (slower) derived again from the password.
        const auto* sqlite = dynamic_cast<const SqliteDatabase*>(abierta);
        const FileKey clave =
            sqlite ? sqlite->fileKey() : FileKey::ofFile(principal.dataSource, principal.password);
        db = SqliteDatabase::openCompanion(ruta, clave, principal.password);
    } catch (const ServiceError& error) {
        // Opening checks the key before it writes anything, so the file is as it was.
        if (existia && (error.messageNumber() == 2001 || error.messageNumber() == 2010))
            throw ServiceError(2145, {ruta}, error.arguments().join(u' '));
        throw;
    }
    if (existia && SchemaMigrator::currentVersion(*db, ConjuntoImagenes) == 0 && tieneTablasAjenas(*db))
        throw ServiceError(2146, {ruta});
    // The pictures are the crib's: the file is its owner's alone.
    QFile::setPermissions(ruta, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return db;
}

const QList<Column>& columnasLista()
{
    static const QList<Column> columns = {{QStringLiteral("ID_Imagen"), ColumnType::Integer, 0},
                                          {QStringLiteral("DESCRIPCION"), ColumnType::Text, 255},
                                          {QStringLiteral("CLASIFICACION"), ColumnType::Integer, 0},
                                          {QStringLiteral("FORMATO"), ColumnType::Text, 10},
                                          {QStringLiteral("ANCHO"), ColumnType::Integer, 0},
                                          {QStringLiteral("ALTO"), ColumnType::Integer, 0}};
    return columns;
}

} // namespace

QString clsSrvImagenes::RutaBaseImagenes(const QString& archivoPrincipal)
{
    // The folder is kept as the caller wrote it; only the last extension of the name changes.
    const QFileInfo main(archivoPrincipal);
    return archivoPrincipal.left(archivoPrincipal.size() - main.fileName().size()) + main.completeBaseName() +
           u'.' + Extension;
}

std::unique_ptr<Database> clsSrvImagenes::AbreBaseImagenes(const ConnectionInfo& principal,
                                                           const Database* abierta)
{
    // A server keeps the images in the crib's own catalog (and schema): a connection of their own.
    std::unique_ptr<Database> db =
        principal.isFile() ? abreArchivo(principal, abierta) : Database::open(principal);
    SchemaMigrator::upgrade(*db, ConjuntoImagenes);
    return db;
}

clsSrvImagenes::clsSrvImagenes(Database& imagenes) : m_db(imagenes) {}

qint64 clsSrvImagenes::AgregaImagen(const QString& archivo, const QString& descripcion, int clasificacion)
{
    const QString texto = descripcion.trimmed();
    if (texto.isEmpty()) throw ServiceError(2131);
    if (clasificacion < 1 || clasificacion > 3) throw ServiceError(2143, {QString::number(clasificacion)});
    QFile file(archivo);
    if (!QFileInfo(archivo).isFile()) throw ServiceError(2140, {archivo});
    if (!file.open(QIODevice::ReadOnly)) throw ServiceError(2141, {archivo, file.errorString()});
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) throw ServiceError(2141, {archivo, file.errorString()});
    if (bytes.isEmpty()) throw ServiceError(2142, {archivo});

    const ImagenesFormato f = ImagenesFormato::describe(bytes, QFileInfo(archivo).suffix());
    const auto size = [](int v) { return v > 0 ? Value(v) : Value(); };
    Transaction tx(m_db);
    const qint64 id = m_db.insert(
        QStringLiteral("INSERT INTO CatImagenes (DESCRIPCION, CLASIFICACION, IMAGEN, FORMATO, ANCHO, ALTO) "
                       "VALUES (?, ?, ?, ?, ?, ?)"),
        {texto, clasificacion, bytes, f.formato.isEmpty() ? Value() : Value(f.formato), size(f.ancho),
         size(f.alto)},
        QStringLiteral("ID_IMAGEN"));
    tx.commit();
    return id;
}

QByteArray clsSrvImagenes::ObtenImagen(qint64 idImagen)
{
    Transaction tx(m_db, TransactionMode::Read);
    const Value picture = m_db.scalar(QStringLiteral("SELECT IMAGEN FROM CatImagenes WHERE ID_IMAGEN = ?"),
                                      {idImagen}, ColumnType::Bytes);
    tx.commit();
    return picture.toBytes();
}

RecordSet clsSrvImagenes::ObtenImagenes()
{
    Transaction tx(m_db, TransactionMode::Read);
    RecordSet result = m_db.query(
        QStringLiteral("SELECT ID_IMAGEN, DESCRIPCION, CLASIFICACION, FORMATO, ANCHO, ALTO FROM CatImagenes "
                       "ORDER BY %1, ID_IMAGEN")
            .arg(porTexto(QStringLiteral("DESCRIPCION"), m_db.backend())),
        {}, columnasLista());
    tx.commit();
    return result;
}

RecordSet clsSrvImagenes::ObtenImagenesReporte()
{
    QList<Column> columns = columnasLista();
    columns.append({QStringLiteral("IMAGEN"), ColumnType::Bytes, 0});
    Transaction tx(m_db, TransactionMode::Read);
    RecordSet result = m_db.query(
        QStringLiteral(
            "SELECT ID_IMAGEN, DESCRIPCION, CLASIFICACION, FORMATO, ANCHO, ALTO, IMAGEN FROM CatImagenes "
            "ORDER BY %1, ID_IMAGEN")
            .arg(porTexto(QStringLiteral("DESCRIPCION"), m_db.backend())),
        {}, columns);
    tx.commit();
    return result;
}

bool clsSrvImagenes::EliminaImagen(qint64 idImagen)
{
    Transaction tx(m_db);
    const qint64 removed =
        m_db.execute(QStringLiteral("DELETE FROM CatImagenes WHERE ID_IMAGEN = ?"), {idImagen});
    tx.commit();
    return removed > 0;
}
