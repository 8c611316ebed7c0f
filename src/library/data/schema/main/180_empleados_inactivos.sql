-- Employees who left: kept in lists, history and reports, hidden from choosers and new documents.
-- INACTIVO is a boolean (0 / -1); everyone on file when this runs is still active.
ALTER TABLE CatHerrEmpleados ADD COLUMN INACTIVO SMALLINT NOT NULL DEFAULT 0;
