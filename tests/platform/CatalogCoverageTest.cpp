// Every message number the code names exists in the catalog.
//
// Scans the sources for the places a number reaches the user — a ServiceError, a message box, a text
// lookup — and looks each one up in the built-in catalog, so a screen can never show "[Mensaje … no
// encontrado]" because someone forgot a line of a catalog file.
#include "MessageCatalog.h"
#include "SourceTree.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

struct Use
{
    QString where;
    int section; // -1 for a message box message
    int number;
};

QList<Use> usesInSources()
{
    static const QRegularExpression message(
        QStringLiteral("(?:ServiceError|showMessage|msgBox)\\(\\s*(\\d{3,4})\\b"));
    static const QRegularExpression text(QStringLiteral("\\btext\\(\\s*(\\d+)\\s*,\\s*(\\d+)\\s*[,)]"));
    QList<Use> uses;
    QDirIterator it(sourceTreePath(QStringLiteral("src")), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QString source = QString::fromUtf8(file.readAll());
        const QString where = path.mid(sourceTreePath().size() + 1);
        for (auto m = message.globalMatch(source); m.hasNext();) {
            const auto match = m.next();
            uses.append({where, -1, match.captured(1).toInt()});
        }
        for (auto m = text.globalMatch(source); m.hasNext();) {
            const auto match = m.next();
            uses.append({where, match.captured(2).toInt(), match.captured(1).toInt()});
        }
    }
    return uses;
}

TEST(CatalogCoverage, EveryNumberTheCodeUsesIsInTheCatalog)
{
    const MessageCatalog catalog = MessageCatalog::builtIn();
    const QList<Use> uses = usesInSources();
    ASSERT_GT(uses.size(), 10) << "the scan found nothing: is the source folder right?";
    for (const Use& use : uses) {
        const bool found =
            use.section < 0
                ? catalog.findMessage(MessageCatalog::ApplicationModule, use.number).has_value()
                : catalog.findText(MessageCatalog::ApplicationModule, use.section, use.number).has_value();
        EXPECT_TRUE(found) << use.where.toStdString() << ": "
                           << (use.section < 0
                                   ? QStringLiteral("message %1").arg(use.number)
                                   : QStringLiteral("text %1.%2").arg(use.section).arg(use.number))
                                  .toStdString();
    }
}

} // namespace
