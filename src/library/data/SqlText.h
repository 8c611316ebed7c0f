#pragma once
// SqlText: walking a statement's text the way the engines read it, so that a character inside a quoted
// string, a quoted name or a comment is never taken for a placeholder or a statement's end.
//
// Recognised: 'text' (a doubled quote is read as two strings back to back, which comes to the same),
// E'text' with backslash escapes (PostgreSQL), "name", [name] (SQLite, when asked), -- comments to the
// end of the line and /* comments */. An unclosed one runs to the end of the text.

#include <QString>

namespace SqlText {

// When `sql[i]` opens a quoted piece or a comment, the index of its last character; otherwise -1.
qsizetype quotedEnd(const QString& sql, qsizetype i, bool bracketNames);

} // namespace SqlText
