// The stock ledger: every move is all or nothing, and nothing goes below zero or leaves from the wrong place.
#include "StockLedger.h"
#include "BackendTest.h"
#include "ErrorCapture.h"
#include "ServiceError.h"

namespace {

// Each test gets a migrated database with one tool and two employees, Ana and Luis.
class StockLedgerTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped()) return;
        migrate();
        // insert returns the key generated for the named column; tool, ana and luis keep those
        // keys.
        tool = db().insert(
            QStringLiteral(
                "INSERT INTO CatHerramientas (CLAVE_HERRAMIENTA, DESCRIPCION) VALUES ('T-1', 'Taladro')"),
            {}, QStringLiteral("ID_HERRAMIENTA"));
        ana = db().insert(QStringLiteral("INSERT INTO CatHerrEmpleados (NOMBRE) VALUES ('Ana')"), {},
                          QStringLiteral("ID_EMPLEADO"));
        luis = db().insert(QStringLiteral("INSERT INTO CatHerrEmpleados (NOMBRE) VALUES ('Luis')"), {},
                           QStringLiteral("ID_EMPLEADO"));
    }

    // "store=… custody=… ana=… luis=…"
    QString stock()
    {
        // Stays empty if the tool row is missing.
        QString line;
        db().forEach(
            QStringLiteral("SELECT EXISTENCIAS_ALMACEN, EXISTENCIAS_RESGUARDO FROM CatHerramientas WHERE "
                           "ID_HERRAMIENTA = ?"),
            {tool},
            {{QStringLiteral("A"), ColumnType::Decimal, 0}, {QStringLiteral("R"), ColumnType::Decimal, 0}},
            [&](const Value* v) {
                line = QStringLiteral("store=%1 custody=%2").arg(v[0].toString(), v[1].toString());
            });
        // Each employee's balance is added even without an ExistenciasEmpleado row; the expected
        // strings show such an employee as 0.
        for (auto [name, id] : {std::pair{"ana", ana}, std::pair{"luis", luis}}) {
            const Value held = db().scalar(
                QStringLiteral(
                    "SELECT BALANCE FROM ExistenciasEmpleado WHERE ID_EMPLEADO = ? AND ID_HERRAMIENTA = ?"),
                {id, tool}, ColumnType::Decimal);
            // The expected strings require plain numbers without trailing zeros: 3, 1.5, 0.
            line += QStringLiteral(" %1=%2").arg(QString::fromLatin1(name), held.toDecimal().toPlainString());
        }
        return line;
    }

    // Location code of one serial unit, compared with StockLedger's InStore, WithEmployee and
    // Gone.
    int place(qint64 unit)
    {
        return int(db().scalar(QStringLiteral("SELECT UBICACION FROM SeriesHerramienta WHERE ID_SERIE = ?"),
                               {unit}, ColumnType::Integer)
                       .toInt64());
    }

    // Keys of the rows SetUp inserts.
    qint64 tool = 0, ana = 0, luis = 0;
};

TEST_P(StockLedgerTest, QuantitiesMoveBetweenStoreAndEmployees)
{
    StockLedger ledger(db());
    ledger.addToStore(tool, Decimal4::fromInt(5));
    ledger.lendToEmployee(tool, ana, Decimal4::fromInt(2));
    ledger.lendToEmployee(tool, ana, Decimal4::fromInt(1));
    ledger.lendToEmployee(tool, luis, Decimal4::parse(u"1.5").value());
    // Add 5, then lend 2 + 1 to Ana and 1.5 to Luis. That is 4.5 out, so the store holds 5 - 4.5 =
    // 0.5 and custody holds 4.5.
    EXPECT_EQ(stock(), QStringLiteral("store=0.5 custody=4.5 ana=3 luis=1.5"));
    ledger.returnFromEmployee(tool, ana, Decimal4::fromInt(3));
    ledger.takeFromStore(tool, Decimal4::fromInt(2));
    // Ana returns 3 (store 3.5, custody 1.5, Ana 0). Then 2 leave the store, giving 3.5 - 2 = 1.5.
    EXPECT_EQ(stock(), QStringLiteral("store=1.5 custody=1.5 ana=0 luis=1.5"));
}

TEST_P(StockLedgerTest, RefusedMovesChangeNothing)
{
    StockLedger ledger(db());
    ledger.addToStore(tool, Decimal4::fromInt(2));
    ledger.lendToEmployee(tool, ana, Decimal4::fromInt(1));
    // Store 1, custody 1, Ana 1, Luis 0. Every refused case must leave exactly this.
    const QString before = stock();
    struct Case
    {
        const char* name;
        std::function<void()> move;
        // The error number errorNumber must report for the move.
        int message;
    };
    // 2200 means too little in the store, 2202 returning more than is held, 2204 a zero or
    // negative quantity, and 2205 an unknown tool.
    const Case cases[] = {
        {"take more than the store has", [&] { ledger.takeFromStore(tool, Decimal4::fromInt(2)); }, 2200},
        {"lend more than the store has", [&] { ledger.lendToEmployee(tool, luis, Decimal4::fromInt(2)); },
         2200},
        {"return more than held", [&] { ledger.returnFromEmployee(tool, ana, Decimal4::fromInt(2)); }, 2202},
        {"return from someone who holds nothing",
         [&] { ledger.returnFromEmployee(tool, luis, Decimal4::fromInt(1)); }, 2202},
        {"zero quantity", [&] { ledger.addToStore(tool, Decimal4()); }, 2204},
        {"negative quantity", [&] { ledger.takeFromStore(tool, Decimal4::fromInt(-1)); }, 2204},
        {"unknown tool", [&] { ledger.addToStore(tool + 100, Decimal4::fromInt(1)); }, 2205},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // As in every save: the ledger works inside the document's transaction, which a refusal rolls back.
        EXPECT_EQ(errorNumber([&] {
                      Transaction tx(db());
                      c.move();
                      tx.commit();
                  }),
                  c.message);
        // Checked after each case, so a refusal that leaked a change is caught at its own case.
        EXPECT_EQ(stock(), before);
    }
}

TEST_P(StockLedgerTest, AUnitIsInExactlyOnePlace)
{
    StockLedger ledger(db());
    // Surrounding spaces are trimmed, as the stored SERIE_DESC shows.
    const qint64 unit = ledger.createUnit(tool, QStringLiteral("  SN-001 "));
    EXPECT_EQ(place(unit), StockLedger::InStore);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT SERIE_DESC FROM SeriesHerramienta WHERE ID_SERIE = ?"),
                          {unit}, ColumnType::Text),
              Value(QStringLiteral("SN-001")));
    ledger.unitToEmployee(unit, ana);
    EXPECT_EQ(place(unit), StockLedger::WithEmployee);
    // 2201 means the unit is not where the move starts from.
    EXPECT_EQ(errorNumber([&] { ledger.unitToEmployee(unit, luis); }), 2201); // already lent
    EXPECT_EQ(errorNumber([&] { ledger.unitOut(unit); }), 2201);              // not in the store
    EXPECT_EQ(errorNumber([&] { ledger.unitToStoreFromEmployee(unit, luis); }),
              2203); // held by Ana, not Luis
    // From Ana the return succeeds, so the unit is back in the store and can go out.
    ledger.unitToStoreFromEmployee(unit, ana);
    ledger.unitOut(unit);
    EXPECT_EQ(place(unit), StockLedger::Gone);
    EXPECT_EQ(errorNumber([&] { ledger.unitOut(unit); }), 2201);
    // A gone unit comes back into the store. A second try gives 2206, since the unit is no longer
    // gone.
    ledger.unitBackIn(unit);
    EXPECT_EQ(errorNumber([&] { ledger.unitBackIn(unit); }), 2206);
    EXPECT_EQ(place(unit), StockLedger::InStore);
    // The same serial twice for one tool is refused, whatever its case.
    EXPECT_EQ(errorNumber([&] { ledger.createUnit(tool, QStringLiteral("sn-001")); }), 2004);
}

// The store holds one. Ana's loan commits first, so the second connection finds the store empty
// and gets 2200.
TEST_P(StockLedgerTest, TwoWorkstationsRacingForTheLastUnitCannotBothWin)
{
    StockLedger ledger(db());
    ledger.addToStore(tool, Decimal4::fromInt(1));
    auto other = openAgain();
    StockLedger otherLedger(*other);
    {
        Transaction first(db());
        ledger.lendToEmployee(tool, ana, Decimal4::fromInt(1));
        first.commit();
    }
    // The second connection's loan is tried inside its own open transaction, as in a save.
    Transaction second(*other);
    EXPECT_EQ(errorNumber([&] { otherLedger.lendToEmployee(tool, luis, Decimal4::fromInt(1)); }), 2200);
    // Read through db(). Ana holds the only unit, Luis holds none, and the store did not go below
    // zero.
    EXPECT_EQ(stock(), QStringLiteral("store=0 custody=1 ana=1 luis=0"));
}

// Runs every ledger test once per back end.
TOOLCRIB_INSTANTIATE_BACKENDS(StockLedgerTest);

} // namespace
