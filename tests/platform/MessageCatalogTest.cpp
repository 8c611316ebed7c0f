/*
 * Checks MessageCatalog, which parses tab-separated lines of kind, module, section, number and
 * text into messages (M) and texts (T) and looks them up by those keys. Lines it cannot use are
 * skipped and described in problems() with file and line, and a repeated key keeps its first
 * definition. A failed lookup returns a bracketed text that isMissingText recognises. The built-in
 * catalog, assembled from resource files, must parse without problems, keep one file per subsystem
 * and hold the numbers the platform uses.
 */
#include "MessageCatalog.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

const QString Sample = QStringLiteral("# comment\n"
                                      "M\t14\t0\t501\tYa está abierto.\n"
                                      "T\t14\t10\t100\tSeleccione la base\r\n"
                                      "T\t14\t0\t501\tUn texto con el número de un mensaje\n"
                                      "\n"
                                      "M\t2\t0\t1\tLínea uno\\nlínea dos\\tcon tabulador y \\\\ barra\n"
                                      "T\t14\t20\t7\t\n");

TEST(MessageCatalog, LooksUpMessagesAndTextsApart)
{
    const MessageCatalog c = MessageCatalog::parse(Sample);
    EXPECT_TRUE(c.problems().isEmpty()) << c.problems().join(u'\n').toStdString();
    EXPECT_EQ(c.message(14, 501), QStringLiteral("Ya está abierto."));
    // M 14.0.501 and T 14.0.501 share their numbers yet are separate entries, so messages and
    // texts never collide.
    EXPECT_EQ(c.text(14, 0, 501), QStringLiteral("Un texto con el número de un mensaje"));
    EXPECT_EQ(c.text(14, 10, 100), QStringLiteral("Seleccione la base")) << "a CRLF line end is not text";
    EXPECT_EQ(c.message(2, 1), QStringLiteral("Línea uno\nlínea dos\tcon tabulador y \\ barra"));
    // findText returns an optional, so a present empty text differs from no entry at all.
    EXPECT_EQ(c.findText(14, 20, 7), QString()) << "an empty text is a text";
    EXPECT_FALSE(c.findMessage(2, 501)) << "modules are apart";
    EXPECT_FALSE(c.findText(14, 11, 100)) << "sections are apart";
    EXPECT_FALSE(c.findMessage(-14, 501));
}

TEST(MessageCatalog, AMissingNumberGivesAVisibleStandIn)
{
    const MessageCatalog c = MessageCatalog::parse(Sample);
    // The missing form names module.section.number for a text and module.number for a message;
    // isMissingText finds it even inside a longer string.
    EXPECT_EQ(c.text(14, 10, 999), QStringLiteral("[Mensaje 14.10.999 no encontrado]"));
    EXPECT_EQ(c.message(14, 777), QStringLiteral("[Mensaje 14.777 no encontrado]"));
    EXPECT_TRUE(MessageCatalog::isMissingText(QStringLiteral("Título: ") + c.message(14, 777)));
    EXPECT_FALSE(MessageCatalog::isMissingText(c.message(14, 501)));
}

TEST(MessageCatalog, BadAndRepeatedLinesAreSkippedAndListed)
{
    const MessageCatalog c = MessageCatalog::parse(QStringLiteral("M\t14\t0\t1\tprimero\n"
                                                                  "M\t14\t0\t1\trepetido\n"
                                                                  "X\t14\t0\t2\tclase mala\n"
                                                                  "M\t14\t3\t3\tmensaje con sección\n"
                                                                  "T\t14\tdiez\t4\tsección mala\n"
                                                                  "T\t14\t10\t5\tun\ttabulador de más\n"
                                                                  "T 14 10 6 espacios en vez de tabuladores\n"
                                                                  "T\t14\t10\t7\tbueno\n"),
                                                   QStringLiteral("prueba.tsv"));
    EXPECT_EQ(c.problems().size(), 6) << c.problems().join(u'\n').toStdString();
    EXPECT_TRUE(c.problems().first().startsWith(QStringLiteral("prueba.tsv:2:")));
    EXPECT_EQ(c.message(14, 1), QStringLiteral("primero")) << "the first of two wins";
    EXPECT_EQ(c.text(14, 10, 7), QStringLiteral("bueno"));
    EXPECT_EQ(c.entries().size(), 2);
}

TEST(MessageCatalog, AFileThatCannotBeReadGivesAnEmptyCatalog)
{
    // An unreadable file gives an empty catalog with one problem, and every lookup then gives the
    // missing form.
    const MessageCatalog c = MessageCatalog::fromFile(QStringLiteral("/nonexistent/common.tsv"));
    EXPECT_TRUE(c.isEmpty());
    EXPECT_EQ(c.problems().size(), 1);
    EXPECT_TRUE(MessageCatalog::isMissingText(c.message(14, 501)));
}

// One catalog from several files: a number is defined once across all of them, and a repeat names both
// places; the same number as a message and as a text, or in another section, is no repeat.
TEST(MessageCatalog, ANumberDefinedInTwoFilesIsARepeat)
{
    struct Case
    {
        const char* name;
        QString second; // the line of the second file; the first file defines M 14.0.700 and T 14.10.5
        bool repeat;
    };
    // A repeat needs kind, module, section and number all equal across files; a difference in any
    // one makes a new entry.
    const Case cases[] = {
        {"same message", QStringLiteral("M\t14\t0\t700\totro"), true},
        {"same text", QStringLiteral("T\t14\t10\t5\totro"), true},
        {"text with a message's number", QStringLiteral("T\t14\t0\t700\totro"), false},
        {"other section", QStringLiteral("T\t14\t11\t5\totro"), false},
        {"other module", QStringLiteral("M\t2\t0\t700\totro"), false},
    };
    for (const Case& c : cases) {
        const MessageCatalog catalog = MessageCatalog::parse(
            {{QStringLiteral("common.tsv"), QStringLiteral("M\t14\t0\t700\tuno\nT\t14\t10\t5\tcinco\n")},
             {QStringLiteral("custody.tsv"), QStringLiteral("# comentario\n") + c.second}});
        EXPECT_EQ(catalog.problems().size(), c.repeat ? 1 : 0) << c.name;
        if (c.repeat) {
            EXPECT_TRUE(catalog.problems().first().startsWith(QStringLiteral("custody.tsv:2:"))) << c.name;
            EXPECT_TRUE(catalog.problems().first().contains(QStringLiteral("common.tsv:"))) << c.name;
            EXPECT_EQ(catalog.entries().size(), 2) << c.name << ": the first definition wins";
        } else {
            EXPECT_EQ(catalog.entries().size(), 3) << c.name;
        }
    }
}

// The catalog shipped in the program.
TEST(BuiltInCatalog, ParsesWithoutProblemsOrRepeats)
{
    const MessageCatalog c = MessageCatalog::builtIn();
    // An empty catalog here means the catalog resources are not linked into the test program.
    ASSERT_FALSE(c.isEmpty()) << "the resources :/catalog/*.tsv are not linked in";
    EXPECT_TRUE(c.problems().isEmpty()) << c.problems().join(u'\n').toStdString();

    QSet<QString> seen;
    for (const MessageCatalog::Entry& e : c.entries()) {
        // Entries are keyed by kind and their three numbers, so a duplicate surfaces even if
        // parsing did not report it; each text must also be non-blank and hold no tab.
        const QString key =
            QStringLiteral("%1 %2.%3.%4").arg(e.kind).arg(e.module).arg(e.section).arg(e.number);
        EXPECT_FALSE(seen.contains(key)) << key.toStdString();
        seen.insert(key);
        EXPECT_FALSE(e.text.trimmed().isEmpty()) << key.toStdString() << " has no text";
        EXPECT_EQ(e.text.count(u'\t'), 0) << key.toStdString();
    }
}

// Each subsystem has its own file, and the messages that several subsystems show are in the shared one.
TEST(BuiltInCatalog, HasOneFilePerSubsystemAndTheSharedMessagesInCommon)
{
    const MessageCatalog c = MessageCatalog::builtIn();
    QSet<QString> files;
    for (const MessageCatalog::Entry& e : c.entries())
        files.insert(e.source);
    for (const char* name : {"library.tsv", "platform.tsv", "common.tsv", "images.tsv", "reports.tsv",
                             "catalogs.tsv", "shell.tsv"})
        EXPECT_TRUE(files.contains(QString::fromLatin1(name))) << name;
    // These message numbers are shown by several subsystems and must come from common.tsv; the
    // inner loop checks the source of every M entry with the number, not only the one findMessage
    // returns.
    for (int number : {581, 686, 705, 711, 713, 722, 723, 741}) {
        ASSERT_TRUE(c.findMessage(14, number)) << number;
        for (const MessageCatalog::Entry& e : c.entries()) {
            if (e.kind == u'M' && e.module == 14 && e.number == number) {
                EXPECT_EQ(e.source, QStringLiteral("common.tsv")) << number;
            }
        }
    }
}

TEST(BuiltInCatalog, HoldsTheNumbersThePlatformUses)
{
    const MessageCatalog c = MessageCatalog::builtIn();
    for (int number = 2000; number <= 2010; ++number)
        EXPECT_TRUE(c.findMessage(14, number)) << number;
    for (int number : {501, 643, 2050, 2053, 2054})
        EXPECT_TRUE(c.findMessage(14, number)) << number;
    for (int number : {100, 107, 108, 113, 130})
        EXPECT_TRUE(c.findText(14, 10, number)) << "10." << number;
    for (int number = 2050; number <= 2064; ++number)
        EXPECT_TRUE(c.findText(14, 20, number)) << "20." << number;
    // The server's name only: libpq's own lines go to the error log, not to the user.
    EXPECT_EQ(c.message(14, 2002).count(QStringLiteral("<?>")), 1);
}

} // namespace
