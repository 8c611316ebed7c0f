#pragma once
// ScriptedUi: the Ui of tests. A script of expected interactions is answered in order; everything shown
// is recorded for assertions.
//
//     ScriptedUi ui;
//     ui.answerMessage(MsgButton::Yes, "¿Desea imprimir")          // the next message box gets Yes
//       .answerExecAs<frmCatHerramienta>([](frmCatHerramienta& f) { f.txtClave->setText("T-1");
//       f.cmdAceptar->click(); return QDialog::Accepted; });
//     screen.doSomething();
//     EXPECT_EQ(ui.messageTexts(), QStringList{"…"});
//
// Modal interactions (message box, detail box, file choices, print choice, exec of a dialog) each
// consume one step of the script, which must be of the same kind. An interaction with nothing (or
// something else) scripted fails the running test with a message naming both, leaves the script as it
// was and answers as a user backing out would: Cancel (No where there is no Cancel), an empty path,
// PrintTarget::Cancel, QDialog::Rejected. Opening a URL, beeps and the hourglass are only recorded.
// A shown text carrying the catalog's stand-in for a missing number fails the test too, unless
// allowMissingTexts() is called. verify() — also run by the destructor — fails the test for every step
// left unused. Each step remembers where it was scripted, for the failure message.

#include "Ui.h"

#include <QDialog>
#include <QList>
#include <QUrl>
#include <functional>
#include <optional>
#include <source_location>

class ScriptedUi : public Ui
{
public:
    enum class Kind
    {
        MessageBox,
        DetailBox,
        OpenFile,
        OpenFiles,
        SaveFile,
        PrintChoice,
        Exec
    };

    // One modal interaction as it happened.
    struct Shown
    {
        Kind kind = Kind::MessageBox;
        QString title; // message and detail boxes, file requests, print choice; exec: the window title
        QString text;  // message and detail boxes
        int style = 0; // message boxes
        QStringList details;
        FileDialogRequest request; // file choices
        QString dialogClass;       // exec: the dialog's class name
        bool scripted = true;      // false when nothing matching was scripted
    };

    using ExecAnswer = std::function<int(QDialog&)>;

    ScriptedUi() = default;
    ~ScriptedUi() override;
    ScriptedUi(const ScriptedUi&) = delete;
    ScriptedUi& operator=(const ScriptedUi&) = delete;

    // --- the script; each call adds one step and returns *this for chaining ---
    // The next message box is answered `button`; when `textContains` is given its text must contain it.
    ScriptedUi& answerMessage(int button, const QString& textContains = {},
                              std::source_location where = std::source_location::current());
    // The next message box, whatever it says, is answered by `decide` (given its text and style): for a
    // step whose message cannot be known beforehand, such as the outcome of a race with another workstation.
    using MessageAnswer = std::function<int(const QString& text, int style)>;
    ScriptedUi& answerAnyMessage(MessageAnswer decide,
                                 std::source_location where = std::source_location::current());
    ScriptedUi& expectDetailBox(const QString& textContains = {},
                                std::source_location where = std::source_location::current());
    // File choices: an empty path (or list) is the user cancelling.
    ScriptedUi& answerOpenFile(const QString& path,
                               std::source_location where = std::source_location::current());
    ScriptedUi& answerOpenFiles(const QStringList& paths,
                                std::source_location where = std::source_location::current());
    ScriptedUi& answerSaveFile(const QString& path,
                               std::source_location where = std::source_location::current());
    ScriptedUi& answerPrint(const PrintChoice& choice,
                            std::source_location where = std::source_location::current());
    // The next exec'd dialog is handed to `answer`, which fills it and returns QDialog::Accepted or
    // Rejected; the dialog's result is set to that.
    ScriptedUi& answerExec(ExecAnswer answer, std::source_location where = std::source_location::current());
    // As answerExec, checking that the dialog is a `D` and handing it over as one.
    template <typename D, typename F>
    ScriptedUi& answerExecAs(F answer, std::source_location where = std::source_location::current())
    {
        return answerExec(
            [answer = std::move(answer), where](QDialog& dialog) -> int {
                D* typed = qobject_cast<D*>(&dialog);
                if (!typed) {
                    failAt(where, QStringLiteral("the dialog exec'd is a %1, not the one scripted")
                                      .arg(QString::fromLatin1(dialog.metaObject()->className())));
                    return QDialog::Rejected;
                }
                return answer(*typed);
            },
            where);
    }

    // What openUrl answers (true unless set).
    void setOpenUrlResult(bool result) { m_openUrlResult = result; }
    // Lets shown texts carry the stand-in of a missing catalog number without failing.
    void allowMissingTexts(bool allow = true) { m_allowMissing = allow; }

    // Fails the running test once for each step not used, and drops them.
    void verify();
    int pendingSteps() const { return static_cast<int>(m_script.size()); }

    // --- what was shown ---
    const QList<Shown>& shown() const { return m_shown; }
    QStringList messageTexts() const; // the texts of the message boxes, in order
    QList<int> messageStyles() const; // their styles
    const QList<QUrl>& openedUrls() const { return m_urls; }
    int beeps() const { return m_beeps; }
    int busyDepth() const { return m_busyDepth; }
    int maxBusyDepth() const { return m_maxBusyDepth; }
    int busyResets() const { return m_resets; }
    void clearRecords();

    // --- Ui ---
    int messageBox(const QString& title, const QString& text, int style) override;
    void detailBox(const QString& title, const QString& text, const QStringList& details) override;
    QString chooseOpenFile(const FileDialogRequest& request) override;
    QStringList chooseOpenFiles(const FileDialogRequest& request) override;
    QString chooseSaveFile(const FileDialogRequest& request) override;
    PrintChoice choosePrintOutput(const QString& title) override;
    bool openUrl(const QUrl& url) override;
    void beep() override;
    void pushBusy() override;
    void popBusy() override;
    void resetBusy() override;
    int exec(QDialog& dialog) override;

    static QString kindName(Kind kind);

private:
    struct Step
    {
        Step(Kind k, std::source_location w) : kind(k), where(w) {}
        Kind kind;
        int button = 0;
        QString contains;
        QString path;
        QStringList paths;
        PrintChoice print;
        ExecAnswer exec;
        MessageAnswer decide;
        std::source_location where;
    };

    ScriptedUi& add(Step step);
    // The next step when it is of `kind`; otherwise fails the test (describing `what`) and gives nothing.
    std::optional<Step> take(Kind kind, const QString& what);
    void checkText(const QString& text, const QString& what) const;
    static Shown shownOf(Kind kind, const QString& title, const QString& text = {}, int style = 0);
    static void failAt(const std::source_location& where, const QString& message);

    QList<Step> m_script;
    QList<Shown> m_shown;
    QList<QUrl> m_urls;
    bool m_openUrlResult = true;
    bool m_allowMissing = false;
    int m_beeps = 0;
    int m_busyDepth = 0;
    int m_maxBusyDepth = 0;
    int m_resets = 0;
    int m_resetCredit = 0; // pops the guards still owe after a reset
};
