/*
 * Loads units and, when asked, classifications into id-to-name hashes. name() looks up an id and,
 * on a miss, rereads both catalogues once in the object's lifetime.
 */
#include "HerramientasNombres.h"

HerramientasNombres::HerramientasNombres(Database& db, bool clasificaciones)
    : m_db(db), m_withClasificaciones(clasificaciones)
{
    read();
}

void HerramientasNombres::read()
{
    const QList<Column> columns = {{QStringLiteral("ID"), ColumnType::Integer, 0},
                                   {QStringLiteral("DESCRIPCION"), ColumnType::Text, 100}};
    m_db.forEach(QStringLiteral("SELECT ID_UNIDADES, DESCRIPCION FROM CatUnidades"), {}, columns,
                 [&](const Value* v) { m_unidades.insert(v[0].toInt64(), v[1]); });
    if (!m_withClasificaciones) return;
    m_db.forEach(QStringLiteral("SELECT ID_CLASIFICACIONES, DESCRIPCION FROM CatClasificaciones"), {},
                 columns, [&](const Value* v) { m_clasificaciones.insert(v[0].toInt64(), v[1]); });
}

Value HerramientasNombres::name(const QHash<qint64, Value>& names, const Value& id)
{
    if (id.isNull()) return Value();
    auto found = names.constFind(id.toInt64());
    if (found != names.constEnd()) return *found;
    // After the one allowed reread, later misses return NULL without querying.
    if (!m_readAgain) return Value();
    m_readAgain = false;
    read();
    // `names` refers to the member hash itself, so this lookup sees what read() just loaded.
    found = names.constFind(id.toInt64());
    return found != names.constEnd() ? *found : Value();
}
