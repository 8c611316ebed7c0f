#pragma once
// AppFolders: the working folders of the program.
//
// Data, config and cache come from QStandardPaths (AppDataLocation, AppConfigLocation, CacheLocation);
// the reports, templates, link reference and connections folders are fixed sub-folders of the data
// folder. Temp is the system's temporary folder (which always exists) unless `under(root)` puts it, with
// every other folder, below one root, which is what tests use. The paths are plain values: nothing
// touches the disk until ensureExist().

#include <QString>
#include <QStringList>

struct AppFolders
{
    QString data;          // the application's base folder: databases, error log
    QString config;        // the settings file
    QString cache;         // private cache: the rights cache
    QString temp;          // temporary files
    QString reports;       // report files
    QString templates;     // templates (the image database template)
    QString linkReference; // holds "BaseQZ90.ref" when links to other applications are enabled
    QString connections;   // the connection chooser's folder (known databases)

    // The standard folders of the current user (honours QStandardPaths::setTestModeEnabled).
    static AppFolders standard();
    // Every folder below `root` (temp included), for tests and portable installs.
    static AppFolders under(const QString& root);

    // Every folder above, in the order they are created: data first, then its sub-folders.
    QStringList all() const;

    // Creates every missing folder of all(); an existing one is left alone. Returns the folders
    // that could not be created (empty on success).
    QStringList ensureExist() const;

    // Files with fixed names inside these folders.
    QString errorLogPath() const;      // data/errores.log
    QString settingsFilePath() const;  // config/toolcrib.ini
    QString rightsCachePath() const;   // cache/permisos.cache
    QString linkReferenceFile() const; // linkReference/BaseQZ90.ref

private:
    static AppFolders withDataFolder(const QString& data);
};
