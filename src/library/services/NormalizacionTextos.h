#pragma once
// NormalizacionTextos: brings the keys and names stored before they were normalised into the form the
// services now store (tool keys in NFKC, tool descriptions, maker keys and employee names in NFC, with
// invisible and control characters taken out of keys and names).
//
// It runs once per crib (recorded in VersionEsquema as set "textos"), in one write transaction. Two rows
// that would then become the same key or name (a key with a zero-width space beside the key it imitates,
// full-width digits beside ASCII ones) are never merged and both are left as they are: they are listed,
// kept in the configuration (section "Mantenimiento") for the administrator, who decides which to rename.

#include "Database.h"

#include <QStringList>

namespace NormalizacionTextos {

// Normalises a crib not yet normalised; returns the rows left alone because they collide, one text each
// ("Herramienta 'H-00001' (id 7) = 'H-00001' (id 3)"). Returns nothing when it ran before, or when the
// crib takes no saves.
QStringList Aplica(Database& db);
// The collisions the normalisation listed and nobody has seen yet; Vistos() clears them.
QStringList Pendientes(Database& db);
void Vistos(Database& db);

} // namespace NormalizacionTextos
