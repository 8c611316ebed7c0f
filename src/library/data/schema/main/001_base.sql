-- Base of the crib database: database settings, links to external databases and the catalogues
-- (units, classifications, tools, employees, packages).
--
-- Conventions kept by every migration of this set:
--   booleans are SMALLINT 0 / -1, and money and quantities are integers of ten-thousandths
--   "no image" is a NULL ID_IMAGEN (images live in the image database, so there is no foreign key)
--   descriptions that must be unique ignore letter case through a unique index on tc_fold(...)
--   no semicolon inside a comment: the migrator splits statements at a semicolon ending a line

-- Database settings by section and key: every value is text.
CREATE TABLE Configuracion (
    SECCION VARCHAR(50) NOT NULL,
    CLAVE VARCHAR(100) NOT NULL,
    VALOR {TEXT},
    PRIMARY KEY (SECCION, CLAVE)
);

-- The company logo printed on reports: at most one row.
CREATE TABLE ConfiguracionLogo (
    ID_LOGO {INT} PRIMARY KEY CHECK (ID_LOGO = 1),
    IMAGEN {BLOB},
    FORMATO VARCHAR(10)
);

-- Links to databases of external applications. The column set is the one external programs expect:
-- CN_PASSWORDADMIN is kept for them but this system never writes a password into it.
CREATE TABLE ConexionesExternas (
    ID_LIGAS {ID},
    CN_DESCRIPCION VARCHAR(255) NULL,
    CN_PROVEEDORID SMALLINT NULL DEFAULT 0,
    CN_ARCHIVODB VARCHAR(255) NULL,
    CN_CATALOGOINICIAL VARCHAR(255) NULL,
    CN_MODELO SMALLINT NULL DEFAULT 0,
    CN_USUARIOID VARCHAR(20) NULL,
    CN_PASSWORDADMIN VARCHAR(20) NULL,
    CN_ESTANDARDB SMALLINT NOT NULL,
    CONSUME SMALLINT NOT NULL,
    CALCULAABAST SMALLINT NOT NULL,
    APLICACION SMALLINT NULL DEFAULT 0,
    CLAVE_UNICA_DB VARCHAR(250) NULL,
    ALMACEN {INT} NULL,
    FECHA {DATE} NULL
);

-- Units of measure (catalogue kind 1).
CREATE TABLE CatUnidades (
    ID_UNIDADES {ID},
    DESCRIPCION VARCHAR(100) NOT NULL CHECK (trim(DESCRIPCION) <> '')
);
CREATE UNIQUE INDEX UX_CatUnidades_Descripcion ON CatUnidades (tc_fold(DESCRIPCION));

-- Classifications of tools (catalogue kind 2). TIPO is kept for the record of the entry dialog.
CREATE TABLE CatClasificaciones (
    ID_CLASIFICACIONES {ID},
    DESCRIPCION VARCHAR(100) NOT NULL CHECK (trim(DESCRIPCION) <> ''),
    TIPO SMALLINT NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX UX_CatClasificaciones_Descripcion ON CatClasificaciones (tc_fold(DESCRIPCION));

-- Tools. Stock lives here and is changed only by the library, inside the transaction of the document
-- that moves it, by conditional updates, and the CHECKs are the last guard against a negative balance.
-- EXISTENCIAS_RESGUARDO is the sum of ExistenciasEmpleado.BALANCE for the tool.
CREATE TABLE CatHerramientas (
    ID_HERRAMIENTA {ID},
    CLAVE_HERRAMIENTA VARCHAR(255) NOT NULL CHECK (trim(CLAVE_HERRAMIENTA) <> ''),
    CLAVE_FABRICANTE VARCHAR(255),
    DESCRIPCION VARCHAR(255) NOT NULL CHECK (trim(DESCRIPCION) <> ''),
    ID_UNIDAD {KEY} REFERENCES CatUnidades (ID_UNIDADES),
    ID_CLASIFICACION {KEY} REFERENCES CatClasificaciones (ID_CLASIFICACIONES),
    ESPECIFICACIONES VARCHAR(255),
    ID_IMAGEN {KEY} CHECK (ID_IMAGEN > 0),
    SERIE {BOOL} NOT NULL DEFAULT 0 CHECK (SERIE IN (0, -1)),
    LOCALIZACION VARCHAR(50) NULL,
    PRECIO {MONEY} NOT NULL DEFAULT 0 CHECK (PRECIO >= 0),
    EXISTENCIAS_ALMACEN {MONEY} NOT NULL DEFAULT 0 CHECK (EXISTENCIAS_ALMACEN >= 0),
    EXISTENCIAS_RESGUARDO {MONEY} NOT NULL DEFAULT 0 CHECK (EXISTENCIAS_RESGUARDO >= 0)
);
CREATE UNIQUE INDEX UX_CatHerramientas_Clave ON CatHerramientas (tc_fold(CLAVE_HERRAMIENTA));
CREATE INDEX IX_CatHerramientas_Unidad ON CatHerramientas (ID_UNIDAD);
CREATE INDEX IX_CatHerramientas_Clasificacion ON CatHerramientas (ID_CLASIFICACION);
CREATE INDEX IX_CatHerramientas_Imagen ON CatHerramientas (ID_IMAGEN);

-- Employees who receive tools. NOMBRE is the one required field and is unique whatever its case.
CREATE TABLE CatHerrEmpleados (
    ID_EMPLEADO {ID},
    NOMBRE VARCHAR(255) NOT NULL CHECK (trim(NOMBRE) <> ''),
    PUESTO VARCHAR(255),
    DEPARTAMENTO VARCHAR(255),
    TELEFONO_DIRECTO VARCHAR(255),
    EXTENCION VARCHAR(255),
    CORREO_ELECTRONICO VARCHAR(255),
    ID_IMAGEN {KEY} CHECK (ID_IMAGEN > 0)
);
CREATE UNIQUE INDEX UX_CatHerrEmpleados_Nombre ON CatHerrEmpleados (tc_fold(NOMBRE));
CREATE INDEX IX_CatHerrEmpleados_Imagen ON CatHerrEmpleados (ID_IMAGEN);

-- Tool packages (catalogue kind 3) and the tools each holds. Removing a package removes its lines,
-- a tool that is in a package cannot be deleted until the line is removed.
CREATE TABLE CatPaquetes (
    ID_PAQUETE {ID},
    DESCRIPCION VARCHAR(100) NOT NULL CHECK (trim(DESCRIPCION) <> '')
);
CREATE UNIQUE INDEX UX_CatPaquetes_Descripcion ON CatPaquetes (tc_fold(DESCRIPCION));

CREATE TABLE PaquetesHerramientas (
    ID_PAQUETE {KEY} NOT NULL REFERENCES CatPaquetes (ID_PAQUETE) ON DELETE CASCADE,
    ID_HERRAMIENTA {KEY} NOT NULL REFERENCES CatHerramientas (ID_HERRAMIENTA),
    CANTIDAD {MONEY} NOT NULL CHECK (CANTIDAD > 0),
    PRIMARY KEY (ID_PAQUETE, ID_HERRAMIENTA)
);
CREATE INDEX IX_PaquetesHerramientas_Herramienta ON PaquetesHerramientas (ID_HERRAMIENTA);
