/*
 * Checks how modErrYMsg fills placeholders, shows catalogued messages and reports errors. The
 * fixture parses a catalog of tab-separated lines, gives the reporter an error log inside
 * temporary folders, and connects it to a ScriptedUi that is told which button to press before
 * each call. Each test then reads back two things: what the Ui recorded as shown, with its style,
 * title and text, and which lines were appended to the log. Tests that loop over cases clear the
 * Ui's records first, so shown() holds only the current call.
 */
#include "modErrYMsg.h"

#include "ScriptedUi.h"
#include "ServiceError.h"
#include "TestFolders.h"

#include <QDateTime>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Each argument, in order, replaces the first <?> of the text as it stands after the previous one,
// so order matters. For "<?> y <?>" with "uno <?>" and "dos", the first step gives "uno <?> y
// <?>". The second step then fills the placeholder the argument brought in, giving "uno dos y
// <?>".
TEST(FillPlaceholders, EachArgumentFillsTheFirstPlaceholderOfTheCurrentText)
{
    struct Case
    {
        const char* name;
        const char* text;
        QStringList arguments;
        const char* expected;
    };
    // Only the exact three-character mark counts. In "<? <?>" the first full mark starts at the
    // second "<". In "<?>?>" filled with "<", the result "<?>" is left as text because no
    // arguments remain.
    const Case cases[] = {
        {"two placeholders, two arguments", "De <?> a <?>.", {"A", "B"}, "De A a B."},
        {"one argument leaves the second", "De <?> a <?>.", {"A"}, "De A a <?>."},
        {"surplus arguments are ignored", "Línea <?>", {"3", "4", "5"}, "Línea 3"},
        {"no arguments", "Línea <?>", {}, "Línea <?>"},
        {"no placeholders", "Sin huecos", {"x"}, "Sin huecos"},
        {"an argument's own placeholder is filled next", "<?> y <?>", {"uno <?>", "dos"}, "uno dos y <?>"},
        {"an empty argument", "[<?>]", {""}, "[]"},
        {"adjacent placeholders", "<?><?>", {"a", "b"}, "ab"},
        {"a partial mark is not a placeholder", "<? <?>", {"x"}, "<? x"},
        {"placeholders are case-sensitive exact", "<¿> <?>", {"x"}, "<¿> x"},
        {"an argument may bring text that looks like the mark's start", "<?>?>", {"<"}, "<?>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(modErrYMsg::fillPlaceholders(QString::fromUtf8(c.text), c.arguments),
                  QString::fromUtf8(c.expected))
            << c.name;
}

class MessagesTest : public ::testing::Test
{
protected:
    // Each line holds kind, module, section, number and text, separated by tabs; M lines are
    // messages and T lines are texts. The escaped \n in message 643 reaches the Ui as a real line
    // break, as the style test's expected text shows.
    MessageCatalog catalog = MessageCatalog::parse(
        QStringLiteral("M\t14\t0\t501\tYa está abierto.\n"
                       "M\t14\t0\t643\tRespaldo previsto para el <?>.\\n¿Respaldar ahora?\n"
                       "M\t14\t0\t700\tDe <?> a <?>.\n"
                       "M\t14\t0\t2000\tError interno: <?>\n"
                       "M\t14\t0\t2004\tEl registro ya existe: <?>\n"
                       "M\t14\t0\t2050\tError desconocido.\n"
                       "M\t2\t0\t5\tEstas herramientas siguen en resguardo:\n"
                       "T\t14\t10\t100\tSeleccione la base de datos\n"
                       "T\t14\t20\t2057\tOrigen: <?>\n"));
    // errorLog() is the log path handed to the reporter and read back by the tests.
    TestFolders dirs;
    ScriptedUi ui;
    // Declared after catalog, dirs and ui because members are initialised in declaration order,
    // and the reporter takes all three at construction.
    modErrYMsg messages{catalog, ui, dirs.errorLog()};
};

TEST_F(MessagesTest, StyleZeroIsShownAsInformationAndTheCallerSeesIt)
{
    ui.answerMessage(MsgButton::Ok);
    // style is passed by reference: 0 is replaced by Information, and the caller sees the change.
    int style = 0;
    EXPECT_EQ(messages.msgBox(501, style), 0);
    EXPECT_EQ(style, MsgStyle::Information);
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(ui.shown()[0].style, MsgStyle::Information);
    EXPECT_EQ(ui.shown()[0].title, QStringLiteral("Control de Herramientas"));
    EXPECT_EQ(ui.shown()[0].text, QStringLiteral("Ya está abierto."));
}

TEST_F(MessagesTest, YesNoStylesAskWithTheQuestionIconAndReturnTheButton)
{
    struct Case
    {
        int style;
        int pressed;
        int shownStyle;
        int returned;
    };
    // Only the exact YesNo and YesNoCancel styles get the Question icon added and return the
    // pressed button; YesNo combined with Exclamation counts as another style.
    const Case cases[] = {
        {MsgStyle::YesNo, MsgButton::Yes, MsgStyle::YesNo + MsgStyle::Question, MsgButton::Yes},
        {MsgStyle::YesNo, MsgButton::No, MsgStyle::YesNo + MsgStyle::Question, MsgButton::No},
        {MsgStyle::YesNoCancel, MsgButton::Cancel, MsgStyle::YesNoCancel + MsgStyle::Question,
         MsgButton::Cancel},
        // Any other style is shown unchanged and answers 0, whatever was pressed.
        {MsgStyle::OkCancel, MsgButton::Cancel, MsgStyle::OkCancel, 0},
        {MsgStyle::YesNo + MsgStyle::Exclamation, MsgButton::Yes, MsgStyle::YesNo + MsgStyle::Exclamation, 0},
        {MsgStyle::Exclamation, MsgButton::Ok, MsgStyle::Exclamation, 0},
    };
    for (const Case& c : cases) {
        ui.clearRecords();
        ui.answerMessage(c.pressed);
        int style = c.style;
        // The date fills the single placeholder of message 643.
        EXPECT_EQ(messages.msgBox(643, style, {"15/03/2024"}), c.returned) << "style " << c.style;
        EXPECT_EQ(style, c.style) << "only style 0 is changed for the caller";
        ASSERT_EQ(ui.shown().size(), 1);
        EXPECT_EQ(ui.shown()[0].style, c.shownStyle) << "style " << c.style;
        EXPECT_EQ(ui.shown()[0].text,
                  QStringLiteral("Respaldo previsto para el 15/03/2024.\n¿Respaldar ahora?"));
    }
}

TEST_F(MessagesTest, ADeleteQuestionHasNoAsItsDefaultAndAnswersTheButton)
{
    for (const int pressed : {MsgButton::Yes, MsgButton::No}) {
        ui.clearRecords();
        ui.answerMessage(pressed);
        // confirmaSiNo shows YesNo with Question and DefaultButton2, and turns the answer into
        // true for Yes only.
        EXPECT_EQ(messages.confirmaSiNo(643, {"15/03/2024"}), pressed == MsgButton::Yes);
        ASSERT_EQ(ui.shown().size(), 1);
        EXPECT_EQ(ui.shown()[0].style, MsgStyle::YesNo + MsgStyle::Question + MsgStyle::DefaultButton2);
    }
}

TEST_F(MessagesTest, ArgumentsFillTheMessage)
{
    // The text scripted with the answer is message 700 with only its first placeholder filled,
    // since one argument fills one <?>.
    ui.answerMessage(MsgButton::Ok, QStringLiteral("De 1 a <?>."));
    EXPECT_EQ(messages.showMessage(700, MsgStyle::Exclamation, {"1"}), 0);
}

TEST_F(MessagesTest, TextLookupByModuleSectionAndNumber)
{
    EXPECT_EQ(messages.text(100, 10), QStringLiteral("Seleccione la base de datos"));
    EXPECT_EQ(messages.text(100, 11), QStringLiteral("[Mensaje 14.11.100 no encontrado]"));
    // A missing number is written to the error log once, however often it is asked for.
    messages.text(100, 11);
    // Read after the second miss: a single line proves the repeat was not logged again.
    const QStringList log = TestFolders::readLines(dirs.errorLog());
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains(QStringLiteral("[Mensaje 14.11.100 no encontrado]")));
}

TEST_F(MessagesTest, AMissingMessageIsShownAsItsStandIn)
{
    ui.allowMissingTexts();
    ui.answerMessage(MsgButton::Ok);
    messages.showMessage(999, 0, {"x"});
    EXPECT_EQ(ui.messageTexts(), QStringList{"[Mensaje 14.999 no encontrado]"});
}

TEST_F(MessagesTest, DetailBoxShowsAModuleTwoMessageWithItsLines)
{
    ui.expectDetailBox();
    // detailBox takes its text from module 2 (catalog line M 2 0 5), not module 14, and shows the
    // given lines as details under the usual title.
    messages.detailBox(5, {"T-001 Taladro", "T-002 Pinzas"});
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(ui.shown()[0].kind, ScriptedUi::Kind::DetailBox);
    EXPECT_EQ(ui.shown()[0].text, QStringLiteral("Estas herramientas siguen en resguardo:"));
    EXPECT_EQ(ui.shown()[0].details, (QStringList{"T-001 Taladro", "T-002 Pinzas"}));
    EXPECT_EQ(ui.shown()[0].title, QStringLiteral("Control de Herramientas"));
}

// The error reporter: what is shown and what is logged, for each kind of error.
TEST_F(MessagesTest, ErrorReporterShowsAndLogsEachKindOfError)
{
    // number and logged are the third and fifth tab fields of the log line; shown is the text the
    // Critical box carries.
    struct Case
    {
        const char* name;
        std::function<void()> raise;
        const char* shown;
        int number;
        const char* logged;
    };
    // A catalogued ServiceError shows its filled message and logs it with the detail after " | ".
    // A plain-text one is logged with number 0. A standard exception fills message 2000 with
    // what(), and anything else becomes 2050.
    const Case cases[] = {
        {"catalogued", [] { throw ServiceError(2004, {"T-001"}, "UNIQUE constraint failed"); },
         "El registro ya existe: T-001", 2004, "El registro ya existe: T-001 | UNIQUE constraint failed"},
        {"plain text", [] { throw ServiceError(QStringLiteral("El servidor cerró la conexión")); },
         "El servidor cerró la conexión", 0, "El servidor cerró la conexión"},
        {"standard exception", [] { throw std::out_of_range("índice 7"); }, "Error interno: índice 7", 2000,
         "Error interno: índice 7"},
        {"anything else", [] { throw 42; }, "Error desconocido.", 2050, "Error desconocido."},
    };
    // The count runs across cases because the log is never cleared between them, and each report
    // appends exactly one line.
    int expectedLines = 0;
    for (const Case& c : cases) {
        ui.clearRecords();
        ui.answerMessage(MsgButton::Ok);
        try {
            c.raise();
        } catch (...) {
            // Called inside the catch with no exception argument, so the reporter works from the
            // exception being handled; the origin and 3 reach only the log.
            messages.reportError(QStringLiteral("frmPrueba.cmdGuardar_Click"), 3);
        }
        ASSERT_EQ(ui.shown().size(), 1) << c.name;
        EXPECT_EQ(ui.shown()[0].style, MsgStyle::Critical) << c.name;
        EXPECT_EQ(ui.shown()[0].text, QString::fromUtf8(c.shown))
            << c.name << ": the origin is for the log only";

        const QStringList log = TestFolders::readLines(dirs.errorLog());
        ASSERT_EQ(log.size(), ++expectedLines) << c.name << ": one line per error, appended";
        // Fields are the ISO timestamp, the origin, the message number, the 3 passed to
        // reportError, and the logged text.
        const QStringList fields = log.last().split(u'\t');
        ASSERT_EQ(fields.size(), 5) << log.last().toStdString();
        EXPECT_TRUE(QDateTime::fromString(fields[0], Qt::ISODate).isValid()) << fields[0].toStdString();
        EXPECT_EQ(fields[1], QStringLiteral("frmPrueba.cmdGuardar_Click"));
        EXPECT_EQ(fields[2], QString::number(c.number)) << c.name;
        EXPECT_EQ(fields[3], QStringLiteral("3"));
        EXPECT_EQ(fields[4], QString::fromUtf8(c.logged)) << c.name;
    }
}

TEST_F(MessagesTest, ErrorReporterPutsTheNormalPointerBack)
{
    ui.answerMessage(MsgButton::Ok);
    {
        // Two nested busy guards raise the depth to 2 before the trap runs.
        BusyCursor outer(ui);
        BusyCursor inner(ui);
        messages.trap(QStringLiteral("frmPrueba.Carga"), [] { throw ServiceError(2004, {"x"}); });
        EXPECT_EQ(ui.busyDepth(), 0) << "the user must be able to answer with the normal pointer";
    } // the guards still pop; a pop after the reset is not an imbalance
    EXPECT_EQ(ui.busyDepth(), 0);
    // A single reset covers both guards, and the depth stays 0 after both guards pop.
    EXPECT_EQ(ui.busyResets(), 1);
}

TEST_F(MessagesTest, LineBreaksInAnErrorStayOnOneLogLine)
{
    ui.answerMessage(MsgButton::Ok);
    // This overload takes the error directly, with no exception being handled. Tabs and line
    // breaks in the origin and text are written as \t and \n, so the line still splits into five
    // fields; the omitted third argument is logged as 0.
    messages.reportError(ServiceError(QStringLiteral("uno\ndos\tres")), QStringLiteral("a\nb"));
    const QStringList log = TestFolders::readLines(dirs.errorLog());
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].endsWith(QStringLiteral("\ta\\nb\t0\t0\tuno\\ndos\\tres"))) << log[0].toStdString();
}

TEST_F(MessagesTest, TrapRunsTheBodyAndReportsWhatItThrows)
{
    int runs = 0;
    // A body that returns normally makes trap answer true and show nothing.
    EXPECT_TRUE(messages.trap(QStringLiteral("ok"), [&] { ++runs; }));
    EXPECT_TRUE(ui.shown().isEmpty());

    ui.answerMessage(MsgButton::Ok, QStringLiteral("Error interno: fallo"));
    // A throwing body is reported as message 2000 with its what(), and trap answers false; runs
    // shows each body ran once.
    EXPECT_FALSE(messages.trap(QStringLiteral("mal"), [&] {
        ++runs;
        throw std::runtime_error("fallo");
    }));
    EXPECT_EQ(runs, 2);
}

// The error log holds SQL text and paths: it is the user's alone.
TEST_F(MessagesTest, TheErrorLogIsTheUsersAlone)
{
    ui.answerMessage(MsgButton::Ok);
    // The first report creates the log, and its read and write bits for group and others must all
    // be clear.
    messages.trap(QStringLiteral("mal"), [] { throw std::runtime_error("SELECT * FROM Usuarios"); });
    const QFileDevice::Permissions others =
        QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    ASSERT_TRUE(QFileInfo::exists(dirs.errorLog()));
    EXPECT_EQ(QFileInfo(dirs.errorLog()).permissions() & others, 0);
}

TEST_F(MessagesTest, ErrorReporterWithoutAnErrorDoesNothing)
{
    // With no exception being handled, nothing is shown and nothing is written to the log.
    messages.reportError(QStringLiteral("nada"));
    EXPECT_TRUE(ui.shown().isEmpty());
    EXPECT_TRUE(TestFolders::readText(dirs.errorLog()).isEmpty());
}

TEST(ErrorReporter, AnUnwritableLogDoesNotStopTheReport)
{
    // An empty catalog and a log path under a folder that doesn't exist: the log write fails, yet
    // the plain-text error, which needs no catalog text, still reaches the Ui.
    const MessageCatalog catalog;
    ScriptedUi ui;
    ui.allowMissingTexts();
    modErrYMsg messages(catalog, ui, QStringLiteral("/nonexistent/folder/errores.log"));
    ui.answerMessage(MsgButton::Ok);
    messages.reportError(ServiceError(QStringLiteral("texto propio")));
    EXPECT_EQ(ui.messageTexts(), QStringList{"texto propio"});
}

} // namespace
