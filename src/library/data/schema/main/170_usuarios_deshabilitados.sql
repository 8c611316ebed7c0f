-- A user can be disabled instead of deleted: a user who captured documents stays in Usuarios (the
-- documents keep the id), cannot log in, and does not count as an administrator. Only the user service
-- sets the mark; the rule that one administrator remains counts enabled users only.
ALTER TABLE Usuarios ADD COLUMN DESHABILITADO {BOOL} NOT NULL DEFAULT 0 CHECK (DESHABILITADO IN (0, -1));
