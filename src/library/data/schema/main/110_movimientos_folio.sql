-- Movement documents get the number people see, one gap-free series per movement type, like custody
-- and return documents: FOLIO is taken from FoliosDocumento ('ENTRADA', 'SALIDA') last in the
-- transaction that saves the document, so a refused save uses no number. ID_MASTERMOVIMIENTO stays the
-- inner key that lines, serial rows and returns refer to. Documents saved before keep the number they
-- were shown with (their inner key), and each series goes on from the highest of its type.
ALTER TABLE MovimientosMaster ADD COLUMN FOLIO {KEY};
UPDATE MovimientosMaster SET FOLIO = ID_MASTERMOVIMIENTO;
CREATE UNIQUE INDEX UX_MovimientosMaster_Folio ON MovimientosMaster (TIPO, FOLIO);

INSERT INTO FoliosDocumento (CLASE, ULTIMO)
    SELECT 'ENTRADA', COALESCE(MAX(FOLIO), 0) FROM MovimientosMaster WHERE TIPO = 1;
INSERT INTO FoliosDocumento (CLASE, ULTIMO)
    SELECT 'SALIDA', COALESCE(MAX(FOLIO), 0) FROM MovimientosMaster WHERE TIPO = 2;
