// The employee catalogue service: list and record, refusals, hostile names in conditions, and deletes
// refused for anyone who ever held a tool.
#include "Condition.h"
#include "ServiceError.h"
#include "ToolsFixture.h"

namespace {

using EmpleadosTest = ToolsFixture;

TEST_P(EmpleadosTest, AddedEmployeeReadsBackInTheListAndTheEditor)
{
    // The padded name must read back trimmed, as "José Núñez".
    RecordSet record = employeeRecord(QStringLiteral("  José Núñez "), QStringLiteral("Mantenimiento"));
    set(record, QStringLiteral("CORREO_ELECTRONICO"), QStringLiteral("jnunez@example.com"));
    set(record, QStringLiteral("EXTENCION"), QStringLiteral("204"));
    // AgregaEmpleado returns the new employee's id, which the rest of the test uses.
    const qint64 id = employees->AgregaEmpleado(record);
    RecordSet withImage = employeeRecord(QStringLiteral("Ana"));
    set(withImage, QStringLiteral("ID_IMAGEN"), 31);
    const qint64 ana = employees->AgregaEmpleado(withImage);

    // An empty condition lists everyone, ordered by name: Ana before José, although José was added
    // first. Text fields left unset read back as empty text. An unset image reads back as NULL, so
    // only Ana shows 31.
    EXPECT_EQ(dump(employees->ObtenEmpleados(QString(), 0)),
              std::to_string(ana) + " Ana      31 false | " + std::to_string(id) +
                  " José Núñez  Mantenimiento  204 jnunez@example.com NULL false");
    EXPECT_EQ(dump(employees->ObtenEmpleado(id), {QStringLiteral("NOMBRE"), QStringLiteral("ID_IMAGEN")}),
              "José Núñez NULL");
    // Both ids are positive, so their sum is an id that neither employee has. It gives an empty
    // set, not an error.
    EXPECT_EQ(employees->ObtenEmpleado(id + ana).recordCount(), 0);
    QStringList columns;
    const RecordSet one = employees->ObtenEmpleado(id);
    // Builds "NAME:type" for each column of the single-record read, to pin the record's exact
    // layout and types.
    for (const Column& c : one.columns())
        columns << c.name + u':' + columnTypeName(c.type);
    EXPECT_EQ(
        columns.join(u' ').toStdString(),
        "ID_EMPLEADO:integer NOMBRE:text PUESTO:text DEPARTAMENTO:text TELEFONO_DIRECTO:text EXTENCION:text "
        "CORREO_ELECTRONICO:text ID_IMAGEN:integer INACTIVO:boolean");
    // The image id is returned when one is set. The result is -1 both when no image is set and
    // when the employee does not exist.
    EXPECT_EQ(employees->ObtenImagenEmpleado(ana), 31);
    EXPECT_EQ(employees->ObtenImagenEmpleado(id), -1);
    EXPECT_EQ(employees->ObtenImagenEmpleado(999), -1);
}

TEST_P(EmpleadosTest, AddAndChangeRefuseWhatTheCatalogueCannotHold)
{
    const qint64 jose = addEmployee(QStringLiteral("José Núñez"));
    const qint64 ana = addEmployee(QStringLiteral("Ana"));
    // Names are compared after trimming and ignoring case, so "JOSÉ NÚÑEZ" and "ana " clash with
    // existing names (2101). Blank and null names give 2102. A 256-character name gives 2103.
    const std::pair<QString, int> adds[] = {
        {QStringLiteral("JOSÉ NÚÑEZ"), 2101}, {QStringLiteral("ana "), 2101},
        {QStringLiteral("   "), 2102},        {QString(), 2102},
        {QString(256, u'x'), 2103},
    };
    for (const auto& [name, message] : adds)
        EXPECT_EQ(errorNumber([&] { employees->AgregaEmpleado(employeeRecord(name)); }), message)
            << name.toStdString();
    // Accents count: "Jose Nunez" is another name.
    EXPECT_GT(employees->AgregaEmpleado(employeeRecord(QStringLiteral("Jose Nunez"))), 0);
    // Any text field over its size is refused, here the e-mail at 256 characters.
    RecordSet tooLong = employeeRecord(QStringLiteral("Luis"));
    set(tooLong, QStringLiteral("CORREO_ELECTRONICO"), QString(256, u'a'));
    EXPECT_EQ(errorNumber([&] { employees->AgregaEmpleado(tooLong); }), 2103);

    // Renaming José to another employee's name in a different case clashes (2101). An unknown id
    // gives 2105. A null name gives 2102.
    EXPECT_EQ(errorNumber([&] { employees->ModificaEmpleado(employeeRecord(QStringLiteral("ANA")), jose); }),
              2101);
    EXPECT_EQ(errorNumber([&] { employees->ModificaEmpleado(employeeRecord(QStringLiteral("Pedro")), 999); }),
              2105);
    EXPECT_EQ(errorNumber([&] { employees->ModificaEmpleado(employeeRecord(QString()), jose); }), 2102);
    // Changing only the case of one's own name is a change like any other.
    employees->ModificaEmpleado(employeeRecord(QStringLiteral("ANA"), QStringLiteral("Almacén")), ana);
    // A record with some fields changes only those.
    RecordSet partial({{QStringLiteral("Puesto"), ColumnType::Text, 255}});
    // The only column is "Puesto", written in a different case from the catalogue's PUESTO, and it
    // is still applied.
    partial.appendRow({Value(QStringLiteral("Jefe de turno"))});
    employees->ModificaEmpleado(partial, ana);
    // ANA keeps the department from the earlier change and gains the position from the partial
    // record. The other two employees are untouched.
    EXPECT_EQ(dump(employees->ObtenEmpleados(QString()),
                   {QStringLiteral("NOMBRE"), QStringLiteral("PUESTO"), QStringLiteral("DEPARTAMENTO")}),
              "ANA Jefe de turno Almacén | Jose Nunez   | José Núñez  ");
}

TEST_P(EmpleadosTest, NamesWithQuotesPercentDashesAndSemicolonsAreOnlyText)
{
    const QStringList names = {QStringLiteral("O'Brien"), QStringLiteral("100% Ruiz"),
                               QStringLiteral("Ana--María"),
                               QStringLiteral("x'; DELETE FROM CatHerrEmpleados; --")};
    for (const QString& name : names)
        addEmployee(name);
    for (const QString& name : names) {
        // The upper-cased literal still finds each name, so NOMBRE comparisons in conditions
        // ignore case.
        const QString condition = QStringLiteral("NOMBRE = ") + quoteLiteral(name.toUpper());
        EXPECT_TRUE(employees->ExisteNombreEmpleado(condition)) << name.toStdString();
        EXPECT_EQ(employees->ObtenEmpleados(condition).recordCount(), 1) << name.toStdString();
    }
    // '100' matches no name exactly, while LIKE '100%' finds "100% Ruiz". Two names hold a quote.
    // 'Ana' is not "Ana--María". The qualified column matches case-insensitively. All four
    // employees have an empty department and no image.
    const std::pair<const char*, int> filters[] = {
        {"NOMBRE = '100'", 0},
        {"NOMBRE LIKE '100%'", 1},
        {"NOMBRE LIKE '%''%'", 2},
        {"NOMBRE = 'Ana'", 0},
        {"CatHerrEmpleados.NOMBRE LIKE 'ana%'", 1},
        {"DEPARTAMENTO = '' AND ID_IMAGEN IS NULL", 4},
    };
    for (const auto& [filter, rows] : filters)
        EXPECT_EQ(employees->ObtenEmpleados(QString::fromUtf8(filter)).recordCount(), rows) << filter;
    // A second statement, a trailing comment, and an unknown column must each raise some error.
    for (const char* hostile :
         {"NOMBRE = 'x'; DELETE FROM CatHerrEmpleados", "NOMBRE = 'x' --", "SALARIO > 0"})
        EXPECT_NE(errorNumber([&] { employees->ExisteNombreEmpleado(QString::fromUtf8(hostile)); }), 0)
            << hostile;
    // The names and the conditions ran nothing: all four employees are still there.
    EXPECT_EQ(count(QStringLiteral("CatHerrEmpleados")), names.size());
}

TEST_P(EmpleadosTest, DeleteRefusesAnyoneWhoHasOrHadCustody)
{
    const qint64 tool = addTool(QStringLiteral("T-1"));
    struct Case
    {
        const char* name;
        std::function<void(qint64 employee)> custody;
    };
    // Each case links the employee to the tool in a different way: a custody line, a return of
    // another employee's loan, holdings back at zero, or a unit in hand.
    const Case cases[] = {
        {"a custody document", [&](qint64 e) { custodyLine(e, tool); }},
        {"a return of what someone else was lent",
         [&](qint64 e) {
             // A separate employee holds the loan that this employee returns, so the only link is
             // the return line.
             const qint64 other = addEmployee(QStringLiteral("Otro %1").arg(e));
             returnLine(e, custodyLine(other, tool), tool);
         }},
        {"holdings back at zero", [&](qint64 e) { holdings(e, tool, 0); }},
        {"a unit in hand", [&](qint64 e) { unit(tool, QStringLiteral("U-%1").arg(e), 2, e); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString name = QStringLiteral("Empleado %1").arg(++n);
        const qint64 employee = addEmployee(name);
        c.custody(employee);
        // Deletion must return false and leave the employee's record in place.
        EXPECT_FALSE(employees->EliminaEmpleado(employee, name)) << c.name;
        EXPECT_EQ(employees->ObtenEmpleado(employee).recordCount(), 1) << c.name;
    }
    const qint64 free = addEmployee(QStringLiteral("Libre"));
    // The name is a confirmation. A different name refuses the delete, and an upper-cased "LIBRE"
    // is accepted. Once deleted, a second call returns false.
    EXPECT_FALSE(employees->EliminaEmpleado(free, QStringLiteral("Otra persona")));
    EXPECT_TRUE(employees->EliminaEmpleado(free, QStringLiteral("LIBRE")));
    EXPECT_FALSE(employees->EliminaEmpleado(free, QString()));
    EXPECT_EQ(employees->ObtenEmpleado(free).recordCount(), 0);
}

TEST_P(EmpleadosTest, DeletedImageLeavesEveryEmployeeThatShowedIt)
{
    // Two of the three employees share image 5.
    for (const auto& [name, image] : std::vector<std::pair<QString, int>>{
             {QStringLiteral("A"), 5}, {QStringLiteral("B"), 6}, {QStringLiteral("C"), 5}}) {
        RecordSet r = employeeRecord(name);
        set(r, QStringLiteral("ID_IMAGEN"), image);
        employees->AgregaEmpleado(r);
    }
    // The return value counts the employees whose image was cleared: A and C.
    EXPECT_EQ(employees->QuitaImagenEmpleados(5, QStringLiteral("Imagen eliminada")), 2);
    EXPECT_EQ(
        dump(employees->ObtenEmpleados(QString()), {QStringLiteral("NOMBRE"), QStringLiteral("ID_IMAGEN")}),
        "A NULL | B 6 | C NULL");
}

TEST_P(EmpleadosTest, AnEmployeeWhoLeftStaysListedAndCannotBeMarkedWhileHoldingTools)
{
    const qint64 tool = addTool(QStringLiteral("T-1"));
    struct Case
    {
        const char* name;
        std::function<void(qint64 employee)> custody;
        bool refused;
    };
    // Only a balance still in hand or a unit still in hand blocks the mark. Zero holdings and a
    // returned unit do not.
    const Case cases[] = {
        {"nothing ever held", [](qint64) {}, false},
        {"holdings back at zero", [&](qint64 e) { holdings(e, tool, 0); }, false},
        {"a balance in hand", [&](qint64 e) { holdings(e, tool, 2); }, true},
        {"a unit in hand", [&](qint64 e) { unit(tool, QStringLiteral("U-%1").arg(e), 2, e); }, true},
        {"a unit returned", [&](qint64 e) { unit(tool, QStringLiteral("V-%1").arg(e), 1); }, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString name = QStringLiteral("Empleado %1").arg(++n);
        const qint64 employee = addEmployee(name);
        c.custody(employee);
        // A one-column record, so the change touches INACTIVO alone.
        RecordSet leaves({{QStringLiteral("INACTIVO"), ColumnType::Boolean, 0}});
        leaves.addNew();
        leaves.setValue(u"INACTIVO", true);
        leaves.update();
        // A refused mark is 2708. An accepted one raises no error.
        EXPECT_EQ(errorNumber([&] { employees->ModificaEmpleado(leaves, employee); }), c.refused ? 2708 : 0)
            << c.name;
    }
    // Employees 1, 2 and 5 are exactly the accepted cases. The refused ones stayed active.
    EXPECT_EQ(dump(employees->ObtenEmpleados(QStringLiteral("INACTIVO = TRUE")), {QStringLiteral("NOMBRE")}),
              "Empleado 1 | Empleado 2 | Empleado 5");
    // Inactive employees still appear in the unfiltered list.
    EXPECT_EQ(employees->ObtenEmpleados(QString()).recordCount(), 5) << "the list keeps everyone";
    // Changing his other data does not ask about his tools.
    const qint64 holder = addEmployee(QStringLiteral("Con herramientas"));
    holdings(holder, tool, 1);
    // Holder still has one piece, yet a rename without INACTIVO raises no error.
    EXPECT_EQ(errorNumber(
                  [&] { employees->ModificaEmpleado(employeeRecord(QStringLiteral("Con pinzas")), holder); }),
              0);
}

// Runs every test above once per back end.
TOOLCRIB_INSTANTIATE_BACKENDS(EmpleadosTest);

} // namespace
