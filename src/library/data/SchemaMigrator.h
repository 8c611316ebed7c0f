#pragma once
// SchemaMigrator: creates and upgrades a database's schema by numbered migrations.
//
// A migration set ("main" for the crib's database, "images" for the image database) is a list of SQL
// scripts in the resources (":/schema/<set>/NNN_name.sql"), applied in order, each in one transaction,
// and recorded in VersionEsquema (CONJUNTO, VERSION); every script not yet recorded is applied, even one
// numbered below the newest recorded. Scripts are written once for both back ends:
// tokens ({ID}, {KEY}, {INT}, {BOOL}, {MONEY}, {DATE}, {TEXT}, {BLOB}) become each dialect's types, and a
// line "--@sqlite" or "--@postgresql" keeps the next statement to that back end. A database whose
// recorded version is newer than the program's is refused (message 2006) and left untouched, and so is a
// database of another program: one with tables but no VersionEsquema (message 2957). Workstations
// starting together on one new database take turns under the schema upkeep lock, and each script is
// applied once. A database that takes no saves (Database::writesRefused) is only checked: used when up to
// date, refused with message 2981 when it needs a migration.

#include "Database.h"

#include <QSet>
#include <QStringList>

class SchemaMigrator
{
public:
    struct Script
    {
        int version = 0;
        QString name;
        QString text;
    };

    // Applies every migration of `set` not yet recorded; returns how many were applied.
    static int upgrade(Database& db, const QString& set);
    // The version recorded for `set` (0 for a new database).
    static int currentVersion(Database& db, const QString& set);
    // The newest version the program knows for `set`.
    static int latestVersion(const QString& set);

    // The scripts of a set, in version order, from the resources.
    static QList<Script> scripts(const QString& set);
    // The statements of a script for one back end: tokens replaced, dialect lines honoured, comments dropped.
    static QStringList statements(const QString& script, Backend backend);
    // A type token's text on one back end ("{MONEY}" -> "BIGINT" on PostgreSQL); empty for an unknown token.
    static QString typeFor(QStringView token, Backend backend);

private:
    static int checkWithoutWriting(Database& db, const QString& set, const QList<Script>& all);
    static void refuseForeignDatabase(Database& db);
    static void ensureVersionTable(Database& db);
    static void ensureFoldFunction(Database& db);
    static QSet<int> recordedVersions(Database& db, const QString& set);
};
