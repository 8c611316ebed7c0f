CREATE TABLE PruebaDos (ID {ID});
--@postgresql
CREATE INDEX IX_PruebaDos ON PruebaDos (ID);
