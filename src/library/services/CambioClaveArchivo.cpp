#include "CambioClaveArchivo.h"

#include "ServiceError.h"
#include "SqliteDatabase.h"
#include "clsSrvImagenes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <vector>

namespace {

constexpr QFileDevice::Permissions SoloDueno = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// What a copy must show to count as the same database: its objects and its recorded schema versions.
QString huella(SqliteDatabase& db)
{
    QStringList partes;
    db.forEach(QStringLiteral("SELECT type || ' ' || name FROM sqlite_master ORDER BY type, name"), {},
               {{QStringLiteral("OBJETO"), ColumnType::Text, 0}},
               [&](const Value* v) { partes << v[0].toString(); });
    if (db.tableExists(QStringLiteral("VersionEsquema")))
        partes << db.scalar(QStringLiteral("SELECT count(*) FROM VersionEsquema"), {}, ColumnType::Text)
                      .toString();
    return partes.join(u'\n');
}

void eliminaConJournal(const QString& ruta)
{
    for (const QString& sufijo :
         {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(ruta + sufijo);
}

struct Archivo
{
    QString original;
    QString copia;     // the new-key export beside the original
    QString principal; // for the pictures: the crib whose key theirs comes from; empty for the crib
};

// Exports `a.original` keyed with `nueva` into `a.copia` and checks the copy by reopening it. The pictures'
// copy is keyed with the new password itself; their next open re-keys them from the crib's derived key.
void exportaYRevisa(const Archivo& a, const QString& actual, const QString& nueva)
{
    eliminaConJournal(a.copia);
    QString esperada;
    {
        // Opened as the program opens a crib: the attached copy is created through this connection.
        if (!QFileInfo(a.original).isFile())
            throw ServiceError(2005, {a.original, QStringLiteral("no existe")});
        auto origen =
            a.principal.isEmpty()
                ? SqliteDatabase::open(a.original, actual)
                : SqliteDatabase::openCompanion(a.original, FileKey::ofFile(a.principal, actual), actual);
        esperada = huella(*origen);
        // Everything in the write-ahead log goes into the file, so nothing is left behind in it.
        origen->executeRaw(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        origen->exportTo(a.copia, nueva);
    }
    try {
        auto copia = SqliteDatabase::open(a.copia, nueva, true);
        const QString revision =
            copia->scalar(QStringLiteral("PRAGMA quick_check"), {}, ColumnType::Text).toString();
        if (revision != u"ok" || huella(*copia) != esperada) throw ServiceError(2962, {a.original}, revision);
    } catch (const ServiceError& e) {
        eliminaConJournal(a.copia);
        if (e.messageNumber() == 2962) throw;
        throw ServiceError(2962, {a.original}, e.arguments().join(u' '));
    }
    QFile::setPermissions(a.copia, SoloDueno);
}

} // namespace

namespace CambioClaveArchivo {

void revisaClave(const QString& clave)
{
    if (clave.size() < LargoMinimo) throw ServiceError(2960, {QString::number(LargoMinimo)});
}

QString cambia(const QString& ruta, const QString& actual, const QString& nueva,
               const QString& carpetaRespaldos)
{
    revisaClave(nueva);
    std::vector<Archivo> archivos{{ruta, ruta + QStringLiteral(".nueva-clave"), QString()}};
    const QString imagenes = clsSrvImagenes::RutaBaseImagenes(ruta);
    if (QFileInfo(imagenes).isFile())
        archivos.push_back({imagenes, imagenes + QStringLiteral(".nueva-clave"), ruta});

    // 1. New-key copies, each checked; the originals are untouched so far.
    try {
        for (const Archivo& a : archivos)
            exportaYRevisa(a, actual, nueva);
    } catch (...) {
        for (const Archivo& a : archivos)
            eliminaConJournal(a.copia);
        throw;
    }

    // 2. The backup, from the checked copies: already encrypted with the new key.
    if (!QDir().mkpath(carpetaRespaldos)) {
        for (const Archivo& a : archivos)
            eliminaConJournal(a.copia);
        throw ServiceError(2185, {carpetaRespaldos});
    }
    const QString sello = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    const QFileInfo info(ruta);
    QString respaldo =
        QDir(carpetaRespaldos).filePath(info.completeBaseName() + u'_' + sello + u'.' + info.suffix());
    for (int n = 2; QFileInfo::exists(respaldo); ++n)
        respaldo = QDir(carpetaRespaldos)
                       .filePath(QStringLiteral("%1_%2_%3.%4")
                                     .arg(info.completeBaseName(), sello)
                                     .arg(n)
                                     .arg(info.suffix()));
    const QStringList destinos{respaldo, clsSrvImagenes::RutaBaseImagenes(respaldo)};
    for (size_t i = 0; i < archivos.size(); ++i) {
        if (!QFile::copy(archivos[i].copia, destinos[int(i)])) {
            for (const Archivo& a : archivos)
                eliminaConJournal(a.copia);
            for (const QString& d : destinos)
                QFile::remove(d);
            throw ServiceError(2186, {destinos[int(i)]});
        }
        QFile::setPermissions(destinos[int(i)], SoloDueno);
    }

    // 3. Each copy takes its original's place. rename() replaces the file in one step.
    for (const Archivo& a : archivos) {
        QFile::remove(a.original + QStringLiteral("-wal"));
        QFile::remove(a.original + QStringLiteral("-shm"));
        if (std::rename(QFile::encodeName(a.copia).constData(), QFile::encodeName(a.original).constData()) !=
            0)
            throw ServiceError(2963, {a.original, respaldo});
    }
    return respaldo;
}

} // namespace CambioClaveArchivo
