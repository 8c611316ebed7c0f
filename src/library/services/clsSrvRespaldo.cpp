/*
 * Writes a backup of the connected database into a folder and finds the latest one. A file
 * database is copied with SqliteDatabase::backupTo, reopened with its password and checked; a
 * server database is dumped in custom format by the located PostgreSQL dump program and its header
 * checked. Respalda first reserves a fresh timestamped name by creating the file exclusively, then
 * fills it, and removes the copy and its side files on any failure. UltimoRespaldo picks the
 * newest file of the same naming; m_reloj supplies the stamp.
 */
#include "clsSrvRespaldo.h"

#include "ProgramaPostgres.h"
#include "ServiceError.h"
#include "SqliteDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Names tried within one second stamp before giving up.
constexpr int MaxCandidatos = 1000;

// A name made only of letters, digits, '-' and '_': a setting or a file name never picks the folder.
QString nombreSeguro(const QString& text)
{
    static const QRegularExpression other(QStringLiteral("[^A-Za-z0-9_-]"));
    QString safe = text;
    // Each other character becomes '_': "mi base" gives "mi_base"; an empty result becomes
    // "respaldo".
    safe.replace(other, QStringLiteral("_"));
    return safe.isEmpty() ? QStringLiteral("respaldo") : safe;
}

void eliminaCopia(const QString& path)
{
    // Removes the copy and the SQLite side files; a missing file is simply not removed.
    for (const QString& suffix :
         {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(path + suffix);
}

// The stem and the extension of a crib's backups: base_date_time[_n].extension.
std::pair<QString, QString> nombreDeRespaldo(const ConnectionInfo& conexion)
{
    QString base, extension;
    // A file keeps its name up to the last dot and its extension ("taller.sqlite" gives taller and
    // sqlite, no extension gives db); a server uses the catalog, plus "_schema" when set, with
    // dump.
    if (conexion.isFile()) {
        const QFileInfo original(conexion.dataSource);
        base = original.completeBaseName();
        extension = original.suffix().isEmpty() ? QStringLiteral("db") : original.suffix();
    } else {
        base = conexion.schema.isEmpty() ? conexion.catalog : conexion.catalog + u'_' + conexion.schema;
        extension = QStringLiteral("dump");
    }
    return {nombreSeguro(base), nombreSeguro(extension)};
}

} // namespace

QString clsSrvRespaldo::UltimoRespaldo(const QString& carpeta, const ConnectionInfo& conexion)
{
    const auto [base, extension] = nombreDeRespaldo(conexion);
    // Escaped so dots or other characters in the stem or extension match only themselves.
    const QRegularExpression name(
        QStringLiteral("^%1_(\\d{8}_\\d{6})(?:_(\\d+))?\\.%2$")
            .arg(QRegularExpression::escape(base), QRegularExpression::escape(extension)));
    QString last, lastStamp;
    int lastNumber = 0;
    for (const QString& file : QDir(carpeta).entryList(QDir::Files)) {
        const auto m = name.match(file);
        if (!m.hasMatch()) continue;
        // No suffix counts as 1, as in reservaArchivo.
        const int number = m.captured(2).isEmpty() ? 1 : m.captured(2).toInt();
        // Fixed-width digit stamps compare as strings in time order; for an equal stamp the higher
        // suffix wins, so _2 beats no suffix. Empty when nothing matches.
        if (m.captured(1) > lastStamp || (m.captured(1) == lastStamp && number > lastNumber)) {
            last = QDir(carpeta).absoluteFilePath(file);
            lastStamp = m.captured(1);
            lastNumber = number;
        }
    }
    return last;
}

clsSrvRespaldo::clsSrvRespaldo(Database& db, ConnectionInfo conexion, QString carpetaRespaldos)
    : m_db(db), m_conexion(std::move(conexion)), m_carpeta(std::move(carpetaRespaldos)),
      m_reloj([] { return QDateTime::currentDateTime(); })
{
}

QString clsSrvRespaldo::Respalda()
{
    // Creates the folder with its parents; an empty setting or a failed creation throws 2185.
    if (m_carpeta.isEmpty() || !QDir().mkpath(m_carpeta)) throw ServiceError(2185, {m_carpeta});

    const auto [base, extension] = nombreDeRespaldo(m_conexion);
    const QString destino = reservaArchivo(base, extension);
    try {
        if (m_conexion.isFile())
            respaldaArchivo(destino);
        else
            respaldaServidor(destino);
    } catch (...) {
        // Also removes the empty file reserved above.
        eliminaCopia(destino);
        throw;
    }
    return destino;
}

// Creates the first free name of base_date_time[_n].extension; never opens an existing file.
QString clsSrvRespaldo::reservaArchivo(const QString& base, const QString& extension)
{
    // Stamped to the second; backups in the same second take _2, _3 and so on.
    const QString stem = base + u'_' + m_reloj().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    const QDir folder(m_carpeta);
    QString lastError;
    for (int n = 1; n <= MaxCandidatos; ++n) {
        const QString name = (n == 1 ? stem : stem + u'_' + QString::number(n)) + u'.' + extension;
        const QString path = folder.absoluteFilePath(name);
        QFile file(path);
        // The owner's alone, as the crib it copies: it holds the users' password hashes.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return path;
        lastError = file.errorString();
        // Failure with no file at the path is not a name clash, so it stops at once; an existing
        // file moves on to the next number.
        if (!QFileInfo::exists(path)) throw ServiceError(2186, {path, lastError});
    }
    throw ServiceError(2186, {folder.absoluteFilePath(stem), lastError});
}

void clsSrvRespaldo::respaldaArchivo(const QString& destino)
{
    auto* sqlite = dynamic_cast<SqliteDatabase*>(&m_db);
    // A file connection must be a SqliteDatabase, else 2192.
    if (!sqlite) throw ServiceError(2192);
    try {
        sqlite->backupTo(destino, m_conexion.password);
    } catch (const ServiceError& e) {
        throw ServiceError(2187, {destino, e.arguments().value(1)});
    }
    // The copy must open with the database's password and read back whole.
    try {
        auto copy = SqliteDatabase::open(destino, m_conexion.password);
        const QString check =
            copy->scalar(QStringLiteral("PRAGMA quick_check"), {}, ColumnType::Text).toString();
        if (check != u"ok") throw ServiceError(2188, {destino});
    } catch (const ServiceError& e) {
        // The check's own 2188 passes through; any failure opening or reading the copy becomes
        // 2188 with its arguments as the detail.
        if (e.messageNumber() == 2188) throw;
        throw ServiceError(2188, {destino}, e.arguments().join(u' '));
    }
}

void clsSrvRespaldo::respaldaServidor(const QString& destino)
{
    const QString programa = ProgramaPostgres::encuentra(m_programaDump);
    if (programa.isEmpty()) throw ServiceError(2189);

    QStringList arguments = {QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
                             QStringLiteral("--file=") + destino};
    arguments << ProgramaPostgres::argumentosConexion(m_conexion);
    if (!m_conexion.schema.isEmpty()) {
        // Quoted, so the schema is taken as a name and not as a pattern.
        arguments << QStringLiteral("--schema=\"%1\"")
                         .arg(m_conexion.schema.toLower().replace(u'"', QStringLiteral("\"\"")));
    }
    const ProgramaPostgres::Salida salida = ProgramaPostgres::ejecuta(programa, arguments, m_conexion);
    // "-" when the program did not finish.
    const QString codigo = salida.termino ? QString::number(salida.codigo) : QStringLiteral("-");
    if (!salida.termino || salida.codigo != 0) throw ServiceError(2190, {codigo, salida.errores});

    QFile dump(destino);
    // A custom-format dump starts with "PGDMP"; an unreadable or different file counts as a failed
    // dump.
    if (!dump.open(QIODevice::ReadOnly) || dump.read(5) != "PGDMP")
        throw ServiceError(2190, {codigo, salida.errores});
}
