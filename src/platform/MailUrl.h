#pragma once
// MailUrl: the mailto: URL that starts a message to an employee in the user's mail program.
//
// An address is accepted only when it has exactly one '@', a non-empty part on each side, and none of
// the characters that would change what the URL says: white space, '?', '&', ':', ',', ';', '<', '>'
// or control characters (so a stored address cannot add recipients or headers). Surrounding blanks are
// trimmed first. Subject and body are percent-encoded as UTF-8 (a space is %20, never '+'; a line
// break in the body becomes %0D%0A). Pure functions.

#include <QString>
#include <QUrl>
#include <optional>

namespace MailUrl {

bool isValidAddress(const QString& address);

// The URL, or nothing when the address is not valid. Empty subject or body are left out.
std::optional<QUrl> build(const QString& address, const QString& subject, const QString& body = {});

} // namespace MailUrl
