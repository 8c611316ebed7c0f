-- The date of the latest standing movement document bounds the date of the next document of any kind,
-- and every save asks for it. The file back end (SQLite 3.15) walks a date-only index for that question
-- only when no other condition stands in the way, so skipping cancelled documents made it read the whole
-- table: with the mark first, the answer is one step down the index.
CREATE INDEX IX_MovimientosMaster_Vigentes ON MovimientosMaster (CANCELADO, FECHA);
DROP INDEX IX_MovimientosMaster_FechaDocumento;
