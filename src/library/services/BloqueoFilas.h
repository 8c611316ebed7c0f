#pragma once
// Row-lock clauses for the check-then-write steps of the saves.
//
// On PostgreSQL a row read to decide a write is locked with the clause appended to its SELECT; SQLite's
// writer already holds the whole file, so there the clauses are empty.

#include "Database.h"

#include <QString>

inline QString forUpdate(Backend backend)
{
    return backend == Backend::PostgreSQL ? QStringLiteral(" FOR UPDATE") : QString();
}

// Keeps the row from being deleted or its key changed, without blocking other lockers of the same kind.
inline QString forKeyShare(Backend backend)
{
    return backend == Backend::PostgreSQL ? QStringLiteral(" FOR KEY SHARE") : QString();
}
