-- Reports defined in the database (the report catalogue). Kinds 1 to 19 are the fixed report files,
-- so a catalogue report takes any other number. One row per table of a report: TABLAREPORTE is the
-- table, filled by the query SENTENCIA_SQL + SENTENCIA_SQL_WHERE + SENTENCIA_SQL_SORT and shown by
-- SUBREPORTE. The rows of one kind share NOMBREREPORTE, DESCRIPCION and the selection columns SEL_*.
-- ORDEN keeps the rows of a kind in the order they were defined.
CREATE TABLE CatReportes (
    ID_DEFINICION {ID},
    TIPOREPORTE {INT} NOT NULL CHECK (TIPOREPORTE < 1 OR TIPOREPORTE > 19),
    ORDEN {INT} NOT NULL DEFAULT 1,
    NOMBREREPORTE VARCHAR(255) NOT NULL CHECK (trim(NOMBREREPORTE) <> ''),
    DESCRIPCION VARCHAR(255),
    SEL_TABLA VARCHAR(128),
    SEL_TABLA_DETALLE VARCHAR(128),
    SEL_COLUMNA_VALOR VARCHAR(128),
    SEL_COLUMNA_TIPO {INT},
    SEL_COLUMNA_DESCRIP1 VARCHAR(128),
    SEL_COLUMNA_DESCRIP2 VARCHAR(128),
    SEL_COLUMNA_DESCRIP3 VARCHAR(128),
    SEL_COLUMNA_WITH1 {INT},
    SEL_COLUMNA_WITH2 {INT},
    SEL_COLUMNA_WITH3 {INT},
    TABLAREPORTE VARCHAR(128),
    SENTENCIA_SQL {TEXT},
    SENTENCIA_SQL_WHERE {TEXT},
    SENTENCIA_SQL_SORT {TEXT},
    SUBREPORTE VARCHAR(128),
    UNIQUE (TIPOREPORTE, ORDEN)
);
