#pragma once
// The one text folding of the system: how texts compare without regard to case.
//
// Folding is Unicode upper-casing with QString::toUpper's semantics (full mappings, so "ß" folds to "SS"),
// applied code point by code point; accents stay ("á" folds to "Á", never to "A"). The same function is
// registered as the databases' tc_fold, so a condition gives the same answer in memory and in SQL.
// Folded texts are ordered by code point, which is how SQLite (BINARY) and PostgreSQL (COLLATE "C")
// order UTF-8 text. foldInto reuses its buffer's capacity, so a loop over many rows does not allocate.

#include <QString>
#include <QStringView>
#include <string>

QString foldText(QStringView text);

// Replaces the contents of `out` with the folding of `text`.
void foldInto(QStringView text, std::u16string& out);

// Orders two texts by code point (not by UTF-16 unit): negative, zero or positive.
int compareCodePoints(QStringView a, QStringView b);
