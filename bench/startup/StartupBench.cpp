// Start-up time: from a new process to the first paint of the main window, for toolcrib's start-up (every
// step up to showing the main window, in the order the program runs them) against two references, each
// its own small program: a bare QMainWindow (startup_bare) and the same with one menu title
// (startup_bare_text), which sets up the fonts as any window with text must. The driver starts each as a
// child process several times, in turn, and prints the medians:
//   TIME startup_toolcrib, TIME startup_bare, RATIO startup_main_window (toolcrib ÷ bare)
//   TIME startup_bare_text, RATIO startup_main_window_text (toolcrib ÷ bare with text)
// A child quits at its first paint of a main window, so it never releases the single-instance lock; the
// driver removes the lock file before each toolcrib child, so every start is an ordinary one, not a
// recovery from a stale lock. The settings and folders the first, untimed child made stay, as on a
// workstation that has run the program before.
#include "BenchTiming.h"
#include "FirstPaint.h"
#include "MessageCatalog.h"
#include "QtUi.h"
#include "ScreenRegistry.h"
#include "ShellScreens.h"
#include "modPrincipal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QIcon>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace {

// A start takes some 20 ms and the machine's jitter is a few: enough starts that the median holds still.
constexpr int Repeats = 31;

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
    const QString folder = QCoreApplication::applicationDirPath();
    const QString bareProgram = folder + QStringLiteral("/startup_bare");
    const QString bareTextProgram = folder + QStringLiteral("/startup_bare_text");
    const QString lockFile = root.filePath(QStringLiteral("toolcrib.lock"));
    const auto toolcribStart = [&] {
        QFile::remove(lockFile); // left by the previous child, which ended at its first paint
        return timeChild(self, {QStringLiteral("--child"), root.path()});
    };
    // One start first, untimed, so every program finds its files in the page cache.
    timeChild(bareProgram, {});
    timeChild(bareTextProgram, {});
    toolcribStart();
    std::vector<double> bare, bareText, toolcrib;
    for (int i = 0; i < Repeats; ++i) {
        bare.push_back(timeChild(bareProgram, {}));
        bareText.push_back(timeChild(bareTextProgram, {}));
        toolcrib.push_back(toolcribStart());
    }
    using BenchTiming::median;
    const double ours = median(toolcrib), reference = median(bare), referenceText = median(bareText);
    std::printf("startup: toolcrib %.1f ms, bare Qt main window %.1f ms, with one menu title %.1f ms "
                "(median of %d)\n",
                ours, reference, referenceText, Repeats);
    std::printf("TIME startup_toolcrib %.1f\n", ours);
    std::printf("TIME startup_bare %.1f\n", reference);
    std::printf("RATIO startup_main_window %.2f\n", ours / reference);
    std::printf("TIME startup_bare_text %.1f\n", referenceText);
    std::printf("RATIO startup_main_window_text %.2f\n", ours / referenceText);
    return 0;
}
