/*
 * Three schema steps and a key maker that are safe to repeat. Each step reads first and writes
 * only what is missing. The link key and the location flag are kept through the configuration
 * object, which is refreshed before each read. The links table is looked up by name before it is
 * created.
 */
#include "SchemaUpkeep.h"

#include <QUuid>

namespace SchemaUpkeep {

QString NuevaClaveUnica()
{
    // Keeps the braces and upper-cases the hex digits, so every key has the same form and length.
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

QString AseguraClaveDeLiga(clsSrvConfiguracion& config, const std::function<QString()>& newKey)
{
    const QString clave = QStringLiteral("ClaveDeLigaExterna");
    config.Refresca();
    QString key = config.Lee(SeccionConfig::QzInterface, clave);
    // Another workstation starting on the same new database may create it at the same moment: the first
    // one's key is kept and both use it.
    if (key.isEmpty()) key = config.EscribeSiFalta(SeccionConfig::QzInterface, clave, newKey());
    return key;
}

bool AseguraConexionesExternas(clsSrvConfiguracion& config)
{
    if (config.ExisteTabla(QStringLiteral("ConexionesExternas"))) return false;
    config.EjecutaSentencia(clsSrvConfiguracion::SentenciaSistema::CreaConexionesExternas);
    return true;
}

bool AgregaCampoLocalizacion(clsSrvConfiguracion& config, Database& db)
{
    const QString flag = QStringLiteral("CreaCampoAddCatHerr");
    config.Refresca();
    // With the default "0", a database that has never stored the flag reads as not done.
    if (Value(config.Lee(SeccionConfig::General, flag, QStringLiteral("0"))).toBool()) return false;
    bool altered = false;
    if (!db.columnExists(QStringLiteral("CatHerramientas"), QStringLiteral("LOCALIZACION"))) {
        config.EjecutaSentencia(clsSrvConfiguracion::SentenciaSistema::AgregaLocalizacion);
        altered = true;
    }
    // The flag is written even when the column was already there, so later connects stop at the
    // flag read and never query the table's columns again.
    config.Escribe(SeccionConfig::General, flag, QStringLiteral("-1"));
    return altered;
}

} // namespace SchemaUpkeep
