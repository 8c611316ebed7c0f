#include "MailUrl.h"

namespace MailUrl {

namespace {

bool isForbidden(QChar c)
{
    if (c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
        return true;
    switch (c.unicode()) {
    case '?':
    case '&':
    case ':':
    case ',':
    case ';':
    case '<':
    case '>':
        return true;
    default:
        return false;
    }
}

// RFC 3986 unreserved characters stay; everything else is %XX of its UTF-8 bytes.
QByteArray encode(const QString& text)
{
    return QUrl::toPercentEncoding(text);
}

QString withCrLf(const QString& text)
{
    QString s = text;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    return s.replace(u'\n', QStringLiteral("\r\n"));
}

} // namespace

bool isValidAddress(const QString& address)
{
    const QString a = address.trimmed();
    const qsizetype at = a.indexOf(u'@');
    if (at <= 0 || at == a.size() - 1 || a.indexOf(u'@', at + 1) >= 0) return false;
    for (const QChar c : a)
        if (isForbidden(c)) return false;
    return true;
}

std::optional<QUrl> build(const QString& address, const QString& subject, const QString& body)
{
    if (!isValidAddress(address)) return std::nullopt;
    // '@' and the characters of a dotted name may stand as they are; '%', '#', '/' and the rest are encoded.
    QByteArray url = "mailto:" + QUrl::toPercentEncoding(address.trimmed(), "@!$'()*+=");
    QByteArray query;
    if (!subject.isEmpty()) query += "subject=" + encode(subject);
    if (!body.isEmpty()) query += (query.isEmpty() ? "" : "&") + QByteArray("body=") + encode(withCrLf(body));
    if (!query.isEmpty()) url += '?' + query;
    return QUrl::fromEncoded(url, QUrl::StrictMode);
}

} // namespace MailUrl
