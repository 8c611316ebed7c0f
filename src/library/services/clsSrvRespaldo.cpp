#include "clsSrvRespaldo.h"

#include "ProgramaPostgres.h"
#include "ServiceError.h"
#include "SqliteDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

constexpr int MaxCandidatos = 1000;

// A name made only of letters, digits, '-' and '_': a setting or a file name never picks the folder.
QString nombreSeguro(const QString& text)
{
    static const QRegularExpression other(QStringLiteral("[^A-Za-z0-9_-]"));
    QString safe = text;
    safe.replace(other, QStringLiteral("_"));
    return safe.isEmpty() ? QStringLiteral("respaldo") : safe;
}

void eliminaCopia(const QString& path)
{
    for (const QString& suffix :
         {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(path + suffix);
}

} // namespace

clsSrvRespaldo::clsSrvRespaldo(Database& db, ConnectionInfo conexion, QString carpetaRespaldos)
    : m_db(db), m_conexion(std::move(conexion)), m_carpeta(std::move(carpetaRespaldos)),
      m_reloj([] { return QDateTime::currentDateTime(); })
{
}

QString clsSrvRespaldo::Respalda()
{
    if (m_carpeta.isEmpty() || !QDir().mkpath(m_carpeta)) throw ServiceError(2185, {m_carpeta});

    QString base, extension;
    if (m_conexion.isFile()) {
        const QFileInfo original(m_conexion.dataSource);
        base = original.completeBaseName();
        extension = original.suffix().isEmpty() ? QStringLiteral("db") : original.suffix();
    } else {
        base =
            m_conexion.schema.isEmpty() ? m_conexion.catalog : m_conexion.catalog + u'_' + m_conexion.schema;
        extension = QStringLiteral("dump");
    }
    const QString destino = reservaArchivo(nombreSeguro(base), nombreSeguro(extension));
    try {
        if (m_conexion.isFile())
            respaldaArchivo(destino);
        else
            respaldaServidor(destino);
    } catch (...) {
        eliminaCopia(destino);
        throw;
    }
    return destino;
}

// Creates the first free name of base_date_time[_n].extension; never opens an existing file.
QString clsSrvRespaldo::reservaArchivo(const QString& base, const QString& extension)
{
    const QString stem = base + u'_' + m_reloj().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    const QDir folder(m_carpeta);
    QString lastError;
    for (int n = 1; n <= MaxCandidatos; ++n) {
        const QString name = (n == 1 ? stem : stem + u'_' + QString::number(n)) + u'.' + extension;
        const QString path = folder.absoluteFilePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return path;
        lastError = file.errorString();
        if (!QFileInfo::exists(path)) throw ServiceError(2186, {path, lastError});
    }
    throw ServiceError(2186, {folder.absoluteFilePath(stem), lastError});
}

void clsSrvRespaldo::respaldaArchivo(const QString& destino)
{
    auto* sqlite = dynamic_cast<SqliteDatabase*>(&m_db);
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
    const QString codigo = salida.termino ? QString::number(salida.codigo) : QStringLiteral("-");
    if (!salida.termino || salida.codigo != 0) throw ServiceError(2190, {codigo, salida.errores});

    QFile dump(destino);
    if (!dump.open(QIODevice::ReadOnly) || dump.read(5) != "PGDMP")
        throw ServiceError(2190, {codigo, salida.errores});
}
