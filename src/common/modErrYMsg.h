#pragma once
// modErrYMsg: catalogued messages and the central error reporter.
//
// Four procedures every screen uses: the text lookup (a caption by section and number), the message box
// (a message by number with its "<?>" placeholders filled, titled with the application title), the error
// reporter that every error trap calls, and the detail message box (a module 2 message with a list of
// lines). All user interaction goes through the Ui port, so every path can be tested offscreen.
//
// The error reporter shows the error (a ServiceError's catalogued message with its arguments, a plain
// text as it stands, any other exception's what() inside message 2000), puts the normal pointer back,
// and appends one line to the error log: time, source, number, extra number and description (and a
// ServiceError's detail). It never throws, and none of these procedures raises to its caller: their own
// failures are reported and they return an empty text or 0.
//
// One instance per process, created by Main over the catalog, the Ui and the log path; tests make
// their own over a ScriptedUi. Holds references: the catalog and the Ui must outlive it.

#include "MessageCatalog.h"
#include "Ui.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <exception>

class modErrYMsg
{
public:
    modErrYMsg(const MessageCatalog& catalog, Ui& ui, QString errorLogPath);

    // The catalog behind the texts, for the parts (reports) that look texts up themselves.
    const MessageCatalog& catalog() const { return m_catalog; }

    // Text lookup: the text `section.number` of `module`. A missing number gives the catalog's stand-in
    // text and is written to the error log.
    QString text(int number, int section, int module = MessageCatalog::ApplicationModule) const;

    // Message box: message `number` of module 14, placeholders filled from `arguments`. Style 0 becomes
    // 64 (information), and `style` is changed so the caller sees it. Styles 3 and 4 (exactly) are shown
    // with the question icon added and return the button pressed (MsgButton); every other style is shown
    // as it is and returns 0.
    int msgBox(int number, int& style, const QStringList& arguments = {});
    // The same with the style passed by value.
    int showMessage(int number, int style = 0, const QStringList& arguments = {});
    // msgBox with a default button (MsgStyle::DefaultButton2 or 3) added to the box shown.
    int msgBoxWithDefault(int number, int& style, const QStringList& arguments, int defaultButton);
    // A yes/no question whose safe answer is No (deleting, overwriting): No is the default button, so
    // Enter alone does nothing. Returns true for Yes.
    bool confirmaSiNo(int number, const QStringList& arguments = {});

    // Detail message box: message `number` of module 2 with the list of detail lines.
    void detailBox(int number, const QStringList& details);

    // Error reporter. Without an exception argument it reports the exception being handled (call it
    // inside a catch block); outside one it does nothing. `source` names the procedure that trapped it.
    void reportError(const QString& source = {}, int extra = 0) noexcept;
    void reportError(const std::exception& error, const QString& source = {}, int extra = 0) noexcept;
    void reportError(const std::exception_ptr& error, const QString& source = {}, int extra = 0) noexcept;

    // Runs `body`, trapping whatever it throws into the error reporter. Returns true when it finished.
    template <typename F> bool trap(const QString& source, F&& body) noexcept
    {
        try {
            body();
            return true;
        } catch (...) {
            reportError(source);
            return false;
        }
    }

    // Replaces, for each argument in order, the first "<?>" of the current text: a placeholder brought
    // in by an argument is the next one filled. Surplus placeholders stay; surplus arguments are ignored.
    static QString fillPlaceholders(QString text, const QStringList& arguments);

    // What the user is shown for an error (without the source line).
    QString describe(const std::exception& error) const;

    const QString& errorLogPath() const { return m_logPath; }

private:
    struct Report
    {
        int number = 0; // catalog message number; 0 when the error has none
        QString shown;  // what the user reads
        QString detail; // only for the log
    };
    Report reportOf(const std::exception& error) const;
    Report reportOfUnknown() const;
    void deliver(const Report& report, const QString& source, int extra) noexcept;
    void appendToLog(const QString& source, int number, int extra, const QString& description) const noexcept;
    void noteMissing(const QString& standIn) const;

    const MessageCatalog& m_catalog;
    Ui& m_ui;
    QString m_logPath;
    mutable QSet<QString> m_missingLogged; // each missing number is logged once
};
