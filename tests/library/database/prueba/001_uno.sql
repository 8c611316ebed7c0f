-- first script of the test set
CREATE TABLE PruebaUno (ID {ID}, COSTO {MONEY});
