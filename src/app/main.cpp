// The toolcrib executable: `Main`.
//
//     toolcrib                  the connection chooser picks the database
//     toolcrib --database PATH  opens that file database (created when missing) without the chooser
#include "MessageCatalog.h"
#include "QtUi.h"
#include "ScreenFactory.h"
#include "modPrincipal.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QLocale>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("toolcrib"));
    QApplication::setApplicationVersion(QStringLiteral(PROJECT_VERSION));
    QIcon::setThemeName(QStringLiteral("breeze"));
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Mexico)); // dates and numbers read in Spanish

    QCommandLineParser options;
    options.addHelpOption();
    options.addVersionOption();
    const QCommandLineOption databaseOption(QStringLiteral("database"),
                                            QStringLiteral("Abre (o crea) el archivo de datos indicado."),
                                            QStringLiteral("archivo"));
    options.addOption(databaseOption);
    options.process(app);

    const MessageCatalog catalog = MessageCatalog::builtIn();
    QtUi ui(catalog);
    ShellScreenFactory screens;
    modPrincipal::Opciones opciones;
    opciones.databasePath = options.value(databaseOption);
    modPrincipal principal(ui, screens, std::move(opciones));
    if (principal.Main() == modPrincipal::Resultado::Terminado) return 0;
    QApplication::setQuitOnLastWindowClosed(true);
    return QApplication::exec();
}
