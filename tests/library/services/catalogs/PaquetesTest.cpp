// The tools of a package: one line per tool, added or replaced, refused quantities, removal, the report.
#include "CatalogFixture.h"
#include "RecordSetDump.h"
#include "clsSrvCatalogos.h"

#include <latch>
#include <thread>

namespace {

// The fixture gives T-1 the unit looked up by description 'Pieza' and leaves T-2 without one, so
// its UNIDAD dumps as NULL.
class PaquetesTest : public CatalogFixture
{
protected:
    void SetUp() override
    {
        CatalogFixture::SetUp();
        if (IsSkipped()) return;
        srv = std::make_unique<clsSrvCatalogos>(db());
        pieza = db().scalar(QStringLiteral("SELECT ID_UNIDADES FROM CatUnidades WHERE DESCRIPCION = 'Pieza'"),
                            {}, ColumnType::Integer)
                    .toInt64();
        kit = srv->AgregaCatalogo(TipoCatalogo::Paquetes, entryRecord("Kit eléctrico"));
        t1 = addTool(QStringLiteral("T-1"), pieza);
        t2 = addTool(QStringLiteral("T-2")); // no unit
    }
    // Dumps key, description, unit and quantity of each line of a package, with rows joined by " |
    // ".
    std::string lines(qint64 package)
    {
        return dump(srv->ObtenHerramientasPaquete(package),
                    {"CLAVE_HERRAMIENTA", "DESCRIPCION", "UNIDAD", "CANTIDAD"});
    }
    std::unique_ptr<clsSrvCatalogos> srv;
    qint64 pieza = 0, kit = 0, t1 = 0, t2 = 0;
};

// Each step saves one line and then checks the whole package. Saving T-1 again replaces its
// quantity (2 becomes 5) instead of adding a second line, and 0.0001, the smallest step of four
// decimals, is kept exactly.
TEST_P(PaquetesTest, ALineIsAddedOnceAndItsQuantityReplaced)
{
    struct Step
    {
        qint64 tool;
        const char* quantity;
        int mode;
        std::string after;
    };
    const Step steps[] = {
        {t1, "2", 0, "T-1 Desc T-1 Pieza 2"},
        {t2, "1.5", 0, "T-1 Desc T-1 Pieza 2 | T-2 Desc T-2 NULL 1.5"},
        {t1, "5", 0, "T-1 Desc T-1 Pieza 5 | T-2 Desc T-2 NULL 1.5"}, // added again: replaced
        {t2, "0.0001", 1, "T-1 Desc T-1 Pieza 5 | T-2 Desc T-2 NULL 0.0001"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.quantity);
        // The quantity text is parsed and dereferenced; each text in the table parses.
        srv->GuardaHerramientaPaquete(kit, s.tool, *Decimal4::parse(QString::fromUtf8(s.quantity)), s.mode);
        EXPECT_EQ(lines(kit), s.after);
    }
    // The column names and their order are fixed, and the id columns dump rows in the order T-1,
    // then T-2.
    const RecordSet set = srv->ObtenHerramientasPaquete(kit);
    QStringList names;
    for (const Column& column : set.columns())
        names << column.name;
    EXPECT_EQ(names, QStringList({"ID_PAQUETE", "ID_HERRAMIENTA", "CLAVE_HERRAMIENTA", "DESCRIPCION",
                                  "UNIDAD", "CANTIDAD"}));
    EXPECT_EQ(dump(set, {"ID_PAQUETE", "ID_HERRAMIENTA"}), std::to_string(kit) + " " + std::to_string(t1) +
                                                               " | " + std::to_string(kit) + " " +
                                                               std::to_string(t2));
}

// A line with quantity 3 is saved first; each refused case must leave exactly that line.
TEST_P(PaquetesTest, RefusedLinesLeaveThePackageAsItWas)
{
    srv->GuardaHerramientaPaquete(kit, t1, Decimal4::fromInt(3));
    struct Case
    {
        const char* name;
        qint64 package;
        qint64 tool;
        Decimal4 quantity;
        int message;
    };
    // Zero, negative and the smallest raw negative all give 2135. An unknown package gives 2136
    // and an unknown tool 2137.
    const Case cases[] = {
        {"zero", kit, t1, Decimal4(), 2135},
        {"negative", kit, t1, Decimal4::fromInt(-1), 2135},
        {"smallest negative", kit, t2, Decimal4::fromRaw(-1), 2135},
        {"unknown package", 999999, t1, Decimal4::fromInt(1), 2136},
        {"unknown tool", kit, 999999, Decimal4::fromInt(1), 2137},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorNumber([&] { srv->GuardaHerramientaPaquete(c.package, c.tool, c.quantity, 0); }),
                  c.message);
        EXPECT_EQ(lines(kit), "T-1 Desc T-1 Pieza 3");
    }
}

TEST_P(PaquetesTest, RemovingALineTouchesOnlyThatLine)
{
    const qint64 other = srv->AgregaCatalogo(TipoCatalogo::Paquetes, entryRecord("Otro"));
    srv->GuardaHerramientaPaquete(kit, t1, Decimal4::fromInt(1));
    srv->GuardaHerramientaPaquete(kit, t2, Decimal4::fromInt(2));
    srv->GuardaHerramientaPaquete(other, t1, Decimal4::fromInt(4));

    // The second removal of the same line, and a removal from a package that does not exist, both
    // return false.
    EXPECT_TRUE(srv->QuitaHerramientaPaquete(kit, t1));
    EXPECT_FALSE(srv->QuitaHerramientaPaquete(kit, t1));
    EXPECT_FALSE(srv->QuitaHerramientaPaquete(999999, t2));
    EXPECT_EQ(lines(kit), "T-2 Desc T-2 NULL 2");
    // The other package's line for T-1 is untouched by removing the kit's line.
    EXPECT_EQ(lines(other), "T-1 Desc T-1 Pieza 4");
}

TEST_P(PaquetesTest, TheReportListsEveryPackageWithItsTools)
{
    const qint64 empty = srv->AgregaCatalogo(TipoCatalogo::Paquetes, entryRecord("Arnés"));
    srv->GuardaHerramientaPaquete(kit, t2, Decimal4::fromInt(2));
    srv->GuardaHerramientaPaquete(kit, t1, Decimal4::fromInt(1));
    // The empty package still appears, with NULL in every tool column. Rows come in the order
    // Arnés, then the kit, and the kit's tools come as T-1, then T-2, though T-2 was saved first.
    const RecordSet report = srv->ObtenPaquetesReporte();
    EXPECT_EQ(
        dump(report, {"PAQUETE", "CLAVE_HERRAMIENTA", "DESCRIPCION", "UNIDAD", "CANTIDAD"}),
        "Arnés NULL NULL NULL NULL | Kit eléctrico T-1 Desc T-1 Pieza 1 | Kit eléctrico T-2 Desc T-2 NULL 2");
    EXPECT_EQ(dump(report, {"ID_PAQUETE"}),
              std::to_string(empty) + " | " + std::to_string(kit) + " | " + std::to_string(kit));
}

// Two connections save the same tool into the same package at once, with quantities 1 and 2.
TEST_P(PaquetesTest, TwoWorkstationsAddingTheSameToolKeepOneLine)
{
    std::unique_ptr<Database> connections[2] = {openAgain(), openAgain()};
    int outcome[2] = {-1, -1};
    std::latch start(2);
    std::thread workers[2];
    for (int i = 0; i < 2; ++i)
        workers[i] = std::thread([&, i] {
            clsSrvCatalogos own(*connections[i]);
            // The latch releases both threads together, so the two saves race.
            start.arrive_and_wait();
            outcome[i] =
                errorNumber([&] { own.GuardaHerramientaPaquete(kit, t1, Decimal4::fromInt(i + 1)); });
        });
    for (std::thread& w : workers)
        w.join();
    EXPECT_EQ(outcome[0], 0);
    EXPECT_EQ(outcome[1], 0);
    const std::string result = lines(kit);
    // Both saves succeed and one line remains; its quantity is whichever save won.
    EXPECT_TRUE(result == "T-1 Desc T-1 Pieza 1" || result == "T-1 Desc T-1 Pieza 2") << result;
}

} // namespace

TOOLCRIB_INSTANTIATE_BACKENDS(PaquetesTest);
