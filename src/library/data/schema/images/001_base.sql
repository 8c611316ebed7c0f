-- The image database: pictures of tools and employees, and wide pictures such as a logo.
-- On a file database this set lives in its own file beside the main one, on a server in the same
-- catalog, so its table names must differ from those of the main set. ID_IMAGEN is what tools and
-- employees keep in their ID_IMAGEN (no foreign key can cross the two databases).
-- CLASIFICACION: 1 wide picture (at most 710 x 85), 2 tool or employee picture (at most 215 x 215),
-- 3 is read as 2. IMAGEN holds the bytes of the picture file as it was loaded, FORMATO its kind.
CREATE TABLE CatImagenes (
    ID_IMAGEN {ID},
    DESCRIPCION VARCHAR(255) NOT NULL CHECK (trim(DESCRIPCION) <> ''),
    CLASIFICACION SMALLINT NOT NULL DEFAULT 2 CHECK (CLASIFICACION IN (1, 2, 3)),
    IMAGEN {BLOB} NOT NULL,
    FORMATO VARCHAR(10),
    ANCHO {INT} CHECK (ANCHO > 0),
    ALTO {INT} CHECK (ALTO > 0)
);
CREATE INDEX IX_CatImagenes_Descripcion ON CatImagenes (DESCRIPCION);
