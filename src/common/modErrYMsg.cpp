/*
 * Turns message numbers and exceptions into what the user sees and what the error log keeps. Texts
 * and messages come from the catalog, with each <?> filled in turn from the arguments, and reach
 * the user through the Ui port. reportOf turns an exception into a Report (number, shown text,
 * detail). deliver then resets the busy pointer, appends one tab-separated log line and shows the
 * text in a critical box. The reportError and deliver paths catch their own failures, so reporting
 * never throws.
 */
#include "modErrYMsg.h"

#include "ServiceError.h"

#include "PrivateFiles.h"
#include <QDateTime>
#include <QDebug>
#include <QFile>

namespace {

constexpr int Module = MessageCatalog::ApplicationModule;
constexpr int MsgInternalError = 2000;
constexpr int MsgUnknownError = 2050;

const QString Placeholder = QStringLiteral("<?>");

// One log line holds one error: line breaks and tabs inside a field become visible escapes.
QString logField(QString text)
{
    // Backslashes are doubled first, so the \n and \t escapes added after them are not doubled
    // again. A carriage return is dropped, so a\r\nb becomes a, a literal backslash-n, then b.
    return text.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'\r', QString())
        .replace(u'\n', QStringLiteral("\\n"))
        .replace(u'\t', QStringLiteral("\\t"));
}

} // namespace

modErrYMsg::modErrYMsg(const MessageCatalog& catalog, Ui& ui, QString errorLogPath)
    : m_catalog(catalog), m_ui(ui), m_logPath(std::move(errorLogPath))
{
}

QString modErrYMsg::fillPlaceholders(QString text, const QStringList& arguments)
{
    // Each argument fills the first remaining <?>: "<?> of <?>" with 5 and 10 gives "5 of 10".
    // Extra arguments are ignored, and extra placeholders stay in the text.
    for (const QString& argument : arguments) {
        const qsizetype at = text.indexOf(Placeholder);
        if (at < 0) break;
        text.replace(at, Placeholder.size(), argument);
    }
    return text;
}

QString modErrYMsg::text(int number, int section, int module) const
{
    // For an absent entry the catalog supplies its missing-entry text, which is noted in the log
    // only once.
    if (auto found = m_catalog.findText(module, section, number)) return *found;
    const QString standIn = MessageCatalog::missingText(module, section, number);
    noteMissing(standIn);
    return standIn;
}

int modErrYMsg::msgBox(int number, int& style, const QStringList& arguments)
{
    return msgBoxWithDefault(number, style, arguments, 0);
}

int modErrYMsg::msgBoxWithDefault(int number, int& style, const QStringList& arguments, int defaultButton)
{
    try {
        // style is a reference, so a caller that passes 0 gets Information back.
        if (style == 0) style = MsgStyle::Information;
        QString message;
        if (auto found = m_catalog.findMessage(Module, number)) {
            message = *found;
        } else {
            message = MessageCatalog::missingMessage(Module, number);
            noteMissing(message);
        }
        message = fillPlaceholders(message, arguments);
        const QString title = MessageCatalog::applicationTitle();
        // Only the question styles return the button pressed. Their flags and the default button
        // are added into one style value, and every other style returns 0.
        if (style == MsgStyle::YesNoCancel || style == MsgStyle::YesNo)
            return m_ui.messageBox(title, message, style + MsgStyle::Question + defaultButton);
        m_ui.messageBox(title, message, style + defaultButton);
        return 0;
    } catch (...) {
        reportError(QStringLiteral("modErrYMsg.msgBox"));
        return 0;
    }
}

int modErrYMsg::showMessage(int number, int style, const QStringList& arguments)
{
    return msgBox(number, style, arguments);
}

bool modErrYMsg::confirmaSiNo(int number, const QStringList& arguments)
{
    int style = MsgStyle::YesNo;
    // The second button is the default, and anything but Yes, a failure included, counts as no.
    return msgBoxWithDefault(number, style, arguments, MsgStyle::DefaultButton2) == MsgButton::Yes;
}

void modErrYMsg::detailBox(int number, const QStringList& details)
{
    try {
        QString message;
        // Detail messages come from DetailModule, not from the application module that msgBox
        // uses.
        if (auto found = m_catalog.findMessage(MessageCatalog::DetailModule, number)) {
            message = *found;
        } else {
            message = MessageCatalog::missingMessage(MessageCatalog::DetailModule, number);
            noteMissing(message);
        }
        m_ui.detailBox(MessageCatalog::applicationTitle(), message, details);
    } catch (...) {
        reportError(QStringLiteral("modErrYMsg.detailBox"));
    }
}

modErrYMsg::Report modErrYMsg::reportOf(const std::exception& error) const
{
    Report r;
    if (const auto* service = dynamic_cast<const ServiceError*>(&error)) {
        // A numbered ServiceError shows its catalog message with its arguments filled in. If the
        // catalog lacks that message, it shows the missing-entry text followed by the arguments
        // joined by commas, so the values still appear. Number 0 shows the error's own text.
        if (service->messageNumber() != 0) {
            r.number = service->messageNumber();
            const auto found = m_catalog.findMessage(Module, r.number);
            r.shown = found ? fillPlaceholders(*found, service->arguments())
                            : MessageCatalog::missingMessage(Module, r.number) + u' ' +
                                  service->arguments().join(QStringLiteral(", "));
        } else {
            r.shown = service->text();
        }
        r.detail = service->detail();
        return r;
    }
    r.number = MsgInternalError;
    // Any other std::exception becomes message 2000, with what() decoded as local 8-bit text.
    r.shown =
        fillPlaceholders(m_catalog.message(Module, MsgInternalError), {QString::fromLocal8Bit(error.what())});
    return r;
}

modErrYMsg::Report modErrYMsg::reportOfUnknown() const
{
    Report r;
    r.number = MsgUnknownError;
    r.shown = m_catalog.message(Module, MsgUnknownError);
    return r;
}

QString modErrYMsg::describe(const std::exception& error) const
{
    return reportOf(error).shown;
}

void modErrYMsg::reportError(const QString& source, int extra) noexcept
{
    // Call this inside a catch block: outside one, std::current_exception() is null and nothing is
    // reported.
    reportError(std::current_exception(), source, extra);
}

void modErrYMsg::reportError(const std::exception& error, const QString& source, int extra) noexcept
{
    Report report;
    try {
        // reportOf reads the catalog and can itself throw; the fixed text keeps the report going.
        report = reportOf(error);
    } catch (...) {
        report = Report{MsgInternalError, QStringLiteral("Error interno"), {}};
    }
    deliver(report, source, extra);
}

void modErrYMsg::reportError(const std::exception_ptr& error, const QString& source, int extra) noexcept
{
    if (!error) return; // nothing pending
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        reportError(e, source, extra);
    } catch (...) {
        deliver(reportOfUnknown(), source, extra);
    }
}

void modErrYMsg::deliver(const Report& report, const QString& source, int extra) noexcept
{
    // The pointer first: the user must be able to answer the box.
    try {
        m_ui.resetBusy();
    } catch (...) {
    }
    // The log keeps the detail after " | ", while the box shows only the plain text.
    appendToLog(source, report.number, extra,
                report.detail.isEmpty() ? report.shown
                                        : report.shown + QStringLiteral(" | ") + report.detail);
    try {
        // The user reads the plain message; where it came from is for whoever reads the log.
        m_ui.messageBox(MessageCatalog::applicationTitle(), report.shown, MsgStyle::Critical);
    } catch (...) {
        qWarning("modErrYMsg: the error could not be shown");
    }
}

void modErrYMsg::appendToLog(const QString& source, int number, int extra,
                             const QString& description) const noexcept
{
    try {
        if (m_logPath.isEmpty()) return;
        QFile log(m_logPath);
        if (!PrivateFiles::openAppend(log)) {
            qWarning() << "modErrYMsg: cannot write the error log" << m_logPath << log.errorString();
            return;
        }
        // Fields are the ISO timestamp, source, number, extra and description, separated by tabs;
        // logField keeps each field on one line.
        const QString line = QDateTime::currentDateTime().toString(Qt::ISODate) + u'\t' + logField(source) +
                             u'\t' + QString::number(number) + u'\t' + QString::number(extra) + u'\t' +
                             logField(description) + u'\n';
        log.write(line.toUtf8());
    } catch (...) {
    }
}

void modErrYMsg::noteMissing(const QString& standIn) const
{
    // m_missingLogged changes inside a const method, so each distinct missing text reaches
    // qWarning and the log once per object.
    if (m_missingLogged.contains(standIn)) return;
    m_missingLogged.insert(standIn);
    qWarning() << "modErrYMsg:" << standIn;
    appendToLog(QStringLiteral("clsMensajes"), 0, 0, standIn);
}
