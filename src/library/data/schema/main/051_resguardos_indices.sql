-- Indexes for the custody queries, chosen by their plans on a crib of years.
--
-- The latest standing document's date (which bounds the next one's) is read newest first along
-- (CANCELADO, FECHA), as the movements' is: the date index alone leaves the planner a full scan.
DROP INDEX IX_ResguardosMaster_FechaDocumento;
CREATE INDEX IX_ResguardosMaster_Vigentes ON ResguardosMaster (CANCELADO, FECHA);

-- What an employee still holds is read from that employee's standing custody documents by number:
-- with all four fields in one index the planner never walks every document of the kind for the order.
CREATE INDEX IX_ResguardosMaster_EmpleadoFolio ON ResguardosMaster (ID_EMPLEADO, TIPO, CANCELADO, FOLIO);

-- Stock by employee reads the holdings above zero: the rows that fell to zero stay (and outnumber the
-- others by far on a crib of years), so the index holds only the others.
CREATE INDEX IX_ExistenciasEmpleado_Tenencias ON ExistenciasEmpleado (ID_EMPLEADO, ID_HERRAMIENTA)
    WHERE BALANCE > 0;
