-- Movement documents (entries and exits of the store), their concepts and the serial-numbered units.
--
-- A document is written once, whole, in one transaction, and never changed afterwards. Its number is
-- the identity ID_MASTERMOVIMIENTO. The concept of a document belongs to the same movement type as the
-- document: the composite key (ID_CONCEPTO, TIPO) makes that a rule of the database.

-- Concepts of movements. TIPO 1 entry, 2 exit. Exit concept 7 is the write-off of units returned
-- unusable, which the library uses by its number: SISTEMA marks the concepts it relies on.
CREATE TABLE CatConceptosMovim (
    ID_CONCEPTO {ID},
    TIPO SMALLINT NOT NULL CHECK (TIPO IN (1, 2)),
    SECUENCIA {INT} NOT NULL,
    DESCRIPCION VARCHAR(100) NOT NULL CHECK (trim(DESCRIPCION) <> ''),
    SISTEMA {BOOL} NOT NULL DEFAULT 0 CHECK (SISTEMA IN (0, -1)),
    UNIQUE (ID_CONCEPTO, TIPO)
);
CREATE UNIQUE INDEX UX_CatConceptosMovim_Descripcion ON CatConceptosMovim (TIPO, tc_fold(DESCRIPCION));

-- One row per unit of a tool tracked by serial number. A unit is in exactly one place:
--   UBICACION 1  in the store (ID_EMPLEADO is NULL)
--   UBICACION 2  held by the employee ID_EMPLEADO under custody
--   UBICACION 3  out of the crib for good (written off or taken out by an exit)
-- Rows are never deleted: documents refer to them and they are the history of the unit.
CREATE TABLE SeriesHerramienta (
    ID_SERIE {ID},
    ID_HERRAMIENTA {KEY} NOT NULL REFERENCES CatHerramientas (ID_HERRAMIENTA),
    SERIE_DESC VARCHAR(30) NOT NULL CHECK (trim(SERIE_DESC) <> ''),
    UBICACION SMALLINT NOT NULL DEFAULT 1 CHECK (UBICACION IN (1, 2, 3)),
    ID_EMPLEADO {KEY} REFERENCES CatHerrEmpleados (ID_EMPLEADO),
    CHECK ((UBICACION = 2 AND ID_EMPLEADO IS NOT NULL) OR (UBICACION <> 2 AND ID_EMPLEADO IS NULL))
);
CREATE UNIQUE INDEX UX_SeriesHerramienta_Serie ON SeriesHerramienta (ID_HERRAMIENTA, tc_fold(SERIE_DESC));
CREATE INDEX IX_SeriesHerramienta_Ubicacion ON SeriesHerramienta (ID_HERRAMIENTA, UBICACION);
CREATE INDEX IX_SeriesHerramienta_Empleado ON SeriesHerramienta (ID_EMPLEADO, ID_HERRAMIENTA);

-- Document master. ID_USUARIO is the user who captured it (-1 in a database without users), kept
-- without a foreign key so that removing a user never touches the history.
CREATE TABLE MovimientosMaster (
    ID_MASTERMOVIMIENTO {ID},
    TIPO SMALLINT NOT NULL CHECK (TIPO IN (1, 2)),
    ID_CONCEPTO {KEY} NOT NULL,
    ID_USUARIO {KEY} NOT NULL,
    REFERENCIA VARCHAR(100),
    FECHA {DATE} NOT NULL,
    OBSERVACION {TEXT},
    MONTO {MONEY} NOT NULL DEFAULT 0 CHECK (MONTO >= 0),
    FOREIGN KEY (ID_CONCEPTO, TIPO) REFERENCES CatConceptosMovim (ID_CONCEPTO, TIPO)
);
CREATE INDEX IX_MovimientosMaster_Fecha ON MovimientosMaster (TIPO, FECHA);
CREATE INDEX IX_MovimientosMaster_Concepto ON MovimientosMaster (ID_CONCEPTO, TIPO);

-- Document lines, numbered 1, 2, 3 ... by the library in the order received.
CREATE TABLE MovimientosDetalle (
    ID_DETALLEMOV {ID},
    ID_MASTERMOVIMIENTO {KEY} NOT NULL REFERENCES MovimientosMaster (ID_MASTERMOVIMIENTO),
    PARTIDA {INT} NOT NULL CHECK (PARTIDA > 0),
    ID_HERRAMIENTA {KEY} NOT NULL REFERENCES CatHerramientas (ID_HERRAMIENTA),
    CANTIDAD {MONEY} NOT NULL CHECK (CANTIDAD > 0),
    COSTO {MONEY} NOT NULL DEFAULT 0 CHECK (COSTO >= 0),
    SUBTOTAL {MONEY} NOT NULL DEFAULT 0 CHECK (SUBTOTAL >= 0),
    UNIQUE (ID_MASTERMOVIMIENTO, PARTIDA)
);
CREATE INDEX IX_MovimientosDetalle_Herramienta ON MovimientosDetalle (ID_HERRAMIENTA, ID_MASTERMOVIMIENTO);

-- The units a line brought in (entry) or took out (exit).
CREATE TABLE MovimientosSeries (
    ID_DETALLEMOV {KEY} NOT NULL REFERENCES MovimientosDetalle (ID_DETALLEMOV),
    ID_SERIE {KEY} NOT NULL REFERENCES SeriesHerramienta (ID_SERIE),
    PRIMARY KEY (ID_DETALLEMOV, ID_SERIE)
);
CREATE INDEX IX_MovimientosSeries_Serie ON MovimientosSeries (ID_SERIE);
