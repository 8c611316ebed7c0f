-- The module (main window module number: 1 tools, 2 employees, 8 movements …) whose Reportes menu
-- offers a catalogue report. A kind is offered by every module one of its rows names; a kind whose rows
-- name none is printed only by whoever asks for its number.
ALTER TABLE CatReportes ADD MODULO {INT};
CREATE INDEX IX_CatReportes_Modulo ON CatReportes (MODULO, TIPOREPORTE);
