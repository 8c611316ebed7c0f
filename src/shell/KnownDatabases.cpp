/*
 * Stores the known databases as compact JSON strings in numbered settings keys. read parses the
 * keys in order, 1 up to MaxEntries. remember and forget each read the whole list, edit it in
 * memory and rewrite every slot through writeAll, so the stored entries stay packed from key 1.
 */
#include "KnownDatabases.h"

#include "modCfgAplicacion.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Keys are 1-based: number 1 gives "BaseConocida1".
QString keyOf(int number)
{
    return QStringLiteral("BaseConocida%1").arg(number);
}

void writeAll(modCfgAplicacion& settings, const QList<KnownDatabase>& entries)
{
    // Every slot up to MaxEntries is either written or removed. With 3 entries, keys 1 to 3 are
    // written and keys 4 to 10 are removed, which clears stale entries left by a longer list.
    for (int i = 0; i < KnownDatabases::MaxEntries; ++i) {
        if (i < entries.size()) {
            const KnownDatabase& e = entries.at(i);
            QJsonObject o;
            o.insert(QStringLiteral("tipo"), e.kind);
            o.insert(QStringLiteral("origen"), e.dataSource);
            o.insert(QStringLiteral("catalogo"), e.catalog);
            o.insert(QStringLiteral("usuario"), e.user);
            settings.write(0, keyOf(i + 1),
                           QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
        } else {
            settings.remove(0, keyOf(i + 1));
        }
    }
}

} // namespace

bool KnownDatabase::sameDatabase(const KnownDatabase& other) const
{
    // The data source is compared case-sensitively. The catalog counts only for servers, where it
    // is compared without regard to case. For file databases it is ignored.
    return kind == other.kind && dataSource == other.dataSource &&
           (isFile() || catalog.compare(other.catalog, Qt::CaseInsensitive) == 0);
}

QString KnownDatabase::description() const
{
    if (isFile()) return dataSource;
    // Server entries read as user@source/catalog.
    return QStringLiteral("%1@%2/%3").arg(user, dataSource, catalog);
}

namespace KnownDatabases {

QList<KnownDatabase> read(const modCfgAplicacion& settings)
{
    QList<KnownDatabase> entries;
    for (int i = 1; i <= MaxEntries; ++i) {
        const QString text = settings.read(0, keyOf(i), QString());
        // Missing slots are skipped, so gaps in the stored keys do not stop the read.
        if (text.isEmpty()) continue;
        // Text that is not a JSON object yields an empty object. The entry then has an empty data
        // source and is dropped below.
        const QJsonObject o = QJsonDocument::fromJson(text.toUtf8()).object();
        KnownDatabase e;
        // A missing kind defaults to 3, which is a file database.
        e.kind = o.value(QStringLiteral("tipo")).toInt(3);
        e.dataSource = o.value(QStringLiteral("origen")).toString();
        e.catalog = o.value(QStringLiteral("catalogo")).toString();
        e.user = o.value(QStringLiteral("usuario")).toString();
        if (e.dataSource.isEmpty()) continue; // a damaged entry is skipped
        entries.append(e);
    }
    return entries;
}

void remember(modCfgAplicacion& settings, const KnownDatabase& entry)
{
    QList<KnownDatabase> entries = read(settings);
    // Any older entry of the same database is removed before the new one goes first, so it never
    // appears twice.
    entries.removeIf([&](const KnownDatabase& e) { return e.sameDatabase(entry); });
    entries.prepend(entry);
    // Only the oldest entries are dropped. With 10 stored entries and a new database, the 11th
    // entry falls off.
    while (entries.size() > MaxEntries)
        entries.removeLast();
    writeAll(settings, entries);
}

void forget(modCfgAplicacion& settings, const KnownDatabase& entry)
{
    QList<KnownDatabase> entries = read(settings);
    entries.removeIf([&](const KnownDatabase& e) { return e.sameDatabase(entry); });
    writeAll(settings, entries);
}

} // namespace KnownDatabases
