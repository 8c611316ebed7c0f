/*
 * Builds the runtime_error text from the message number, its arguments and detail, or from the
 * plain text alone.
 */
#include "ServiceError.h"

namespace {
std::string describe(int number, const QStringList& arguments, const QString& detail)
{
    // For example "message 2550 (libpq.so.5): reason".
    QString s = QStringLiteral("message %1").arg(number);
    if (!arguments.isEmpty()) s += QStringLiteral(" (%1)").arg(arguments.join(u", "));
    if (!detail.isEmpty()) s += QStringLiteral(": ") + detail;
    return s.toStdString();
}
} // namespace

ServiceError::ServiceError(int messageNumber, QStringList arguments, QString detail)
    : std::runtime_error(describe(messageNumber, arguments, detail)), m_number(messageNumber),
      m_arguments(std::move(arguments)), m_detail(std::move(detail))
{
}

// m_number stays 0, which marks a plain text.
ServiceError::ServiceError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
