// The test Ui itself: a script that is not followed must fail the test that runs it.
#include "ScriptedUi.h"

#include "GuiTestApp.h"

#include <QDialog>
#include <QLineEdit>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

class ScriptedUiTest : public ::testing::Test
{
protected:
    // Only the TEST_F cases use this fixture, so only they get guiTestApp() before the suite runs;
    // the plain TEST cases build no QDialog and do without it.
    static void SetUpTestSuite() { guiTestApp(); } // some cases build dialogs
};

// Five steps are scripted, and each interaction of the matching kind takes the next one in order.
// openUrl and beep are never scripted, yet they succeed and are counted on their own.
TEST(ScriptedUi, AnswersInTheOrderScriptedAndRecordsEverything)
{
    ScriptedUi ui;
    PrintChoice pdf{PrintTarget::PdfFile, QStringLiteral("/tmp/r.pdf")};
    // The expected text "¿Imprimir" only has to be part of the shown text "¿Imprimir el
    // resguardo?".
    ui.answerMessage(MsgButton::Yes, QStringLiteral("¿Imprimir"))
        .answerOpenFile(QStringLiteral("/tmp/a.png"))
        .answerOpenFiles({QStringLiteral("/tmp/a.png"), QStringLiteral("/tmp/b.png")})
        .answerSaveFile(QString())
        .answerPrint(pdf);

    EXPECT_EQ(ui.messageBox(QStringLiteral("T"), QStringLiteral("¿Imprimir el resguardo?"),
                            MsgStyle::YesNo + MsgStyle::Question),
              MsgButton::Yes);
    FileDialogRequest request;
    request.title = QStringLiteral("Imagen");
    EXPECT_EQ(ui.chooseOpenFile(request), QStringLiteral("/tmp/a.png"));
    EXPECT_EQ(ui.chooseOpenFiles(request).size(), 2);
    EXPECT_TRUE(ui.chooseSaveFile(request).isEmpty()) << "an empty path is a cancel";
    const PrintChoice choice = ui.choosePrintOutput(QStringLiteral("Reporte"));
    EXPECT_EQ(choice.target, PrintTarget::PdfFile);
    EXPECT_EQ(choice.pdfPath, pdf.pdfPath);
    EXPECT_TRUE(ui.openUrl(QUrl(QStringLiteral("mailto:a@b.c"))));
    ui.beep();

    // All five scripted answers were used up. shown() holds exactly those five interactions, while
    // the URL and the beep go to openedUrls() and beeps().
    EXPECT_EQ(ui.pendingSteps(), 0);
    ASSERT_EQ(ui.shown().size(), 5);
    // Index 1 is the first open-file dialog, which keeps the FileDialogRequest it was given.
    EXPECT_EQ(ui.shown()[1].request.title, QStringLiteral("Imagen"));
    EXPECT_EQ(ui.openedUrls().size(), 1);
    EXPECT_EQ(ui.beeps(), 1);
}

// With an empty script, each interaction records a nonfatal failure but still returns what a user
// backing out would pick, so the code under test can go on.
TEST_F(ScriptedUiTest, AnUnscriptedInteractionFailsAndBacksOut)
{
    ScriptedUi ui;
    struct Case
    {
        int style;
        int answer;
    };
    // The answer of a user backing out: Cancel, else No, else Abort, else the only button.
    for (const Case& c :
         {Case{MsgStyle::YesNoCancel, MsgButton::Cancel}, Case{MsgStyle::YesNo, MsgButton::No},
          Case{MsgStyle::AbortRetryIgnore, MsgButton::Abort}, Case{MsgStyle::OkOnly, MsgButton::Ok}}) {
        int answer = 0;
        // The failure text quotes the box's message, which tells which box was unexpected.
        EXPECT_NONFATAL_FAILURE(answer =
                                    ui.messageBox(QStringLiteral("T"), QStringLiteral("¿Borrar?"), c.style),
                                "unexpected a message box \"¿Borrar?\"");
        EXPECT_EQ(answer, c.answer) << "style " << c.style;
    }
    QDialog dialog;
    int result = -1;
    // An unscripted exec is rejected, and an unscripted file choice returns an empty path that
    // replaces the prior "x", which is a cancel.
    EXPECT_NONFATAL_FAILURE(result = ui.exec(dialog), "nothing scripted");
    EXPECT_EQ(result, QDialog::Rejected);
    QString path = QStringLiteral("x");
    EXPECT_NONFATAL_FAILURE(path = ui.chooseOpenFile({}), "nothing scripted");
    EXPECT_TRUE(path.isEmpty());
    // The unscripted interaction is still recorded, but marked as not scripted.
    EXPECT_FALSE(ui.shown().last().scripted);
}

// A step of the wrong kind is not consumed, so the open-file answer is still there for the
// chooseOpenFile call that follows.
TEST(ScriptedUi, AStepOfAnotherKindFailsAndStaysInTheScript)
{
    ScriptedUi ui;
    ui.answerOpenFile(QStringLiteral("/tmp/a.png"));
    EXPECT_NONFATAL_FAILURE(ui.messageBox(QStringLiteral("T"), QStringLiteral("Hola"), 0),
                            "scripted an open-file choice, but the next interaction was a message box");
    EXPECT_EQ(ui.chooseOpenFile({}), QStringLiteral("/tmp/a.png"));
}

TEST(ScriptedUi, TheExpectedTextAndButtonAreChecked)
{
    ScriptedUi ui;
    // "borrar" is not part of "¿Guardar?", so the text check fails.
    ui.answerMessage(MsgButton::Yes, QStringLiteral("borrar"));
    EXPECT_NONFATAL_FAILURE(ui.messageBox(QStringLiteral("T"), QStringLiteral("¿Guardar?"), MsgStyle::YesNo),
                            "does not contain \"borrar\"");
    // With no text given, only the button is checked, and the scripted Yes (reported as button 6)
    // is not on an OkOnly box.
    ui.answerMessage(MsgButton::Yes);
    EXPECT_NONFATAL_FAILURE(ui.messageBox(QStringLiteral("T"), QStringLiteral("Listo"), MsgStyle::OkOnly),
                            "has no button 6");
}

// A message that cannot be known beforehand is answered by a function of what it shows; the button it
// picks is still checked against the box.
TEST(ScriptedUi, AnyMessageIsAnsweredByItsDecisionAndStillChecked)
{
    ScriptedUi ui;
    QStringList vistos;
    // The decision records each text it sees and picks No for a YesNo box, Ok for any other style.
    const auto decide = [&vistos](const QString& text, int style) {
        vistos << text;
        return style == MsgStyle::YesNo ? MsgButton::No : MsgButton::Ok;
    };
    // Three steps are scripted: two decided by decide, and a third that always answers Yes.
    ui.answerAnyMessage(decide).answerAnyMessage(decide).answerAnyMessage(
        [](const QString&, int) { return MsgButton::Yes; });
    EXPECT_EQ(ui.messageBox(QStringLiteral("T"), QStringLiteral("¿Imprimir?"), MsgStyle::YesNo),
              MsgButton::No);
    EXPECT_EQ(ui.messageBox(QStringLiteral("T"), QStringLiteral("Sin existencia"), MsgStyle::OkOnly),
              MsgButton::Ok);
    EXPECT_EQ(vistos, (QStringList{"¿Imprimir?", "Sin existencia"}));
    // The third step answers Yes to an OkOnly box; a decided answer is still checked against the
    // box's buttons.
    EXPECT_NONFATAL_FAILURE(ui.messageBox(QStringLiteral("T"), QStringLiteral("Listo"), MsgStyle::OkOnly),
                            "has no button 6");
}

TEST(ScriptedUi, LeftoverStepsFailAtVerify)
{
    ScriptedUi ui;
    ui.answerMessage(MsgButton::Ok).answerPrint({});
    // Only the first of the two steps is used, which leaves the print choice pending.
    ui.messageBox(QStringLiteral("T"), QStringLiteral("Listo"), 0);
    EXPECT_NONFATAL_FAILURE(ui.verify(), "scripted a print output choice was never shown");
    // verify also empties the script, so a leftover step is reported once.
    EXPECT_EQ(ui.pendingSteps(), 0);
}

TEST(ScriptedUi, TheDestructorVerifiesToo)
{
    // The block ends ui's lifetime inside the macro, so the failure caught is the one the
    // destructor reports for the unused step.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedUi ui;
            ui.answerMessage(MsgButton::Ok);
        },
        "scripted a message box was never shown");
}

TEST(ScriptedUi, TextsMissingFromTheCatalogFailUnlessAllowed)
{
    ScriptedUi ui;
    ui.answerMessage(MsgButton::Ok).answerMessage(MsgButton::Ok);
    // The text has the form shown for a number missing from the catalog; the same text passes once
    // allowMissingTexts() is called.
    EXPECT_NONFATAL_FAILURE(
        ui.messageBox(QStringLiteral("T"), QStringLiteral("[Mensaje 14.999 no encontrado]"), 0),
        "names a number missing from the catalog");
    ui.allowMissingTexts();
    ui.messageBox(QStringLiteral("T"), QStringLiteral("[Mensaje 14.999 no encontrado]"), 0);
}

// Q_OBJECT, with the moc include at the end, gives the dialog its own meta-object, so ScriptedUi
// can record its class name as "NameDialog".
class NameDialog : public QDialog
{
    Q_OBJECT
public:
    // The line edit is created with the dialog as parent, so the dialog owns and deletes it.
    NameDialog() : name(new QLineEdit(this)) {}
    QLineEdit* name;
};

TEST_F(ScriptedUiTest, ExecHandsTheDialogToTheScriptThatFillsIt)
{
    ScriptedUi ui;
    ui.answerExecAs<NameDialog>([](NameDialog& d) {
        d.name->setText(QStringLiteral("Ana"));
        return QDialog::Accepted;
    });
    NameDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Empleado"));
    EXPECT_EQ(ui.exec(dialog), QDialog::Accepted);
    // exec also sets the result the script returned on the dialog itself.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.name->text(), QStringLiteral("Ana"));
    EXPECT_EQ(ui.shown().last().dialogClass, QStringLiteral("NameDialog"));
    EXPECT_EQ(ui.shown().last().title, QStringLiteral("Empleado"));

    // A step typed for NameDialog, when given a plain QDialog, fails and rejects instead of
    // calling the script.
    ui.answerExecAs<NameDialog>([](NameDialog&) { return QDialog::Accepted; });
    QDialog other;
    int result = -1;
    EXPECT_NONFATAL_FAILURE(result = ui.exec(other), "the dialog exec'd is a QDialog");
    EXPECT_EQ(result, QDialog::Rejected);
}

TEST(ScriptedUi, BusyDepthIsCountedAndAnUnmatchedPopFails)
{
    ScriptedUi ui;
    {
        // Each BusyCursor pushes on construction and pops when its scope ends, so the depth goes 2
        // then 0, while maxBusyDepth keeps the peak of 2.
        BusyCursor a(ui);
        BusyCursor b(ui);
        EXPECT_EQ(ui.busyDepth(), 2);
    }
    EXPECT_EQ(ui.busyDepth(), 0);
    EXPECT_EQ(ui.maxBusyDepth(), 2);
    // At depth 0 there is no push left to match.
    EXPECT_NONFATAL_FAILURE(ui.popBusy(), "popBusy() without a matching pushBusy()");
}

} // namespace

#include "ScriptedUiTest.moc"
