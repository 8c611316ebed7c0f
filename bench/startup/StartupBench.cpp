// Start-up time: from a new process to the first paint of the main window, for toolcrib's start-up (every
// step up to showing the main window, in the order the program runs them) against a bare QMainWindow
// (its own small program, startup_bare). The driver starts each as a child process several times,
// alternating, and prints the medians as TIME startup_toolcrib / startup_bare and RATIO
// startup_main_window. A child quits at its first paint of a main window.
#include "FirstPaint.h"
#include "MessageCatalog.h"
#include "QtUi.h"
#include "ScreenRegistry.h"
#include "ShellScreens.h"
#include "modPrincipal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Repeats = 9;

// The same set-up as the program's own main() before it hands over to modPrincipal.
int toolcribChild(int argc, char* argv[], const QString& root)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("toolcrib"));
    QIcon::setThemeName(QStringLiteral("breeze"));
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Mexico));
    FirstPaint filter;
    app.installEventFilter(&filter);

    const MessageCatalog catalog = MessageCatalog::builtIn();
    QtUi ui(catalog);
    ScreenRegistry screens;
    registerAllScreens(screens);
    modPrincipal::Opciones opciones;
    opciones.folders = AppFolders::under(root);
    opciones.lockPath = root + QStringLiteral("/toolcrib.lock");
    opciones.databasePath = root + QStringLiteral("/crib.db");
    modPrincipal principal(ui, screens, std::move(opciones));
    principal.Main();
    return QApplication::exec();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double timeChild(const QString& program, const QStringList& arguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    child.start(program, arguments);
    child.waitForFinished(60000);
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc >= 3 && qstrcmp(argv[1], "--child") == 0)
        return toolcribChild(argc, argv, QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    QTemporaryDir root;
    const QString self = QCoreApplication::applicationFilePath();
    const QString bareProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/startup_bare");
    // One start first, untimed, so both sides find the files in the page cache.
    timeChild(bareProgram, {});
    timeChild(self, {QStringLiteral("--child"), root.path()});
    std::vector<double> bare, toolcrib;
    for (int i = 0; i < Repeats; ++i) {
        bare.push_back(timeChild(bareProgram, {}));
        toolcrib.push_back(timeChild(self, {QStringLiteral("--child"), root.path()}));
    }
    const double ours = median(toolcrib), reference = median(bare);
    std::printf("startup: toolcrib %.1f ms, bare Qt main window %.1f ms (median of %d)\n", ours, reference,
                Repeats);
    std::printf("TIME startup_toolcrib %.1f\n", ours);
    std::printf("TIME startup_bare %.1f\n", reference);
    std::printf("RATIO startup_main_window %.2f\n", ours / reference);
    return 0;
}
