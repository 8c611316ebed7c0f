-- Custody and return documents: a number series per kind, and cancellation.
--
-- Numbers. DOCUMENTO stays the inner key that lines refer to. FOLIO is the number people see, one
-- series per kind (custody 1, 2, 3 ... and returns 1, 2, 3 ...), taken from FoliosDocumento by the
-- library in the transaction that saves the document, so a failed save uses no number. Existing
-- documents keep their number.
--
-- Cancellation. A cancelled document (CANCELADO = -1) stays in the database with its lines, out of
-- every list and query, and no longer counts for stock: its stock and units were put back by the same
-- transaction that marked it. A cancelled return marks its lines too, so that a unit it brought back
-- may be returned again from the same custody line, and the write-off exit saved with it
-- is cancelled with it (MovimientosMaster.CANCELADO). Whoever recomputes stock from the documents
-- leaves out every row marked cancelled.

ALTER TABLE ResguardosMaster ADD COLUMN FOLIO {KEY};
UPDATE ResguardosMaster SET FOLIO = DOCUMENTO;
CREATE UNIQUE INDEX UX_ResguardosMaster_Folio ON ResguardosMaster (TIPO, FOLIO);

-- The last number given per kind of document ('RESGUARDO', 'DEVOLUCION').
CREATE TABLE FoliosDocumento (
    CLASE VARCHAR(30) NOT NULL PRIMARY KEY,
    ULTIMO {KEY} NOT NULL DEFAULT 0 CHECK (ULTIMO >= 0)
);
INSERT INTO FoliosDocumento (CLASE, ULTIMO)
    SELECT 'RESGUARDO', COALESCE(MAX(FOLIO), 0) FROM ResguardosMaster WHERE TIPO = 1;
INSERT INTO FoliosDocumento (CLASE, ULTIMO)
    SELECT 'DEVOLUCION', COALESCE(MAX(FOLIO), 0) FROM ResguardosMaster WHERE TIPO = 2;

ALTER TABLE ResguardosMaster ADD COLUMN CANCELADO {BOOL} NOT NULL DEFAULT 0 CHECK (CANCELADO IN (0, -1));
ALTER TABLE DevolucionesDetalle ADD COLUMN CANCELADO {BOOL} NOT NULL DEFAULT 0 CHECK (CANCELADO IN (0, -1));

-- A unit comes back at most once from a custody line, among the returns that stand.
DROP INDEX UX_DevolucionesDetalle_Serie;
CREATE UNIQUE INDEX UX_DevolucionesDetalle_Serie ON DevolucionesDetalle (ID_DETALLERESG, ID_SERIE)
    WHERE CANCELADO = 0;


-- The date of the latest document bounds the date of the next one: one index lookup.
CREATE INDEX IX_ResguardosMaster_FechaDocumento ON ResguardosMaster (FECHA, DOCUMENTO);
