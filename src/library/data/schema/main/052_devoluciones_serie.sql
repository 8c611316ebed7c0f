-- The units a return brought back, by unit: the foreign key to SeriesHerramienta is checked through it
-- when a unit without history is removed, instead of reading every return line.
CREATE INDEX IX_DevolucionesDetalle_IdSerie ON DevolucionesDetalle (ID_SERIE);
