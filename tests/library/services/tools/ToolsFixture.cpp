/*
 * Builds the test world for the tool catalogue: SetUp migrates the database for the current back
 * end and creates the tools and employees services, which every other helper then uses. toolRecord
 * and employeeRecord build one-row record sets in the shape the services take, and set edits that
 * single row in place. The remaining helpers write rows straight with SQL, bypassing the services'
 * checks, so a test can plant stock, movement, custody, return, holding, serial-unit and package
 * rows that the catalogue must then respect. SetUp has to have run before any helper, since all of
 * them reach db(), tools or employees.
 */
#include "ToolsFixture.h"

#include "ServiceError.h"

void ToolsFixture::SetUp()
{
    // The base SetUp runs first because it decides whether this back end runs at all.
    BackendTest::SetUp();
    // A skip in the base SetUp does not stop this one, so return before migrating a database that
    // is not there.
    if (IsSkipped()) return;
    // Migrate before building the services, so the tables they use exist.
    migrate();
    tools = std::make_unique<clsSrvHerramientas>(db());
    employees = std::make_unique<clsSrvEmpleados>(db());
}

// Every column the add and change paths read is filled in, so a test changes only what it cares
// about. ID_IMAGEN -1 is stored as NULL, and the text widths (255, and 50 for LOCALIZACION) match
// the refusal limits.
RecordSet ToolsFixture::toolRecord(const QString& clave, const QString& descripcion, qint64 idUnidad,
                                   qint64 idClasificacion, bool serie)
{
    RecordSet r({{QStringLiteral("CLAVE_HERRAMIENTA"), ColumnType::Text, 255},
                 {QStringLiteral("CLAVE_FABRICANTE"), ColumnType::Text, 255},
                 {QStringLiteral("DESCRIPCION"), ColumnType::Text, 255},
                 {QStringLiteral("ID_CLASIFICACIONES"), ColumnType::Integer, 0},
                 {QStringLiteral("ID_UNIDAD"), ColumnType::Integer, 0},
                 {QStringLiteral("ESPECIFICACIONES"), ColumnType::Text, 255},
                 {QStringLiteral("ID_IMAGEN"), ColumnType::Integer, 0},
                 {QStringLiteral("SERIE"), ColumnType::Boolean, 0},
                 {QStringLiteral("SE_MODIFICO_SERIE"), ColumnType::Boolean, 0},
                 {QStringLiteral("ELIMINA_SERIES"), ColumnType::Boolean, 0},
                 {QStringLiteral("SE_INICIALIZA_SERIES"), ColumnType::Boolean, 0},
                 {QStringLiteral("LOCALIZACION"), ColumnType::Text, 50}});
    r.addNew();
    r.setValue(u"CLAVE_HERRAMIENTA", clave);
    r.setValue(u"DESCRIPCION", descripcion);
    r.setValue(u"ID_CLASIFICACIONES", idClasificacion);
    r.setValue(u"ID_UNIDAD", idUnidad);
    r.setValue(u"ESPECIFICACIONES", QString());
    r.setValue(u"ID_IMAGEN", -1);
    r.setValue(u"SERIE", serie);
    r.setValue(u"SE_MODIFICO_SERIE", false);
    r.setValue(u"ELIMINA_SERIES", false);
    r.setValue(u"SE_INICIALIZA_SERIES", false);
    r.setValue(u"LOCALIZACION", QString());
    // Commits the row built since addNew; without it the set would carry no committed record.
    r.update();
    return r;
}

// Same pattern for employees; only the name and department vary, and the image is -1.
RecordSet ToolsFixture::employeeRecord(const QString& nombre, const QString& departamento)
{
    RecordSet r({{QStringLiteral("NOMBRE"), ColumnType::Text, 255},
                 {QStringLiteral("PUESTO"), ColumnType::Text, 255},
                 {QStringLiteral("DEPARTAMENTO"), ColumnType::Text, 255},
                 {QStringLiteral("TELEFONO_DIRECTO"), ColumnType::Text, 255},
                 {QStringLiteral("EXTENCION"), ColumnType::Text, 255},
                 {QStringLiteral("CORREO_ELECTRONICO"), ColumnType::Text, 255},
                 {QStringLiteral("ID_IMAGEN"), ColumnType::Integer, 0}});
    r.addNew();
    r.setValue(u"NOMBRE", nombre);
    r.setValue(u"PUESTO", QString());
    r.setValue(u"DEPARTAMENTO", departamento);
    r.setValue(u"TELEFONO_DIRECTO", QString());
    r.setValue(u"EXTENCION", QString());
    r.setValue(u"CORREO_ELECTRONICO", QString());
    r.setValue(u"ID_IMAGEN", -1);
    r.update();
    return r;
}

// Moves to the single row first, so the edit lands on the record whatever the cursor held, then
// commits it.
void ToolsFixture::set(RecordSet& record, const QString& field, const Value& v)
{
    record.moveFirst();
    record.setValue(field, v);
    record.update();
}

// Finds the id of the unit whose description matches exactly; the tests use seeded names such as
// Pieza.
qint64 ToolsFixture::unidad(const QString& descripcion)
{
    return db()
        .scalar(QStringLiteral("SELECT ID_UNIDADES FROM CatUnidades WHERE DESCRIPCION = ?"), {descripcion},
                ColumnType::Integer)
        .toInt64();
}

qint64 ToolsFixture::clasificacion(const QString& descripcion)
{
    return db()
        .scalar(QStringLiteral("SELECT ID_CLASIFICACIONES FROM CatClasificaciones WHERE DESCRIPCION = ?"),
                {descripcion}, ColumnType::Integer)
        .toInt64();
}

// A tool with unit Pieza, classification -1, and the given key, description and serial flag.
qint64 ToolsFixture::addTool(const QString& clave, const QString& descripcion, bool serie)
{
    return tools->AgregaHerramienta(
        toolRecord(clave, descripcion, unidad(QStringLiteral("Pieza")), -1, serie));
}

qint64 ToolsFixture::addEmployee(const QString& nombre)
{
    return employees->AgregaEmpleado(employeeRecord(nombre));
}

// Writes both stock columns directly, with no movement behind them, so a test can give a tool
// stock without any history rows.
void ToolsFixture::setStock(qint64 idHerramienta, int almacen, int resguardo)
{
    db().execute(
        QStringLiteral("UPDATE CatHerramientas SET EXISTENCIAS_ALMACEN = ?, EXISTENCIAS_RESGUARDO = ? "
                       "WHERE ID_HERRAMIENTA = ?"),
        {Decimal4::fromInt(almacen), Decimal4::fromInt(resguardo), idHerramienta});
}

// Inserts a master with a fixed date and user -1, then one detail of quantity 1 for the tool;
// returns the detail's id.
qint64 ToolsFixture::movementLine(qint64 idHerramienta)
{
    const qint64 master = db().insert(QStringLiteral("INSERT INTO MovimientosMaster (TIPO, ID_CONCEPTO, "
                                                     "ID_USUARIO, FECHA, MONTO) VALUES (1, 1, -1, ?, 0)"),
                                      {QDate(2024, 3, 1)}, QStringLiteral("ID_MASTERMOVIMIENTO"));
    return db().insert(
        QStringLiteral(
            "INSERT INTO MovimientosDetalle (ID_MASTERMOVIMIENTO, PARTIDA, ID_HERRAMIENTA, CANTIDAD) "
            "VALUES (?, 1, ?, ?)"),
        {master, idHerramienta, Decimal4::fromInt(1)}, QStringLiteral("ID_DETALLEMOV"));
}

// Returns the custody detail id so returnLine can point its return at it.
qint64 ToolsFixture::custodyLine(qint64 idEmpleado, qint64 idHerramienta)
{
    const qint64 doc = db().insert(
        QStringLiteral("INSERT INTO ResguardosMaster (TIPO, FECHA, ID_EMPLEADO, ID_USUARIO, ESTATUS) "
                       "VALUES (1, ?, ?, -1, 1)"),
        {QDate(2024, 3, 2), idEmpleado}, QStringLiteral("DOCUMENTO"));
    return db().insert(
        QStringLiteral(
            "INSERT INTO ResguardosDetalle (DOCUMENTO, TIPO, PARTIDA, ID_HERRAMIENTA, CANTIDAD_RESGUARDO) "
            "VALUES (?, 1, 1, ?, ?)"),
        {doc, idHerramienta, Decimal4::fromInt(1)}, QStringLiteral("ID_DETALLERESG"));
}

// A return document of type 2 and status 4, whose detail refers back to the custody line and the
// same tool.
void ToolsFixture::returnLine(qint64 idEmpleado, qint64 idDetalleResg, qint64 idHerramienta)
{
    const qint64 doc = db().insert(
        QStringLiteral("INSERT INTO ResguardosMaster (TIPO, FECHA, ID_EMPLEADO, ID_USUARIO, ESTATUS) "
                       "VALUES (2, ?, ?, -1, 4)"),
        {QDate(2024, 3, 3), idEmpleado}, QStringLiteral("DOCUMENTO"));
    db().insert(QStringLiteral("INSERT INTO DevolucionesDetalle (DOCUMENTO, TIPO, PARTIDA, ID_DETALLERESG, "
                               "ID_HERRAMIENTA, CANTIDAD) "
                               "VALUES (?, 2, 1, ?, ?, ?)"),
                {doc, idDetalleResg, idHerramienta, Decimal4::fromInt(1)}, QStringLiteral("ID_DETALLEDEV"));
}

// The balance may be zero; the row itself is what counts.
void ToolsFixture::holdings(qint64 idEmpleado, qint64 idHerramienta, int balance)
{
    db().execute(
        QStringLiteral(
            "INSERT INTO ExistenciasEmpleado (ID_EMPLEADO, ID_HERRAMIENTA, BALANCE) VALUES (?, ?, ?)"),
        {idEmpleado, idHerramienta, Decimal4::fromInt(balance)});
}

// An employee id of zero or less is stored as NULL.
qint64 ToolsFixture::unit(qint64 idHerramienta, const QString& serie, int ubicacion, qint64 idEmpleado)
{
    return db().insert(
        QStringLiteral("INSERT INTO SeriesHerramienta (ID_HERRAMIENTA, SERIE_DESC, UBICACION, ID_EMPLEADO) "
                       "VALUES (?, ?, ?, ?)"),
        {idHerramienta, serie, ubicacion, idEmpleado > 0 ? Value(idEmpleado) : Value()},
        QStringLiteral("ID_SERIE"));
}

// Each call creates its own package and puts the tool in it with a quantity of 2.
void ToolsFixture::packageLine(qint64 idHerramienta)
{
    const qint64 package =
        db().insert(QStringLiteral("INSERT INTO CatPaquetes (DESCRIPCION) VALUES ('Kit de prueba')"), {},
                    QStringLiteral("ID_PAQUETE"));
    db().execute(
        QStringLiteral(
            "INSERT INTO PaquetesHerramientas (ID_PAQUETE, ID_HERRAMIENTA, CANTIDAD) VALUES (?, ?, ?)"),
        {package, idHerramienta, Decimal4::fromInt(2)});
}

qint64 ToolsFixture::count(const QString& table)
{
    // The table name is joined into the text because placeholders carry values, not table names.
    return db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table, {}, ColumnType::Integer).toInt64();
}

std::string ToolsFixture::units(qint64 idHerramienta)
{
    QStringList out;
    // Lists each unit as "serie@ubicacion" in ID_SERIE order, so the string follows insertion
    // order.
    db().forEach(
        QStringLiteral(
            "SELECT SERIE_DESC, UBICACION FROM SeriesHerramienta WHERE ID_HERRAMIENTA = ? ORDER BY ID_SERIE"),
        {idHerramienta},
        {{QStringLiteral("SERIE_DESC"), ColumnType::Text, 30},
         {QStringLiteral("UBICACION"), ColumnType::Integer, 0}},
        [&](const Value* v) { out << v[0].toString() + u'@' + v[1].toString(); });
    return out.join(u' ').toStdString();
}
