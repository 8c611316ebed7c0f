-- Custody documents (tools handed to an employee), return documents, and what each employee holds.
--
-- Both kinds share one master table and one numbering (DOCUMENTO): TIPO 1 custody, 2 return.
-- Status (ESTATUS) of a custody document: 1 nothing returned, 2 partly returned, 3 all returned.
-- Every return document has status 4. Lines carry the TIPO of their master and refer to it with the
-- composite key (DOCUMENTO, TIPO), so a custody line can never hang under a return and the reverse.

CREATE TABLE ResguardosMaster (
    DOCUMENTO {ID},
    TIPO SMALLINT NOT NULL CHECK (TIPO IN (1, 2)),
    FECHA {DATE} NOT NULL,
    ID_EMPLEADO {KEY} NOT NULL REFERENCES CatHerrEmpleados (ID_EMPLEADO),
    REFERENCIA VARCHAR(100),
    FECHA_LIMITE {DATE},
    ID_USUARIO {KEY} NOT NULL,
    MONTO {MONEY} NOT NULL DEFAULT 0 CHECK (MONTO >= 0),
    OBSERVACION {TEXT},
    ESTATUS SMALLINT NOT NULL CHECK (ESTATUS IN (1, 2, 3, 4)),
    ID_MOVIMIENTO_BAJA {KEY} REFERENCES MovimientosMaster (ID_MASTERMOVIMIENTO),
    UNIQUE (DOCUMENTO, TIPO),
    CHECK ((TIPO = 1 AND ESTATUS IN (1, 2, 3)) OR (TIPO = 2 AND ESTATUS = 4)),
    CHECK (FECHA_LIMITE IS NULL OR (TIPO = 1 AND FECHA_LIMITE >= FECHA)),
    CHECK (ID_MOVIMIENTO_BAJA IS NULL OR TIPO = 2)
);
CREATE INDEX IX_ResguardosMaster_Fecha ON ResguardosMaster (TIPO, FECHA);
CREATE INDEX IX_ResguardosMaster_Empleado ON ResguardosMaster (ID_EMPLEADO, TIPO);
CREATE INDEX IX_ResguardosMaster_Baja ON ResguardosMaster (ID_MOVIMIENTO_BAJA);

-- Custody lines. CANTIDAD_DEVUELTA grows as units come back, and what is still held
-- (CANTIDAD_RESGUARDO - CANTIDAD_DEVUELTA) can never go below zero.
CREATE TABLE ResguardosDetalle (
    ID_DETALLERESG {ID},
    DOCUMENTO {KEY} NOT NULL,
    TIPO SMALLINT NOT NULL DEFAULT 1 CHECK (TIPO = 1),
    PARTIDA {INT} NOT NULL CHECK (PARTIDA > 0),
    ID_HERRAMIENTA {KEY} NOT NULL REFERENCES CatHerramientas (ID_HERRAMIENTA),
    CANTIDAD_RESGUARDO {MONEY} NOT NULL CHECK (CANTIDAD_RESGUARDO > 0),
    CANTIDAD_DEVUELTA {MONEY} NOT NULL DEFAULT 0
        CHECK (CANTIDAD_DEVUELTA >= 0 AND CANTIDAD_DEVUELTA <= CANTIDAD_RESGUARDO),
    FOREIGN KEY (DOCUMENTO, TIPO) REFERENCES ResguardosMaster (DOCUMENTO, TIPO) ON DELETE CASCADE,
    UNIQUE (DOCUMENTO, PARTIDA)
);
CREATE INDEX IX_ResguardosDetalle_Herramienta ON ResguardosDetalle (ID_HERRAMIENTA, DOCUMENTO);

-- The serial-numbered units handed over on a custody line.
CREATE TABLE ResguardosSeries (
    ID_DETALLERESG {KEY} NOT NULL REFERENCES ResguardosDetalle (ID_DETALLERESG) ON DELETE CASCADE,
    ID_SERIE {KEY} NOT NULL REFERENCES SeriesHerramienta (ID_SERIE),
    PRIMARY KEY (ID_DETALLERESG, ID_SERIE)
);
CREATE INDEX IX_ResguardosSeries_Serie ON ResguardosSeries (ID_SERIE);

-- Return lines: one per returned unit (or quantity of a tool without serial numbers) against the
-- custody line it comes back from, with its return state: 1 good, 2 worn, 3 unusable (written off),
-- 4 needs repair, 5 incomplete. A serial-numbered unit must be one that was handed over on that
-- custody line, and it comes back at most once from it.
CREATE TABLE DevolucionesDetalle (
    ID_DETALLEDEV {ID},
    DOCUMENTO {KEY} NOT NULL,
    TIPO SMALLINT NOT NULL DEFAULT 2 CHECK (TIPO = 2),
    PARTIDA {INT} NOT NULL CHECK (PARTIDA > 0),
    ID_DETALLERESG {KEY} NOT NULL REFERENCES ResguardosDetalle (ID_DETALLERESG),
    ID_HERRAMIENTA {KEY} NOT NULL REFERENCES CatHerramientas (ID_HERRAMIENTA),
    CANTIDAD {MONEY} NOT NULL CHECK (CANTIDAD > 0),
    ID_SERIE {KEY} REFERENCES SeriesHerramienta (ID_SERIE),
    ESTADO_DEVOLUCION SMALLINT NOT NULL DEFAULT 1 CHECK (ESTADO_DEVOLUCION BETWEEN 1 AND 5),
    OBSERVACION {TEXT},
    FOREIGN KEY (DOCUMENTO, TIPO) REFERENCES ResguardosMaster (DOCUMENTO, TIPO) ON DELETE CASCADE,
    FOREIGN KEY (ID_DETALLERESG, ID_SERIE) REFERENCES ResguardosSeries (ID_DETALLERESG, ID_SERIE),
    UNIQUE (DOCUMENTO, PARTIDA)
);
CREATE INDEX IX_DevolucionesDetalle_Resguardo ON DevolucionesDetalle (ID_DETALLERESG);
CREATE INDEX IX_DevolucionesDetalle_Herramienta ON DevolucionesDetalle (ID_HERRAMIENTA, DOCUMENTO);
CREATE UNIQUE INDEX UX_DevolucionesDetalle_Serie ON DevolucionesDetalle (ID_DETALLERESG, ID_SERIE);

-- What each employee holds of each tool: kept by the library in the same transaction as the custody
-- or return document that changes it, so that stock by employee is a read. A row at 0 may stay.
CREATE TABLE ExistenciasEmpleado (
    ID_EMPLEADO {KEY} NOT NULL REFERENCES CatHerrEmpleados (ID_EMPLEADO),
    ID_HERRAMIENTA {KEY} NOT NULL REFERENCES CatHerramientas (ID_HERRAMIENTA),
    BALANCE {MONEY} NOT NULL DEFAULT 0 CHECK (BALANCE >= 0),
    PRIMARY KEY (ID_EMPLEADO, ID_HERRAMIENTA)
);
CREATE INDEX IX_ExistenciasEmpleado_Herramienta ON ExistenciasEmpleado (ID_HERRAMIENTA);
