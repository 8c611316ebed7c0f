#pragma once
// CambioClaveArchivo: gives a file crib and its image database a new password, or their first one.
//
// The program's rule for file cribs is that they are encrypted: a new crib gets a password of at least
// LargoMinimo characters, and an older plain file can be given one here. Re-keying never works on the
// original in place. Each file (the crib, then its image database when there is one) is exported into a
// new file keyed with the new password, and that copy is reopened with it and checked (SQLite's quick
// check, and the same tables as the original) before anything else happens. Then a backup is taken: the
// checked copies are copied into the backup folder, so the backup is encrypted with the new key. Only then
// does each copy take its original's place, by a rename on the same file system. A failure before the
// renames leaves the originals as they were and removes the copies.
//
// No connection to either file may be open: the caller closes the session's database and image database
// first and reopens them with the new password afterwards. Costs a full read and two full writes of each
// file, on the caller's thread.

#include <QString>

namespace CambioClaveArchivo {

constexpr int LargoMinimo = 8;

// Throws 2960 when `clave` has fewer than LargoMinimo characters (spaces count).
void revisaClave(const QString& clave);

// Re-keys the crib at `ruta` from `actual` (empty for a plain file) to `nueva`, and the image database
// beside it. Returns the path of the backup of the crib (its image database's backup lies beside it, named
// as the program names image databases). Throws 2960 (too short), 2001 (`actual` is not the password),
// 2962 (a copy did not check out; nothing was changed), 2185/2186 (the backup folder or file cannot be
// made), 2963 (a file could not take its place; the backup holds the crib with the new password).
QString cambia(const QString& ruta, const QString& actual, const QString& nueva,
               const QString& carpetaRespaldos);

} // namespace CambioClaveArchivo
