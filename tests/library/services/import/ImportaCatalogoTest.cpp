// Importing tools and employees: every refused row is named with its column in the dry run, an import
// with one refused row keeps nothing, and a clean file is saved whole with the units and classifications
// it names created once.
#include "ImportaCatalogo.h"
#include "ToolsFixture.h"

namespace {

using Renglon = ImportaCatalogo::Renglon;

// Builds one row as its row number and column-value pairs. Each row has the same classification,
// and unit, price and series are empty unless given.
Renglon herramienta(int numero, const QString& clave, const QString& descripcion, const QString& unidad = {},
                    const QString& precio = {}, const QString& serie = {})
{
    return {numero,
            {{QStringLiteral("CLAVE_HERRAMIENTA"), clave},
             {QStringLiteral("DESCRIPCION"), descripcion},
             {QStringLiteral("UNIDAD"), unidad},
             {QStringLiteral("CLASIFICACION"), QStringLiteral("Herramienta manual")},
             {QStringLiteral("PRECIO"), precio},
             {QStringLiteral("SERIE"), serie}}};
}

// Lists each refusal as "row column message", joined by " | ", in the importer's order.
std::string rechazos(const ImportaCatalogo::Resultado& r)
{
    QStringList lineas;
    for (const auto& x : r.rechazos)
        lineas << QStringLiteral("%1 %2 %3").arg(x.renglon).arg(x.columna).arg(x.error.messageNumber());
    return lineas.join(QStringLiteral(" | ")).toStdString();
}

class ImportaCatalogoTest : public ToolsFixture
{
protected:
    // The LEFT JOIN keeps tools without a unit, and the sort by key makes the dump stable.
    std::string herramientas()
    {
        RecordSet rs = db().query(
            QStringLiteral(
                "SELECT h.CLAVE_HERRAMIENTA, u.DESCRIPCION, h.PRECIO, h.SERIE FROM CatHerramientas h "
                "LEFT JOIN CatUnidades u ON u.ID_UNIDADES = h.ID_UNIDAD ORDER BY h.CLAVE_HERRAMIENTA"),
            {},
            {{QStringLiteral("CLAVE"), ColumnType::Text, 0},
             {QStringLiteral("UNIDAD"), ColumnType::Text, 0},
             {QStringLiteral("PRECIO"), ColumnType::Decimal, 0},
             {QStringLiteral("SERIE"), ColumnType::Boolean, 0}});
        return dump(rs);
    }
};

TEST_P(ImportaCatalogoTest, EveryRefusedRowIsListedAndNothingIsKept)
{
    // T-9 exists before the import, and the unit count is taken to show that a refused import
    // creates no unit.
    addTool(QStringLiteral("T-9"));
    const qint64 unidades = count(QStringLiteral("CatUnidades"));
    const QList<Renglon> renglones = {
        herramienta(2, QStringLiteral("T-1"), QStringLiteral("Martillo"), QStringLiteral("Bolsa")),
        herramienta(3, QStringLiteral("t-1"), QStringLiteral("Otro martillo")),
        herramienta(4, QStringLiteral("T-9"), QStringLiteral("Ya existe")),
        herramienta(5, QStringLiteral("T-2"), QString()),
        herramienta(6, QStringLiteral("T-3"), QStringLiteral("Pinza"), {}, QStringLiteral("doce")),
        herramienta(7, QStringLiteral("T-4"), QStringLiteral("Llave"), {}, QStringLiteral("-5")),
        herramienta(8, QStringLiteral("T-5"), QStringLiteral("Taladro"), {}, {}, QStringLiteral("quizá")),
        herramienta(9, QString(), QStringLiteral("Sin clave")),
    };
    // Row 3 repeats row 2's key in another case, and row 4 repeats the existing T-9; both give
    // 2100, while row 2 itself is kept. An empty description and an empty key both give 2102.
    // "doce" gives 2868, "-5" gives 2108, and "quizá" gives 2869.
    const std::string esperado = "3 CLAVE_HERRAMIENTA 2100 | 4 CLAVE_HERRAMIENTA 2100 | 5 DESCRIPCION 2102 | "
                                 "6 PRECIO 2868 | 7 PRECIO 2108 | 8 SERIE 2869 | 9 CLAVE_HERRAMIENTA 2102";
    ImportaCatalogo importa(db(), ImportaCatalogo::Herramientas, u',');
    // Revisa lists the same refusals and the unit it would create, without importing.
    const auto revision = importa.Revisa(renglones);
    EXPECT_EQ(rechazos(revision), esperado);
    EXPECT_EQ(revision.unidadesNuevas, QStringList{QStringLiteral("Bolsa")});

    const auto importacion = importa.Importa(renglones);
    EXPECT_EQ(rechazos(importacion), esperado);
    // Only the tool added by addTool remains, with unit Pieza, price 0 and series false.
    EXPECT_EQ(herramientas(), "T-9 Pieza 0 false") << "nothing of the file is kept";
    EXPECT_EQ(count(QStringLiteral("CatUnidades")), unidades) << "the new unit goes with the rest";
}

TEST_P(ImportaCatalogoTest, ACleanFileIsSavedWholeWithItsNewUnitsCreatedOnce)
{
    // "bolsa" and "Bolsa" name one new unit. "pieza" matches the existing Pieza, so it is not new.
    // With ',' as the decimal separator, "$1.234,50" becomes 1234.5 and "Sí" becomes true.
    const QList<Renglon> renglones = {
        herramienta(2, QStringLiteral("T-1"), QStringLiteral("Martillo"), QStringLiteral("bolsa"),
                    QStringLiteral("$1.234,50"), QStringLiteral("Sí")),
        herramienta(3, QStringLiteral("T-2"), QStringLiteral("Pinza"), QStringLiteral("Bolsa"),
                    QStringLiteral("12,5")),
        herramienta(4, QStringLiteral("T-3"), QStringLiteral("Llave"), QStringLiteral("pieza")),
    };
    // The callback gets the count done and the total; returning true lets the import go on.
    int avances = 0;
    const auto r = ImportaCatalogo(db(), ImportaCatalogo::Herramientas, u',')
                       .Importa(renglones, [&](int hechos, int total) {
                           EXPECT_EQ(total, 3);
                           avances = hechos;
                           return true;
                       });
    EXPECT_EQ(rechazos(r), "");
    EXPECT_EQ(r.importados, 3);
    // The last call reports all three rows done.
    EXPECT_EQ(avances, 3);
    EXPECT_EQ(r.unidadesNuevas, QStringList{QStringLiteral("bolsa")}) << "once, as first written";
    EXPECT_EQ(herramientas(), "T-1 bolsa 1234.5 true | T-2 bolsa 12.5 false | T-3 Pieza 0 false");

    // A stop asked by the progress keeps nothing.
    const QList<Renglon> otros = {herramienta(2, QStringLiteral("T-7"), QStringLiteral("Sierra"))};
    // A callback that returns false stops the import with 2874, and the tool count stays at the
    // three already saved.
    EXPECT_EQ(errorNumber([&] {
                  ImportaCatalogo(db(), ImportaCatalogo::Herramientas).Importa(otros, [](int, int) {
                      return false;
                  });
              }),
              2874);
    EXPECT_EQ(count(QStringLiteral("CatHerramientas")), 3);
}

TEST_P(ImportaCatalogoTest, EmployeesWithARepeatedNameAreRefused)
{
    const auto empleado = [](int numero, const QString& nombre) {
        return Renglon{
            numero,
            {{QStringLiteral("NOMBRE"), nombre}, {QStringLiteral("PUESTO"), QStringLiteral("Mecánico")}}};
    };
    ImportaCatalogo importa(db(), ImportaCatalogo::Empleados);
    // A name repeated in upper case, accents included, is refused with 2101 and nothing is saved.
    EXPECT_EQ(rechazos(importa.Importa(
                  {empleado(2, QStringLiteral("Ana Pérez")), empleado(3, QStringLiteral("ANA PÉREZ"))})),
              "3 NOMBRE 2101");
    EXPECT_EQ(count(QStringLiteral("CatHerrEmpleados")), 0);
    // The same importer is reused after a refusal, and both distinct names are saved.
    EXPECT_EQ(importa.Importa({empleado(2, QStringLiteral("Ana Pérez")), empleado(3, QStringLiteral("Luis"))})
                  .importados,
              2);
    EXPECT_EQ(count(QStringLiteral("CatHerrEmpleados")), 2);
}

// Runs every ImportaCatalogoTest case once per back end.
TOOLCRIB_INSTANTIATE_BACKENDS(ImportaCatalogoTest);

} // namespace
