// The toolcrib executable.
//
// For now: folders, message catalog, error reporter, and with `--database PATH` the file database opened
// (created when missing), its schema brought up to date and its upkeep run, in an otherwise empty main
// window. The connection chooser, log-in and the screens arrive with the application shell.
#include "AppFolders.h"
#include "MessageCatalog.h"
#include "QtUi.h"
#include "SchemaMigrator.h"
#include "SchemaUpkeep.h"
#include "clsSrvConfiguracion.h"
#include "modErrYMsg.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("toolcrib"));
    QApplication::setApplicationDisplayName(MessageCatalog::applicationTitle());
    QApplication::setApplicationVersion(QStringLiteral(PROJECT_VERSION));
    QIcon::setThemeName(QStringLiteral("breeze"));

    QCommandLineParser options;
    options.addHelpOption();
    options.addVersionOption();
    const QCommandLineOption databaseOption(QStringLiteral("database"),
                                            QStringLiteral("Abre (o crea) el archivo de datos indicado."),
                                            QStringLiteral("archivo"));
    options.addOption(databaseOption);
    options.process(app);

    const AppFolders folders = AppFolders::standard();
    const QStringList notCreated = folders.ensureExist();
    const MessageCatalog catalog = MessageCatalog::builtIn();
    QtUi ui(catalog);
    modErrYMsg messages(catalog, ui, folders.errorLogPath());
    for (const QString& folder : notCreated)
        messages.reportError(std::runtime_error(("No se pudo crear la carpeta " + folder).toStdString()), QStringLiteral("Main"));

    QMainWindow window;
    window.resize(1024, 700);
    auto* connection = new QLabel(&window);
    window.statusBar()->addPermanentWidget(connection);

    std::unique_ptr<Database> db;
    if (options.isSet(databaseOption)) {
        ConnectionInfo info;
        info.dataSource = QFileInfo(options.value(databaseOption)).absoluteFilePath();
        const bool opened = messages.trap(QStringLiteral("Main"), [&] {
            BusyCursor busy(ui);
            db = Database::open(info);
            SchemaMigrator::upgrade(*db, QStringLiteral("main"));
            clsSrvConfiguracion config(*db);
            SchemaUpkeep::AseguraClaveDeLiga(config, SchemaUpkeep::NuevaClaveUnica);
            SchemaUpkeep::AseguraConexionesExternas(config);
            SchemaUpkeep::AgregaCampoLocalizacion(config, *db);
        });
        if (!opened) return 1;
        connection->setText(db->description());
    }
    window.show();
    return QApplication::exec();
}
