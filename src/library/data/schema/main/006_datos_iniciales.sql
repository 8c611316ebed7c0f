-- Rows a new crib starts with: units, classifications, movement concepts and the administrators
-- group. No user is created: a database without users starts without a log-in.
-- Rows with explicit keys move the PostgreSQL identity past them, so the next key is free.

INSERT INTO CatUnidades (DESCRIPCION) VALUES ('Pieza');
INSERT INTO CatUnidades (DESCRIPCION) VALUES ('Juego');
INSERT INTO CatUnidades (DESCRIPCION) VALUES ('Par');
INSERT INTO CatUnidades (DESCRIPCION) VALUES ('Caja');
INSERT INTO CatUnidades (DESCRIPCION) VALUES ('Metro');
INSERT INTO CatUnidades (DESCRIPCION) VALUES ('Rollo');
INSERT INTO CatUnidades (DESCRIPCION) VALUES ('Kilogramo');
INSERT INTO CatUnidades (DESCRIPCION) VALUES ('Litro');

INSERT INTO CatClasificaciones (DESCRIPCION) VALUES ('General');
INSERT INTO CatClasificaciones (DESCRIPCION) VALUES ('Herramienta manual');
INSERT INTO CatClasificaciones (DESCRIPCION) VALUES ('Herramienta eléctrica');
INSERT INTO CatClasificaciones (DESCRIPCION) VALUES ('Instrumento de medición');
INSERT INTO CatClasificaciones (DESCRIPCION) VALUES ('Equipo de seguridad');
INSERT INTO CatClasificaciones (DESCRIPCION) VALUES ('Consumible');

-- Entries (TIPO 1) and exits (TIPO 2). Returned units go back to the store through the return
-- document itself, so there is no entry concept for returns. Exit concept 7 is fixed: the library
-- writes off the units returned unusable with it.
INSERT INTO CatConceptosMovim (ID_CONCEPTO, TIPO, SECUENCIA, DESCRIPCION, SISTEMA) VALUES (1, 1, 1, 'Inventario inicial', 0);
INSERT INTO CatConceptosMovim (ID_CONCEPTO, TIPO, SECUENCIA, DESCRIPCION, SISTEMA) VALUES (2, 1, 2, 'Compra', 0);
INSERT INTO CatConceptosMovim (ID_CONCEPTO, TIPO, SECUENCIA, DESCRIPCION, SISTEMA) VALUES (3, 1, 3, 'Regreso de reparación', 0);
INSERT INTO CatConceptosMovim (ID_CONCEPTO, TIPO, SECUENCIA, DESCRIPCION, SISTEMA) VALUES (4, 1, 4, 'Ajuste de inventario', 0);
INSERT INTO CatConceptosMovim (ID_CONCEPTO, TIPO, SECUENCIA, DESCRIPCION, SISTEMA) VALUES (5, 2, 1, 'Consumo', 0);
INSERT INTO CatConceptosMovim (ID_CONCEPTO, TIPO, SECUENCIA, DESCRIPCION, SISTEMA) VALUES (6, 2, 2, 'Envío a reparación', 0);
INSERT INTO CatConceptosMovim (ID_CONCEPTO, TIPO, SECUENCIA, DESCRIPCION, SISTEMA) VALUES (7, 2, 3, 'Baja por devolución en mal estado', -1);
INSERT INTO CatConceptosMovim (ID_CONCEPTO, TIPO, SECUENCIA, DESCRIPCION, SISTEMA) VALUES (8, 2, 4, 'Baja', 0);
INSERT INTO CatConceptosMovim (ID_CONCEPTO, TIPO, SECUENCIA, DESCRIPCION, SISTEMA) VALUES (9, 2, 5, 'Ajuste de inventario', 0);
--@postgresql
SELECT setval(pg_get_serial_sequence('catconceptosmovim', 'id_concepto'), (SELECT MAX(ID_CONCEPTO) FROM CatConceptosMovim));

INSERT INTO GruposUsuarios (ID_GRUPO_USUARIO, DESCRIPCION, ADMINISTRADOR) VALUES (1, 'Administradores', -1);
--@postgresql
SELECT setval(pg_get_serial_sequence('gruposusuarios', 'id_grupo_usuario'), (SELECT MAX(ID_GRUPO_USUARIO) FROM GruposUsuarios));
