-- Tools that linked databases use. A database linked in ConexionesExternas records here, by its unique
-- key, each tool of this crib it refers to, and clears the record when it stops. A link "still refers to"
-- a tool while its ConexionesExternas row exists and a row here with its key names the tool; removing the
-- link removes its rows. The foreign key (no cascade) keeps a tool in use by a link from being deleted.
CREATE TABLE LigasHerramientas (
    CLAVE_UNICA_DB VARCHAR(250) NOT NULL,
    ID_HERRAMIENTA {KEY} NOT NULL REFERENCES CatHerramientas (ID_HERRAMIENTA),
    PRIMARY KEY (CLAVE_UNICA_DB, ID_HERRAMIENTA)
);
CREATE INDEX IX_LigasHerramientas_Herramienta ON LigasHerramientas (ID_HERRAMIENTA);
CREATE INDEX IX_ConexionesExternas_Clave ON ConexionesExternas (CLAVE_UNICA_DB);
