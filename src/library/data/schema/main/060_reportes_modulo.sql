-- The module (main window module number) whose Reportes menu offers a catalogue report.
-- NULL: offered by no module menu.
ALTER TABLE CatReportes ADD MODULO {INT};
CREATE INDEX IX_CatReportes_Modulo ON CatReportes (MODULO);
