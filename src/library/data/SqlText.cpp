/*
 * Finds the last index of a quoted string, quoted name or comment that opens at a given position,
 * using lastOr to make an unclosed one run to the end of the text.
 */
#include "SqlText.h"

namespace {

// Turns a not-found -1, or an index past the end, into the text's last index.
qsizetype lastOr(const QString& sql, qsizetype end)
{
    return end < 0 || end >= sql.size() ? sql.size() - 1 : end;
}

bool startsEscapeString(const QString& sql, qsizetype i)
{
    // E'…' where the E is a word of its own (not the end of a name such as "NOMBRE'").
    if (sql[i] != u'E' && sql[i] != u'e') return false;
    if (i + 1 >= sql.size() || sql[i + 1] != u'\'') return false;
    return i == 0 || !(sql[i - 1].isLetterOrNumber() || sql[i - 1] == u'_');
}

} // namespace

qsizetype SqlText::quotedEnd(const QString& sql, qsizetype i, bool bracketNames)
{
    const QChar c = sql[i];
    // Tested before the plain-quote case; a backslash skips the next character, so \' does not
    // close the string.
    if (startsEscapeString(sql, i)) {
        qsizetype end = i + 2;
        while (end < sql.size() && sql[end] != u'\'')
            end += sql[end] == u'\\' ? 2 : 1;
        return lastOr(sql, end);
    }
    if (c == u'\'' || c == u'"') return lastOr(sql, sql.indexOf(c, i + 1));
    if (c == u'[' && bracketNames) return lastOr(sql, sql.indexOf(u']', i + 1));
    if (c == u'-' && i + 1 < sql.size() && sql[i + 1] == u'-') return lastOr(sql, sql.indexOf(u'\n', i));
    if (c == u'/' && i + 1 < sql.size() && sql[i + 1] == u'*') {
        const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
        // end + 1 is the slash of the closing pair.
        return end < 0 ? sql.size() - 1 : end + 1;
    }
    return -1;
}
