#pragma once
// clsSrvEmpleados: the employee catalogue service (CatHerrEmpleados), the people tools are lent to.
//
// Each operation is one transaction on the connection it was given (a list is one statement). Lists come
// back with declared columns, the same on both back ends, ordered by the folded name (code point order).
// Conditions go through Condition with the fields of employeeFields(); nothing a user typed reaches the
// SQL text.
//
// Rules of this service:
// - NOMBRE is required and unique whatever its case (a unique index on tc_fold(NOMBRE)): two workstations
//   adding "Ana" and "ANA" at once end with one employee, the other gets message 2101. Names are stored
//   without leading or trailing blanks.
// - "No image" is NULL; an ID_IMAGEN of -1 (or 0) from the editor is stored as NULL.
// - INACTIVO marks an employee who left: he stays in lists, history and reports, and choosers of new
//   documents leave him out ("INACTIVO = FALSE"). One who holds tools cannot be marked (message 2708).
// - An employee who has or had custody (a custody or return document, holdings, a unit in hand) is never
//   deleted: EliminaEmpleado answers false and changes nothing.
//
// Not thread-safe (neither is the connection).

#include "Database.h"
#include "RecordSet.h"

#include <QString>

class SqlFieldMap;

class clsSrvEmpleados
{
public:
    explicit clsSrvEmpleados(Database& db);

    // The catalogued text naming what the next save or delete does; kept and read back by TextoProceso.
    void AsignaTextoProceso(const QString& texto);
    const QString& TextoProceso() const { return m_textoProceso; }

    // True when some employee satisfies `condicion` ("NOMBRE = 'Ana'"); throws for a condition that does
    // not parse or names an unknown field.
    bool ExisteNombreEmpleado(const QString& condicion);

    // Adds the employee of the first row of `registro` (NOMBRE, PUESTO, DEPARTAMENTO, TELEFONO_DIRECTO,
    // EXTENCION, CORREO_ELECTRONICO, ID_IMAGEN, INACTIVO; absent fields are empty) and returns its
    // ID_EMPLEADO. Throws ServiceError: 2101 name in use, 2102 blank name, 2103 a text longer than 255
    // characters.
    qint64 AgregaEmpleado(const RecordSet& registro);
    // Changes employee `idEmpleado`; fields absent from the record set keep their stored values. Errors as
    // AgregaEmpleado, 2105 when there is no such employee, 2708 when he is marked inactive while he holds
    // tools.
    void ModificaEmpleado(const RecordSet& registro, qint64 idEmpleado);

    // The list: ID_EMPLEADO, NOMBRE, PUESTO, DEPARTAMENTO, TELEFONO_DIRECTO, EXTENCION, CORREO_ELECTRONICO,
    // ID_IMAGEN, INACTIVO. `filtro` is a condition on employeeFields() or empty; `modo` has no variants (0).
    RecordSet ObtenEmpleados(const QString& filtro, int modo = 0);
    // The same fields for one employee; no row when there is no such employee.
    RecordSet ObtenEmpleado(qint64 idEmpleado);

    // Deletes the employee when he never had custody and returns true. Returns false, deleting nothing,
    // when he has or had custody, when there is no such employee, or when `nombre` is not empty and is no
    // longer his name (renamed at another workstation after the user chose him).
    bool EliminaEmpleado(qint64 idEmpleado, const QString& nombre);

    // The employee's image key, or -1 when he has none or does not exist.
    qint64 ObtenImagenEmpleado(qint64 idEmpleado);
    // The image `idImagen` was deleted: the employees who showed it show none. Returns how many changed.
    qint64 QuitaImagenEmpleados(qint64 idImagen, const QString& nota);

    // The fields a condition given to this service may name, with their SQL expressions.
    static const SqlFieldMap& employeeFields();

private:
    Database& m_db;
    QString m_textoProceso;
};
