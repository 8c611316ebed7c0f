-- Movement documents can be cancelled: a cancelled document stays in the database, with its lines and
-- serial rows, as the record of what happened, but it no longer counts for stock, lists or the kardex.
-- Only the library sets the mark, in the same transaction that puts the stock and the units back (the
-- write-off exit of a return is cancelled together with the return).
ALTER TABLE MovimientosMaster ADD COLUMN CANCELADO {BOOL} NOT NULL DEFAULT 0 CHECK (CANCELADO IN (0, -1));

-- The date of the latest document bounds the date of the next one: one index lookup.
CREATE INDEX IX_MovimientosMaster_FechaDocumento ON MovimientosMaster (FECHA, ID_MASTERMOVIMIENTO);
