/*
 * Stores employees in CatHerrEmpleados: adds, changes, lists, finds by condition and deletes them,
 * and detaches images from them. Saves build their columns from employeeValues, which reads a
 * HerramientasRegistro over the caller's record, and rethrowDuplicateName turns the database's
 * duplicate refusal (2004) into 2101. Filter texts become SQL through Condition, resolved against
 * employeeFields, which maps field names to columns and types. Changes and deletes lock the
 * employee's row before checking whether he holds or held tools.
 */
#include "clsSrvEmpleados.h"

#include "BloqueoFilas.h"
#include "Condition.h"
#include "HerramientasRegistro.h"
#include "ServiceError.h"
#include "TextFold.h"

namespace {

// Length used for every text column of the result and for each text read from a saved record.
constexpr int TextLength = 255;

// Text fields saved and filtered the same way; NOMBRE is handled apart.
const char* const TextFields[] = {"PUESTO", "DEPARTAMENTO", "TELEFONO_DIRECTO", "EXTENCION",
                                  "CORREO_ELECTRONICO"};

// Field order matches Columns below.
const QString Select = QStringLiteral("SELECT ID_EMPLEADO, NOMBRE, PUESTO, DEPARTAMENTO, TELEFONO_DIRECTO, "
                                      "EXTENCION, CORREO_ELECTRONICO, ID_IMAGEN, INACTIVO"
                                      " FROM CatHerrEmpleados");

const QList<Column> Columns = {
    {QStringLiteral("ID_EMPLEADO"), ColumnType::Integer, 0},
    {QStringLiteral("NOMBRE"), ColumnType::Text, TextLength},
    {QStringLiteral("PUESTO"), ColumnType::Text, TextLength},
    {QStringLiteral("DEPARTAMENTO"), ColumnType::Text, TextLength},
    {QStringLiteral("TELEFONO_DIRECTO"), ColumnType::Text, TextLength},
    {QStringLiteral("EXTENCION"), ColumnType::Text, TextLength},
    {QStringLiteral("CORREO_ELECTRONICO"), ColumnType::Text, TextLength},
    {QStringLiteral("ID_IMAGEN"), ColumnType::Integer, 0},
    {QStringLiteral("INACTIVO"), ColumnType::Boolean, 0},
};

QString orderByName(Backend backend)
{
    return QStringLiteral(" ORDER BY tc_fold(NOMBRE)") +
           (backend == Backend::PostgreSQL ? QStringLiteral(" COLLATE \"C\"") : QString());
}

// The columns a save writes: all of them for an addition, those the record has for a change.
QList<std::pair<QString, Value>> employeeValues(const HerramientasRegistro& r, bool change)
{
    QList<std::pair<QString, Value>> out;
    // On a change only fields present in the record are written, so absent ones keep their stored
    // values; an addition writes every field.
    if (!change || r.has(u"NOMBRE"))
        out.append({QStringLiteral("NOMBRE"),
                    r.text(u"NOMBRE", TextLength, true, true, TextoSeguro::Forma::Nombre)});
    for (const char* field : TextFields) {
        const QString name = QString::fromLatin1(field);
        if (!change || r.has(name)) out.append({name, r.text(name, TextLength)});
    }
    if (!change || r.has(u"ID_IMAGEN"))
        out.append({QStringLiteral("ID_IMAGEN"), r.optionalKey(u"ID_IMAGEN")});
    if (!change || r.has(u"INACTIVO"))
        out.append({QStringLiteral("INACTIVO"), Value(r.flag(u"INACTIVO") ? qint64(-1) : qint64(0))});
    return out;
}

// Only duplicate-key errors (2004) are translated, naming the NOMBRE being saved, empty when a
// change did not send it; any other error is thrown again.
[[noreturn]] void rethrowDuplicateName(const ServiceError& e, const QList<std::pair<QString, Value>>& values)
{
    if (e.messageNumber() == 2004) {
        QString name;
        for (const auto& [column, v] : values)
            if (column == u"NOMBRE") name = v.toString();
        throw ServiceError(2101, {name}, e.detail());
    }
    throw e;
}

// Whether the employee holds tools now: a balance in hand or a serial-numbered unit with him.
bool tieneHerramientas(Database& db, qint64 idEmpleado)
{
    // One query answers both tests, with the id bound once for each EXISTS; only units with
    // UBICACION 2 count.
    return db.scalar(QStringLiteral(
                         "SELECT CASE WHEN EXISTS (SELECT 1 FROM ExistenciasEmpleado WHERE "
                         "ID_EMPLEADO = ? AND BALANCE > 0) OR EXISTS (SELECT 1 FROM "
                         "SeriesHerramienta WHERE ID_EMPLEADO = ? AND UBICACION = 2) THEN 1 ELSE 0 END"),
                     QList<Value>(2, Value(idEmpleado)), ColumnType::Integer)
               .toInt64() != 0;
}

} // namespace

clsSrvEmpleados::clsSrvEmpleados(Database& db) : m_db(db) {}

void clsSrvEmpleados::AsignaTextoProceso(const QString& texto)
{
    m_textoProceso = texto;
}

const SqlFieldMap& clsSrvEmpleados::employeeFields()
{
    // Built once; the only field names Condition filters can resolve here.
    static const SqlFieldMap fields = [] {
        SqlFieldMap m;
        m.insert(QStringLiteral("ID_EMPLEADO"), {QStringLiteral("ID_EMPLEADO"), ColumnType::Integer});
        m.insert(QStringLiteral("NOMBRE"), {QStringLiteral("NOMBRE"), ColumnType::Text});
        for (const char* field : TextFields)
            m.insert(QString::fromLatin1(field), {QString::fromLatin1(field), ColumnType::Text});
        m.insert(QStringLiteral("ID_IMAGEN"), {QStringLiteral("ID_IMAGEN"), ColumnType::Integer});
        m.insert(QStringLiteral("INACTIVO"), {QStringLiteral("INACTIVO"), ColumnType::Boolean});
        return m;
    }();
    return fields;
}

bool clsSrvEmpleados::ExisteNombreEmpleado(const QString& condicion)
{
    // An empty condition gives no WHERE, so then any employee at all makes the answer true.
    const SqlFragment condition = Condition(condicion).toSql(employeeFields(), m_db.backend());
    const QString where = condition.sql.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition.sql;
    // LIMIT 1 stops at the first match; a null scalar means no row matched.
    return !m_db.scalar(QStringLiteral("SELECT 1 FROM CatHerrEmpleados") + where + QStringLiteral(" LIMIT 1"),
                        condition.params, ColumnType::Integer)
                .isNull();
}

qint64 clsSrvEmpleados::AgregaEmpleado(const RecordSet& registro)
{
    // Read before the transaction opens, so an invalid record throws without a database call.
    const QList<std::pair<QString, Value>> values = employeeValues(HerramientasRegistro(registro), false);
    QStringList columns, marks;
    QList<Value> params;
    for (const auto& [column, v] : values) {
        columns << column;
        marks << QStringLiteral("?");
        params << v;
    }
    Transaction tx(m_db);
    qint64 id = 0;
    try {
        id = m_db.insert(QStringLiteral("INSERT INTO CatHerrEmpleados (%1) VALUES (%2)")
                             .arg(columns.join(u", "), marks.join(u", ")),
                         params, QStringLiteral("ID_EMPLEADO"));
    } catch (const ServiceError& e) {
        // rethrowDuplicateName never returns, so a failed insert never reaches commit.
        rethrowDuplicateName(e, values);
    }
    tx.commit();
    return id;
}

void clsSrvEmpleados::ModificaEmpleado(const RecordSet& registro, qint64 idEmpleado)
{
    const QList<std::pair<QString, Value>> values = employeeValues(HerramientasRegistro(registro), true);
    QStringList assignments;
    QList<Value> params;
    for (const auto& [column, v] : values) {
        assignments << column + QStringLiteral(" = ?");
        params << v;
    }
    const Value id(idEmpleado); // a named value: GCC misreads a temporary's copy as uninitialized
    // The id goes last, for the WHERE placeholder after all SET placeholders.
    params.append(id);
    Transaction tx(m_db);
    // Reads and locks the row through forUpdate's clause for the back end; a missing employee
    // throws 2105.
    const Value inactivo =
        m_db.scalar(QStringLiteral("SELECT INACTIVO FROM CatHerrEmpleados WHERE ID_EMPLEADO = ?") +
                        forUpdate(m_db.backend()),
                    {idEmpleado}, ColumnType::Integer);
    if (inactivo.isNull()) throw ServiceError(2105, {QString::number(idEmpleado)});
    // Only the change to inactive asks, under the row lock: a custody saved meanwhile for him is either
    // seen here or waits for this change.
    if (inactivo.toInt64() == 0 && HerramientasRegistro(registro).flag(u"INACTIVO") &&
        tieneHerramientas(m_db, idEmpleado))
        throw ServiceError(2708);
    // A record with no known fields still checks that the employee exists and commits with nothing
    // written.
    if (!assignments.isEmpty()) {
        try {
            m_db.execute(QStringLiteral("UPDATE CatHerrEmpleados SET %1 WHERE ID_EMPLEADO = ?")
                             .arg(assignments.join(u", ")),
                         params);
        } catch (const ServiceError& e) {
            rethrowDuplicateName(e, values);
        }
    }
    tx.commit();
}

RecordSet clsSrvEmpleados::ObtenEmpleados(const QString& filtro, int /*modo*/)
{
    const SqlFragment condition = Condition(filtro).toSql(employeeFields(), m_db.backend());
    const QString where = condition.sql.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition.sql;
    // The filter becomes parameterised SQL; rows are ordered by folded name, in code point order
    // on PostgreSQL.
    return m_db.query(Select + where + orderByName(m_db.backend()), condition.params, Columns);
}

RecordSet clsSrvEmpleados::ObtenEmpleado(qint64 idEmpleado)
{
    // No order is given; an unknown id gives no rows.
    return m_db.query(Select + QStringLiteral(" WHERE ID_EMPLEADO = ?"), {idEmpleado}, Columns);
}

bool clsSrvEmpleados::EliminaEmpleado(qint64 idEmpleado, const QString& nombre)
{
    Transaction tx(m_db);
    const Value stored =
        m_db.scalar(QStringLiteral("SELECT NOMBRE FROM CatHerrEmpleados WHERE ID_EMPLEADO = ?") +
                        forUpdate(m_db.backend()),
                    {idEmpleado}, ColumnType::Text);
    // An unknown id answers false, not an error.
    if (stored.isNull()) return false;
    // A non-blank nombre, trimmed and folded, must equal the folded stored name; a blank nombre
    // skips the check.
    if (!nombre.trimmed().isEmpty() && foldText(nombre.trimmed()) != foldText(stored.toString()))
        return false;
    // Custody or return documents, holdings (even at zero: he had custody) and units in hand.
    const bool hadCustody =
        m_db.scalar(
                QStringLiteral(
                    "SELECT CASE WHEN EXISTS (SELECT 1 FROM ResguardosMaster WHERE ID_EMPLEADO = ?)"
                    " OR EXISTS (SELECT 1 FROM ExistenciasEmpleado WHERE ID_EMPLEADO = ?)"
                    " OR EXISTS (SELECT 1 FROM SeriesHerramienta WHERE ID_EMPLEADO = ?) THEN 1 ELSE 0 END"),
                QList<Value>(3, Value(idEmpleado)), ColumnType::Integer)
            .toInt64() != 0;
    // Any past or present custody keeps the employee: false is returned without commit.
    if (hadCustody) return false;
    m_db.execute(QStringLiteral("DELETE FROM CatHerrEmpleados WHERE ID_EMPLEADO = ?"), {idEmpleado});
    tx.commit();
    return true;
}

qint64 clsSrvEmpleados::ObtenImagenEmpleado(qint64 idEmpleado)
{
    const Value id =
        m_db.scalar(QStringLiteral("SELECT ID_IMAGEN FROM CatHerrEmpleados WHERE ID_EMPLEADO = ?"),
                    {idEmpleado}, ColumnType::Integer);
    // -1 stands both for an unknown employee and for one without image.
    return id.isNull() ? -1 : id.toInt64();
}

qint64 clsSrvEmpleados::QuitaImagenEmpleados(qint64 idImagen, const QString& nota)
{
    // The note becomes the process text even when nothing is changed.
    m_textoProceso = nota;
    // An id of 0 or below runs nothing and answers 0.
    if (idImagen <= 0) return 0;
    Transaction tx(m_db);
    const qint64 changed = m_db.execute(
        QStringLiteral("UPDATE CatHerrEmpleados SET ID_IMAGEN = NULL WHERE ID_IMAGEN = ?"), {idImagen});
    tx.commit();
    // The number of employees that had the image.
    return changed;
}
