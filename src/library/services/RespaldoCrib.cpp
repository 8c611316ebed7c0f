/*
 * Backs up a whole crib and restores such backups into new places. Respalda lets clsSrvRespaldo
 * copy the crib, then for a file crib copies its image database beside that copy and removes both
 * if that step fails. RestauraArchivo refuses the open database or an existing target, opens the
 * backup (and its image backup, when there is one) to prove it is ours, reserves the new names and
 * copies through SQLite's backup with a quick_check. RestauraServidor checks the dump's header,
 * the target's emptiness and that pg_restore can be found before running it. The two helpers fold
 * any failure into ServiceError 2860 or 2867.
 */
#include "RespaldoCrib.h"

#include "ProgramaPostgres.h"
#include "ServiceError.h"
#include "SqliteDatabase.h"
#include "clsSrvImagenes.h"
#include "clsSrvRespaldo.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Removes the file and SQLite's side files, so a partial copy leaves nothing behind; QFile::remove
// just returns false for any that do not exist.
void eliminaArchivo(const QString& path)
{
    for (const QString& suffix :
         {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(path + suffix);
}

// The absolute paths catch the same name written two ways, and the canonical paths catch links;
// canonicalFilePath is empty for a missing file, so two missing files never match through that
// second test.
bool mismoArchivo(const QString& a, const QString& b)
{
    const QFileInfo fa(a), fb(b);
    const QString ca = fa.canonicalFilePath(), cb = fb.canonicalFilePath();
    return fa.absoluteFilePath() == fb.absoluteFilePath() || (!ca.isEmpty() && ca == cb);
}

// A file of ours opened with `clave`: it reads, and it has the schema's version table.
std::unique_ptr<SqliteDatabase> abreRespaldo(const QString& respaldo, const QString& clave)
{
    if (!QFileInfo(respaldo).isFile()) throw ServiceError(2860, {respaldo});
    try {
        auto copia = SqliteDatabase::open(respaldo, clave);
        const qint64 tablas = copia
                                  ->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master "
                                                          "WHERE type = 'table' AND name = 'VersionEsquema'"),
                                           {}, ColumnType::Integer)
                                  .toInt64();
        // The version table must appear exactly once; any other count means the file is not one of
        // ours.
        if (tablas != 1) throw ServiceError(2860, {respaldo});
        return copia;
    } catch (const ServiceError& e) {
        // Its own 2860 passes through unchanged; any other ServiceError, such as a wrong password,
        // becomes 2860 with the original arguments joined as the detail.
        if (e.messageNumber() == 2860) throw;
        throw ServiceError(2860, {respaldo}, e.arguments().join(u' '));
    }
}

void copiaRespaldo(SqliteDatabase& origen, const QString& destino, const QString& clave)
{
    try {
        origen.backupTo(destino, clave);
        auto copia = SqliteDatabase::open(destino, clave);
        // quick_check answers "ok" only when it finds no problem; any other answer fails the copy.
        if (copia->scalar(QStringLiteral("PRAGMA quick_check"), {}, ColumnType::Text).toString() != u"ok")
            throw ServiceError(2867, {destino, QStringLiteral("quick_check")});
    } catch (const ServiceError& e) {
        // Any other failure, from backupTo or from reopening the copy, becomes 2867 carrying the
        // original error's second argument.
        if (e.messageNumber() == 2867) throw;
        throw ServiceError(2867, {destino, e.arguments().value(1)});
    }
}

} // namespace

// The clock defaults to the current time; DefineReloj replaces it before Respalda hands it on to
// clsSrvRespaldo.
RespaldoCrib::RespaldoCrib(Database& db, Database* imagenes, ConnectionInfo conexion,
                           QString carpetaRespaldos)
    : m_db(db), m_imagenes(imagenes), m_conexion(std::move(conexion)), m_carpeta(std::move(carpetaRespaldos)),
      m_reloj([] { return QDateTime::currentDateTime(); })
{
}

QString RespaldoCrib::Respalda()
{
    clsSrvRespaldo respaldo(m_db, m_conexion, m_carpeta);
    respaldo.DefineProgramaDump(m_programaDump);
    respaldo.DefineReloj(m_reloj);
    const QString copia = respaldo.Respalda();
    // A connection that is not a file has nothing more to copy, so the dump's path is returned as
    // it is.
    if (!m_conexion.isFile()) return copia;

    const QString imagenesOrigen = clsSrvImagenes::RutaBaseImagenes(m_conexion.dataSource);
    std::unique_ptr<SqliteDatabase> abierta;
    // The image database given is used only when it is SQLite; otherwise the image file is opened
    // if it exists, with the main database's file key when the main one is SQLite and a default
    // FileKey otherwise.
    auto* imagenes = dynamic_cast<SqliteDatabase*>(m_imagenes);
    if (!imagenes && QFileInfo(imagenesOrigen).isFile()) {
        const auto* principal = dynamic_cast<const SqliteDatabase*>(&m_db);
        abierta = SqliteDatabase::openCompanion(imagenesOrigen, principal ? principal->fileKey() : FileKey(),
                                                m_conexion.password, true);
        imagenes = abierta.get();
    }
    if (!imagenes) return copia; // a crib without pictures yet
    const QString destino = clsSrvImagenes::RutaBaseImagenes(copia);
    try {
        // NewOnly makes the open fail if the name already exists, so nothing is overwritten; the
        // file is readable and writable by its owner only.
        QFile reserva(destino);
        if (!reserva.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            throw ServiceError(2186, {destino, reserva.errorString()});
        reserva.close();
        copiaRespaldo(*imagenes, destino, m_conexion.password);
    } catch (...) {
        // On any failure both the image copy and the crib's copy are removed, so no half backup is
        // left, and the error is rethrown.
        eliminaArchivo(destino);
        eliminaArchivo(copia);
        throw;
    }
    return copia;
}

void RespaldoCrib::RestauraArchivo(const QString& respaldo, const QString& clave, const QString& destino,
                                   const ConnectionInfo& abierta)
{
    const QString imagenesDestino = clsSrvImagenes::RutaBaseImagenes(destino);
    // Both the file and its image database are compared, since restoring onto either would write
    // over data in use.
    if (abierta.isFile() &&
        (mismoArchivo(destino, abierta.dataSource) ||
         mismoArchivo(imagenesDestino, clsSrvImagenes::RutaBaseImagenes(abierta.dataSource))))
        throw ServiceError(2862);
    // Either name already existing stops the restore before the backup is even opened.
    for (const QString& ruta : {destino, imagenesDestino}) {
        if (QFileInfo::exists(ruta)) throw ServiceError(2861, {ruta});
    }
    // Opening the backups first means a wrong password or a foreign file is refused before any
    // file is made.
    auto origen = abreRespaldo(respaldo, clave);
    const QString imagenesRespaldo = clsSrvImagenes::RutaBaseImagenes(respaldo);
    std::unique_ptr<SqliteDatabase> imagenes;
    if (QFileInfo(imagenesRespaldo).isFile()) imagenes = abreRespaldo(imagenesRespaldo, clave);

    // Reserve both names first, so two restores cannot pick the same file.
    QStringList hechos;
    try {
        for (const QString& ruta : {destino, imagenesDestino}) {
            // With no image backup, only the crib's own name is reserved.
            if (ruta == imagenesDestino && !imagenes) break;
            QFile reserva(ruta);
            if (!reserva.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner))
                throw ServiceError(2861, {ruta});
            // Only names this call created are recorded, so the cleanup never removes a file that
            // was already there.
            hechos << ruta;
        }
        copiaRespaldo(*origen, destino, clave);
        if (imagenes) copiaRespaldo(*imagenes, imagenesDestino, clave);
    } catch (...) {
        for (const QString& ruta : std::as_const(hechos))
            eliminaArchivo(ruta);
        throw;
    }
}

void RespaldoCrib::RestauraServidor(const QString& respaldo, const ConnectionInfo& destino,
                                    const ConnectionInfo& abierta, const QString& programa)
{
    QFile dump(respaldo);
    // Only a custom-format dump, whose first five bytes are "PGDMP", is accepted.
    if (!dump.open(QIODevice::ReadOnly) || dump.read(5) != "PGDMP") throw ServiceError(2860, {respaldo});
    dump.close();
    if (!abierta.isFile() && destino.dataSource.trimmed() == abierta.dataSource.trimmed() &&
        destino.catalog == abierta.catalog)
        throw ServiceError(2862);
    const QString ejecutable = ProgramaPostgres::encuentra(programa);
    if (ejecutable.isEmpty()) throw ServiceError(2864);
    {
        auto db = Database::open(destino);
        const qint64 tablas =
            db->scalar(QStringLiteral("SELECT count(*) FROM information_schema.tables "
                                      "WHERE table_schema NOT IN ('pg_catalog', 'information_schema')"),
                       {}, ColumnType::Integer)
                .toInt64();
        // Any table outside the system schemas means the target is not empty.
        if (tablas != 0) throw ServiceError(2863, {destino.catalog});
    }

    // The database is named through a quoted keyword, so no name can become other connection options.
    QString nombre = destino.catalog;
    // Backslashes are doubled before quotes are escaped, so the escapes added for quotes are not
    // doubled again; O'Brien becomes O\'Brien inside the quotes.
    nombre.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    QStringList arguments = {
        QStringLiteral("--no-owner"),      QStringLiteral("--no-privileges"),
        QStringLiteral("--exit-on-error"), QStringLiteral("--single-transaction"),
        QStringLiteral("--no-password"),   QStringLiteral("--dbname=dbname='%1'").arg(nombre)};
    arguments << ProgramaPostgres::argumentosConexion(destino) << respaldo;
    const ProgramaPostgres::Salida salida = ProgramaPostgres::ejecuta(ejecutable, arguments, destino);
    // A run that did not finish reports "-" as its exit code; an unfinished run or any nonzero
    // code throws 2865 with the errors pg_restore reported.
    if (!salida.termino || salida.codigo != 0)
        throw ServiceError(
            2865, {salida.termino ? QString::number(salida.codigo) : QStringLiteral("-"), salida.errores});
}
