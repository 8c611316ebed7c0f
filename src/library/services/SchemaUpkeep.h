#pragma once
// Schema upkeep run at every connect: the database's link key, the links table and the location column.
//
// Each step is idempotent: a database that already has what a step makes is left as it is, so running
// them on every connect (start-up and reconnect alike) costs a few reads. A step the database refuses
// throws ServiceError and writes no flag.

#include "clsSrvConfiguracion.h"

#include <functional>

namespace SchemaUpkeep {

// Returns the database's link key (QZINTERFACE / ClaveDeLigaExterna), creating it with `newKey` once.
QString AseguraClaveDeLiga(clsSrvConfiguracion& config, const std::function<QString()>& newKey);
// Creates ConexionesExternas when the database has no such table; an existing one is never altered.
// Returns true when it created the table.
bool AseguraConexionesExternas(clsSrvConfiguracion& config);
// Adds CatHerramientas.LOCALIZACION unless GENERAL / CreaCampoAddCatHerr says it was added, then sets
// the flag. A column that is already there (a flag lost or never written) is not added twice.
// Returns true when it ran the ALTER statement.
bool AgregaCampoLocalizacion(clsSrvConfiguracion& config, Database& db);

// A new unique key for a database ("{…}" form of a random UUID).
QString NuevaClaveUnica();

} // namespace SchemaUpkeep
