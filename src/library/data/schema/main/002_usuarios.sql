-- Users, their groups and their rights.
--
-- A database without rows in Usuarios starts without a log-in and works as the administrator, so no
-- user is seeded. Passwords are never stored: CLAVE_HASH holds a self-describing Argon2id hash string.
-- Rights are granted per module group (ID_GRUPO: 1 catalogues, 2 store) and module (ID_MODULO),
-- either to one user or to one user group, never to both in the same row. A user or group without a
-- row for a module may do everything in it, and an administrator (the user flag or the group flag)
-- has every right.

CREATE TABLE GruposUsuarios (
    ID_GRUPO_USUARIO {ID},
    DESCRIPCION VARCHAR(50) NOT NULL CHECK (trim(DESCRIPCION) <> ''),
    ADMINISTRADOR {BOOL} NOT NULL DEFAULT 0 CHECK (ADMINISTRADOR IN (0, -1))
);
CREATE UNIQUE INDEX UX_GruposUsuarios_Descripcion ON GruposUsuarios (tc_fold(DESCRIPCION));

CREATE TABLE Usuarios (
    ID_USUARIO {ID},
    NOMBRE VARCHAR(50) NOT NULL CHECK (trim(NOMBRE) <> ''),
    CLAVE_HASH VARCHAR(255) NOT NULL CHECK (CLAVE_HASH <> ''),
    ADMINISTRADOR {BOOL} NOT NULL DEFAULT 0 CHECK (ADMINISTRADOR IN (0, -1)),
    ID_GRUPO_USUARIO {KEY} REFERENCES GruposUsuarios (ID_GRUPO_USUARIO)
);
CREATE UNIQUE INDEX UX_Usuarios_Nombre ON Usuarios (tc_fold(NOMBRE));
CREATE INDEX IX_Usuarios_Grupo ON Usuarios (ID_GRUPO_USUARIO);

CREATE TABLE Permisos (
    ID_PERMISO {ID},
    ID_USUARIO {KEY} REFERENCES Usuarios (ID_USUARIO) ON DELETE CASCADE,
    ID_GRUPO_USUARIO {KEY} REFERENCES GruposUsuarios (ID_GRUPO_USUARIO) ON DELETE CASCADE,
    ID_GRUPO SMALLINT NOT NULL CHECK (ID_GRUPO IN (1, 2)),
    ID_MODULO {INT} NOT NULL,
    EJECUCION {BOOL} NOT NULL DEFAULT 0 CHECK (EJECUCION IN (0, -1)),
    ALTAS {BOOL} NOT NULL DEFAULT 0 CHECK (ALTAS IN (0, -1)),
    MODIFICACION {BOOL} NOT NULL DEFAULT 0 CHECK (MODIFICACION IN (0, -1)),
    BAJAS {BOOL} NOT NULL DEFAULT 0 CHECK (BAJAS IN (0, -1)),
    REPORTES {BOOL} NOT NULL DEFAULT 0 CHECK (REPORTES IN (0, -1)),
    CHECK ((ID_USUARIO IS NOT NULL AND ID_GRUPO_USUARIO IS NULL)
        OR (ID_USUARIO IS NULL AND ID_GRUPO_USUARIO IS NOT NULL))
);
CREATE UNIQUE INDEX UX_Permisos_Usuario ON Permisos (ID_USUARIO, ID_GRUPO, ID_MODULO);
CREATE UNIQUE INDEX UX_Permisos_Grupo ON Permisos (ID_GRUPO_USUARIO, ID_GRUPO, ID_MODULO);
