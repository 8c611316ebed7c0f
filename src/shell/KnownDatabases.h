#pragma once
// KnownDatabases: the databases this workstation has opened, most recent first, for the chooser.
//
// Kept in the application form of the settings store, one value per entry ("BaseConocida1" …), each a
// small JSON object with the kind, the data source, the catalog and the user. Never a password: the
// password is asked each time. At most MaxEntries are kept; an entry is the same database as another
// when kind, data source (a file path compared as given) and catalog agree.

#include <QList>
#include <QString>

class modCfgAplicacion;

struct KnownDatabase
{
    int kind = 3; // 3 file database; any other value a server
    QString dataSource;
    QString catalog;
    QString user;

    bool isFile() const { return kind == 3; }
    bool sameDatabase(const KnownDatabase& other) const;
    // What the list shows: the file path, or user@host/catalog.
    QString description() const;
};

namespace KnownDatabases {

constexpr int MaxEntries = 10;

QList<KnownDatabase> read(const modCfgAplicacion& settings);
// Puts `entry` first (dropping an older entry of the same database) and trims the list.
void remember(modCfgAplicacion& settings, const KnownDatabase& entry);
// Drops the entry of that database.
void forget(modCfgAplicacion& settings, const KnownDatabase& entry);

} // namespace KnownDatabases
