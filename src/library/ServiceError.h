#pragma once
// ServiceError: how every library operation reports a failure.
//
// Either a message number of the catalog (module 14) with the arguments for its "<?>" placeholders, or
// a plain text when no catalogued message fits (a driver's own error text, say). Screens catch it at the
// edge of a procedure and hand it to the error reporter, which turns the number into text.

#include <QString>
#include <QStringList>
#include <stdexcept>

class ServiceError : public std::runtime_error
{
public:
    // A catalogued message with its arguments; `detail` (optional) is appended to the log, not shown.
    ServiceError(int messageNumber, QStringList arguments = {}, QString detail = {});
    // A text of its own.
    explicit ServiceError(const QString& text);

    int messageNumber() const { return m_number; } // 0 for a plain text
    const QStringList& arguments() const { return m_arguments; }
    const QString& text() const { return m_text; } // the plain text, or empty
    const QString& detail() const { return m_detail; }

private:
    int m_number = 0;
    QStringList m_arguments;
    QString m_text;
    QString m_detail;
};
