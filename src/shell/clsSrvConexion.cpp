#include "clsSrvConexion.h"

#include "NormalizacionTextos.h"
#include "SchemaMigrator.h"
#include "ServiceError.h"

#include "PrivateFiles.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

void clsSrvConexion::Abre(const ConnectionInfo& info)
{
    m_db.reset();
    Adopta(Database::open(info));
}

void clsSrvConexion::Adopta(std::unique_ptr<Database> db)
{
    m_db.reset();
    if (!db) throw ServiceError(2000, {QStringLiteral("clsSrvConexion: no database")});
    SchemaMigrator::upgrade(*db, QStringLiteral("main"));
    try {
        // Keys and names stored before they were normalised; what collides is listed for the administrator.
        NormalizacionTextos::Aplica(*db);
    } catch (const ServiceError&) {
        // Not recorded as done: it runs again at the next opening. The crib is usable meanwhile.
    }
    m_db = std::move(db);
}

Database& clsSrvConexion::Conexion() const
{
    if (!m_db) throw ServiceError(2000, {QStringLiteral("clsSrvConexion: no open database")});
    return *m_db;
}

void clsSrvConexion::DefineBitacora(const QString& path, const QString& user)
{
    m_logPath = path;
    m_logUser = user;
}

void clsSrvConexion::ActivaBitacora(bool on)
{
    m_logOn = on && !m_logPath.isEmpty();
}

void clsSrvConexion::anota(const QString& event) noexcept
{
    try {
        if (!m_logOn) return;
        QFile log(m_logPath);
        if (!PrivateFiles::openAppend(log)) return;
        QString line = QDateTime::currentDateTime().toString(Qt::ISODate) + u'\t' + m_logUser + u'\t' +
                       (m_db ? m_db->description() : QString()) + u'\t' + event;
        line.replace(u'\n', u' ');
        log.write((line + u'\n').toUtf8());
    } catch (...) {
    }
}
