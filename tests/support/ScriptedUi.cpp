/*
 * Implements the scripted Ui. Each modal call checks its text where there is one, builds a Shown
 * record, takes the next step of the script if it has the same kind, records the interaction and
 * then answers from the step or as a user backing out. Busy calls keep a depth counter with a
 * credit that lets guards outlive a reset. Non-modal calls are only counted or stored.
 */
#include "ScriptedUi.h"

#include "MessageCatalog.h"
#include "QtUi.h"

#include <gtest/gtest.h>

namespace {

QString shorten(const QString& text)
{
    // Newlines become "\n" so a failure message stays on one line. A 200-character text becomes
    // 117 characters plus "...", which is 120 in all.
    QString s = text;
    s.replace(u'\n', QStringLiteral("\\n"));
    return s.size() > 120 ? s.left(117) + QStringLiteral("...") : s;
}

// What a user backing out of a message box presses.
int backOutButton(int style)
{
    const QList<int> buttons = QtUi::buttonsOfStyle(style);
    // Cancel is preferred, then No, then Abort; otherwise the first button of the style.
    for (int preferred : {MsgButton::Cancel, MsgButton::No, MsgButton::Abort})
        if (buttons.contains(preferred)) return preferred;
    return buttons.first();
}

} // namespace

ScriptedUi::~ScriptedUi()
{
    // Steps left unused fail the test even when the test never calls verify itself.
    verify();
}

QString ScriptedUi::kindName(Kind kind)
{
    switch (kind) {
    case Kind::MessageBox:
        return QStringLiteral("a message box");
    case Kind::DetailBox:
        return QStringLiteral("a detail box");
    case Kind::OpenFile:
        return QStringLiteral("an open-file choice");
    case Kind::OpenFiles:
        return QStringLiteral("an open-files choice");
    case Kind::SaveFile:
        return QStringLiteral("a save-file choice");
    case Kind::PrintChoice:
        return QStringLiteral("a print output choice");
    case Kind::Exec:
        return QStringLiteral("an exec'd dialog");
    }
    // Reached only for a value outside the enum.
    return {};
}

ScriptedUi::Shown ScriptedUi::shownOf(Kind kind, const QString& title, const QString& text, int style)
{
    Shown s;
    s.kind = kind;
    s.title = title;
    s.text = text;
    s.style = style;
    return s;
}

void ScriptedUi::failAt(const std::source_location& where, const QString& message)
{
    // The failure is reported at the place where the step was scripted, not here, and it is
    // non-fatal, so the test goes on.
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << message.toStdString();
}

ScriptedUi& ScriptedUi::add(Step step)
{
    // Steps are appended here and consumed from the front by take.
    m_script.append(std::move(step));
    return *this;
}

ScriptedUi& ScriptedUi::answerMessage(int button, const QString& textContains, std::source_location where)
{
    Step s(Kind::MessageBox, where);
    s.button = button;
    s.contains = textContains;
    return add(std::move(s));
}

ScriptedUi& ScriptedUi::answerAnyMessage(MessageAnswer decide, std::source_location where)
{
    // The button stays 0 until decide supplies it when the box is shown.
    Step s(Kind::MessageBox, where);
    s.decide = std::move(decide);
    return add(std::move(s));
}

ScriptedUi& ScriptedUi::expectDetailBox(const QString& textContains, std::source_location where)
{
    Step s(Kind::DetailBox, where);
    s.contains = textContains;
    return add(std::move(s));
}

ScriptedUi& ScriptedUi::answerOpenFile(const QString& path, std::source_location where)
{
    Step s(Kind::OpenFile, where);
    s.path = path;
    return add(std::move(s));
}

ScriptedUi& ScriptedUi::answerOpenFiles(const QStringList& paths, std::source_location where)
{
    Step s(Kind::OpenFiles, where);
    s.paths = paths;
    return add(std::move(s));
}

ScriptedUi& ScriptedUi::answerSaveFile(const QString& path, std::source_location where)
{
    Step s(Kind::SaveFile, where);
    s.path = path;
    return add(std::move(s));
}

ScriptedUi& ScriptedUi::answerPrint(const PrintChoice& choice, std::source_location where)
{
    Step s(Kind::PrintChoice, where);
    s.print = choice;
    return add(std::move(s));
}

ScriptedUi& ScriptedUi::answerExec(ExecAnswer answer, std::source_location where)
{
    Step s(Kind::Exec, where);
    s.exec = std::move(answer);
    return add(std::move(s));
}

void ScriptedUi::verify()
{
    for (const Step& step : m_script)
        failAt(step.where, QStringLiteral("scripted %1 was never shown").arg(kindName(step.kind)));
    // Clearing means the destructor's own verify does not report the same steps a second time.
    m_script.clear();
}

std::optional<ScriptedUi::Step> ScriptedUi::take(Kind kind, const QString& what)
{
    if (m_script.isEmpty()) {
        ADD_FAILURE() << "ScriptedUi: unexpected " << what.toStdString() << " (nothing scripted)";
        return std::nullopt;
    }
    // A mismatched step is not consumed: a later interaction of its kind can still use it, or
    // verify reports it.
    if (m_script.first().kind != kind) {
        failAt(m_script.first().where, QStringLiteral("scripted %1, but the next interaction was %2")
                                           .arg(kindName(m_script.first().kind), what));
        return std::nullopt;
    }
    return m_script.takeFirst();
}

void ScriptedUi::checkText(const QString& text, const QString& what) const
{
    if (!m_allowMissing && MessageCatalog::isMissingText(text))
        ADD_FAILURE() << "ScriptedUi: " << what.toStdString()
                      << " names a number missing from the catalog: " << shorten(text).toStdString();
}

int ScriptedUi::messageBox(const QString& title, const QString& text, int style)
{
    const QString what = QStringLiteral("%1 \"%2\"").arg(kindName(Kind::MessageBox), shorten(text));
    // Runs before take, so unscripted message boxes are checked against the catalog too.
    checkText(text, what);
    Shown shown = shownOf(Kind::MessageBox, title, text, style);
    auto step = take(Kind::MessageBox, what);
    shown.scripted = step.has_value();
    m_shown.append(shown);
    // With no step there is no further check, only the back-out answer.
    if (!step) return backOutButton(style);
    // The button that decide returns goes through the same button check as a fixed one.
    if (step->decide) step->button = step->decide(text, style);
    // Failing checks do not change the answer: the scripted button is still returned.
    if (!step->contains.isEmpty() && !text.contains(step->contains))
        failAt(step->where, QStringLiteral("the message box reads \"%1\", which does not contain \"%2\"")
                                .arg(shorten(text), step->contains));
    if (!QtUi::buttonsOfStyle(style).contains(step->button))
        failAt(step->where,
               QStringLiteral("the message box (style %1) has no button %2").arg(style).arg(step->button));
    return step->button;
}

void ScriptedUi::detailBox(const QString& title, const QString& text, const QStringList& details)
{
    const QString what = QStringLiteral("%1 \"%2\"").arg(kindName(Kind::DetailBox), shorten(text));
    checkText(text, what);
    Shown shown = shownOf(Kind::DetailBox, title, text);
    shown.details = details;
    const auto step = take(Kind::DetailBox, what);
    shown.scripted = step.has_value();
    m_shown.append(shown);
    // A detail box has no answer; its step can only check the text.
    if (step && !step->contains.isEmpty() && !text.contains(step->contains))
        failAt(step->where, QStringLiteral("the detail box reads \"%1\", which does not contain \"%2\"")
                                .arg(shorten(text), step->contains));
}

QString ScriptedUi::chooseOpenFile(const FileDialogRequest& request)
{
    Shown shown = shownOf(Kind::OpenFile, request.title);
    shown.request = request;
    const auto step =
        take(Kind::OpenFile, QStringLiteral("%1 \"%2\"").arg(kindName(Kind::OpenFile), request.title));
    shown.scripted = step.has_value();
    m_shown.append(shown);
    // No step gives an empty path, the same as a user cancelling.
    return step ? step->path : QString();
}

QStringList ScriptedUi::chooseOpenFiles(const FileDialogRequest& request)
{
    Shown shown = shownOf(Kind::OpenFiles, request.title);
    shown.request = request;
    const auto step =
        take(Kind::OpenFiles, QStringLiteral("%1 \"%2\"").arg(kindName(Kind::OpenFiles), request.title));
    shown.scripted = step.has_value();
    m_shown.append(shown);
    return step ? step->paths : QStringList();
}

QString ScriptedUi::chooseSaveFile(const FileDialogRequest& request)
{
    Shown shown = shownOf(Kind::SaveFile, request.title);
    shown.request = request;
    const auto step =
        take(Kind::SaveFile, QStringLiteral("%1 \"%2\"").arg(kindName(Kind::SaveFile), request.title));
    shown.scripted = step.has_value();
    m_shown.append(shown);
    return step ? step->path : QString();
}

PrintChoice ScriptedUi::choosePrintOutput(const QString& title)
{
    Shown shown = shownOf(Kind::PrintChoice, title);
    const auto step =
        take(Kind::PrintChoice, QStringLiteral("%1 \"%2\"").arg(kindName(Kind::PrintChoice), title));
    shown.scripted = step.has_value();
    m_shown.append(shown);
    return step ? step->print : PrintChoice{};
}

bool ScriptedUi::openUrl(const QUrl& url)
{
    // The URL is always recorded, and the answer is the configured result whatever it is.
    m_urls.append(url);
    return m_openUrlResult;
}

void ScriptedUi::beep()
{
    ++m_beeps;
}

void ScriptedUi::pushBusy()
{
    // Push, push, pop leaves depth 1 and maximum 2.
    m_maxBusyDepth = std::max(m_maxBusyDepth, ++m_busyDepth);
}

void ScriptedUi::popBusy()
{
    // Example: two pushes and then resetBusy give depth 0 and credit 2. The next two pops use up
    // the credit, and a third pop fails the test.
    if (m_busyDepth > 0) {
        --m_busyDepth;
    } else if (m_resetCredit > 0) {
        --m_resetCredit; // a guard outliving the error reporter's reset
    } else {
        ADD_FAILURE() << "ScriptedUi: popBusy() without a matching pushBusy()";
    }
}

void ScriptedUi::resetBusy()
{
    ++m_resets;
    m_resetCredit += m_busyDepth;
    m_busyDepth = 0;
}

int ScriptedUi::exec(QDialog& dialog)
{
    const QString cls = QString::fromLatin1(dialog.metaObject()->className());
    Shown shown = shownOf(Kind::Exec, dialog.windowTitle());
    shown.dialogClass = cls;
    const auto step =
        take(Kind::Exec, QStringLiteral("%1 %2 \"%3\"").arg(kindName(Kind::Exec), cls, dialog.windowTitle()));
    shown.scripted = step.has_value();
    m_shown.append(shown);
    // With no step, or a step without an exec answer, the result is Rejected; setResult makes
    // dialog.result() agree with the return value.
    const int result = step && step->exec ? step->exec(dialog) : static_cast<int>(QDialog::Rejected);
    dialog.setResult(result);
    return result;
}

QStringList ScriptedUi::messageTexts() const
{
    QStringList texts;
    for (const Shown& s : m_shown)
        if (s.kind == Kind::MessageBox) texts << s.text;
    return texts;
}

QList<int> ScriptedUi::messageStyles() const
{
    QList<int> styles;
    for (const Shown& s : m_shown)
        if (s.kind == Kind::MessageBox) styles << s.style;
    return styles;
}

void ScriptedUi::clearRecords()
{
    m_shown.clear();
    m_urls.clear();
    m_beeps = 0;
    // The maximum restarts from the current depth, not zero, so guards still held keep counting.
    // The script and the reset credit are left untouched.
    m_maxBusyDepth = m_busyDepth;
    m_resets = 0;
}
