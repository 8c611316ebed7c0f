// screen_bench CRIB [--growth LARGER_CRIB] [--repeats N] [--cache-kb N] [CASE…]: the list screens against
// a bare table view on a built crib file (see ScreenBench.h for what each line measures). An encrypted
// crib's key comes from the environment variable TOOLCRIB_DB_PASSWORD, never from the command line.
#include "ScreenBench.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("List screens against a bare table view."));
    parser.addHelpOption();
    const QCommandLineOption growth(QStringLiteral("growth"), QStringLiteral("A larger crib for growth."),
                                    QStringLiteral("path"));
    const QCommandLineOption repeats(QStringLiteral("repeats"), QStringLiteral("Runs of each step."),
                                     QStringLiteral("n"), QStringLiteral("7"));
    const QCommandLineOption cache(QStringLiteral("cache-kb"), QStringLiteral("Page cache in KB."),
                                   QStringLiteral("n"), QStringLiteral("0"));
    parser.addOptions({growth, repeats, cache});
    parser.addPositionalArgument(QStringLiteral("crib"), QStringLiteral("The crib file."));
    parser.addPositionalArgument(QStringLiteral("case"), QStringLiteral("Cases to run (all by default)."));
    parser.process(app);
    QStringList arguments = parser.positionalArguments();
    if (arguments.isEmpty()) parser.showHelp(2);
    ScreenBenchOptions options;
    options.crib = arguments.takeFirst();
    options.growthCrib = parser.value(growth);
    options.only = arguments;
    options.repeats = std::max(1, parser.value(repeats).toInt());
    options.cacheKb = std::max(0, parser.value(cache).toInt());
    options.password = qEnvironmentVariable("TOOLCRIB_DB_PASSWORD");
    return runScreenBench(options);
}
