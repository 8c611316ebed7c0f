// The toolcrib executable: `Main`.
//
//     toolcrib                  the connection chooser picks the database
//     toolcrib --database PATH  opens that file database (created when missing) without the chooser
//
// A hidden option, `--screenshots DIR` (with --database), pictures the main screens into DIR and ends
// (see Capturas; scripts/screenshots.sh runs it).
#include "Capturas.h"
#include "MessageCatalog.h"
#include "QtUi.h"
#include "ScreenRegistry.h"
#include "ShellScreens.h"
#include "modPrincipal.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>
#include <memory>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("toolcrib"));
    QApplication::setApplicationVersion(QStringLiteral(PROJECT_VERSION));
    QIcon::setThemeName(QStringLiteral("breeze"));
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Mexico)); // dates and numbers read in Spanish
    // Qt's own dialogs and context menus (file chooser, printer dialog, "Copiar" …) in Spanish too.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    QCommandLineParser options;
    options.addHelpOption();
    options.addVersionOption();
    const QCommandLineOption databaseOption(QStringLiteral("database"),
                                            QStringLiteral("Abre (o crea) el archivo de datos indicado."),
                                            QStringLiteral("archivo"));
    options.addOption(databaseOption);
    QCommandLineOption screenshotsOption(QStringLiteral("screenshots"), QString(), QStringLiteral("carpeta"));
    screenshotsOption.setFlags(QCommandLineOption::HiddenFromHelp);
    options.addOption(screenshotsOption);
    options.process(app);

    const MessageCatalog catalog = MessageCatalog::builtIn();
    const bool capturas = options.isSet(screenshotsOption);
    if (capturas && !options.isSet(databaseOption)) {
        std::fprintf(stderr, "%s\n", qPrintable(catalog.message(MessageCatalog::ApplicationModule, 2392)));
        return 2;
    }
    QtUi ui(catalog);
    ScreenRegistry screens;
    registerAllScreens(screens);
    modPrincipal::Opciones opciones;
    opciones.databasePath = options.value(databaseOption);
    if (capturas) opciones.progressPauseMs = 0;
    modPrincipal principal(ui, screens, std::move(opciones));
    if (principal.Main() == modPrincipal::Resultado::Terminado) return 0;
    // The dialogs of the working session open at the sizes the user gave them (the screenshots keep theirs).
    if (!capturas) ui.rememberDialogSizes(&principal.settings());
    QApplication::setQuitOnLastWindowClosed(true);
    std::unique_ptr<Capturas> run;
    if (capturas && principal.mainWindow()) {
        run = std::make_unique<Capturas>(*principal.mainWindow(), catalog, options.value(screenshotsOption));
        run->start();
    }
    const int status = QApplication::exec();
    ui.rememberDialogSizes(nullptr);
    return run && run->failed() ? 1 : status;
}
