// Two workstations at once. The first holds its save open (its transaction still uncommitted) while the
// second saves over the same rows and waits for it; when the first commits, the second must see what the
// first did: exactly one of them gets the last unit, and a return and a cancellation of the same custody
// document cannot both stand.
#include "CustodyFixture.h"
#include "ErrorCapture.h"

#include "ServiceError.h"
#include "StockLedger.h"
#include "clsSrvHerramientas.h"

#include <chrono>
#include <thread>

namespace {

class CustodyConcurrencyTest : public CustodyTest
{
protected:
    void SetUp() override
    {
        CustodyTest::SetUp();
        if (IsSkipped()) return;
        herramienta(QStringLiteral("T1"));
        herramienta(QStringLiteral("S"), true);
        empleado(QStringLiteral("Ana"));
        empleado(QStringLiteral("Luis"));
        entrada(QStringLiteral("T1"), 3);
        entrada(QStringLiteral("S"), 2, {QStringLiteral("A"), QStringLiteral("B")});
        resguardo(QStringLiteral("Luis"), {{QStringLiteral("T1"), Decimal4::fromInt(2), {}}});
        otra = openAgain();
        otroServicio = std::make_unique<clsSrvResguardos>(*otra);
    }
    void TearDown() override
    {
        otroServicio.reset();
        otra.reset();
        CustodyTest::TearDown();
    }

    // The other workstation runs `primero` inside a transaction it keeps open while this one starts
    // `segundo`; then it commits. Returns the message `segundo` ended with (0: it succeeded).
    int mientrasOtraGuarda(const std::function<void(clsSrvResguardos&)>& primero,
                           const std::function<void()>& segundo)
    {
        Transaction abierta(*otra);
        primero(*otroServicio);
        int error = -1;
        std::thread estaEstacion([&] { error = errorNumber(segundo); });
        // Give the second save time to reach the rows the first holds; the outcome is the same if it
        // only gets there after the commit.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        abierta.commit();
        estaEstacion.join();
        return error;
    }

    std::unique_ptr<Database> otra;
    std::unique_ptr<clsSrvResguardos> otroServicio;
};

TEST_P(CustodyConcurrencyTest, TwoWorkstationsLendTheLastPieceOneGetsTheStockMessage)
{
    const DocumentoResguardo deAna =
        armaResguardo(QStringLiteral("Ana"), {{QStringLiteral("T1"), Decimal4::fromInt(1), {}}});
    const DocumentoResguardo deLuis =
        armaResguardo(QStringLiteral("Luis"), {{QStringLiteral("T1"), Decimal4::fromInt(1), {}}});
    const int error = mientrasOtraGuarda(
        [&](clsSrvResguardos& s) { s.GuardaResguardo(deAna.master, deAna.detalle, deAna.series); },
        [&] { srv().GuardaResguardo(deLuis.master, deLuis.detalle, deLuis.series); });
    EXPECT_EQ(error, 2200);
    EXPECT_EQ(stock().existencias(), "T1 store=0 custody=3 total=3 | S store=2 custody=0 total=2");
    EXPECT_EQ(stock().tenencias(), "Ana T1=1 | Luis T1=2");
    EXPECT_EQ(documentos(), "R1=1 R2=1");
    EXPECT_EQ(verifica(), "");
}

TEST_P(CustodyConcurrencyTest, TwoWorkstationsLendTheSameUnitOneGetsTheUnitMessage)
{
    const DocumentoResguardo deAna =
        armaResguardo(QStringLiteral("Ana"), {{QStringLiteral("S"), {}, {QStringLiteral("A")}}});
    const DocumentoResguardo deLuis =
        armaResguardo(QStringLiteral("Luis"), {{QStringLiteral("S"), {}, {QStringLiteral("A")}}});
    const int error = mientrasOtraGuarda(
        [&](clsSrvResguardos& s) { s.GuardaResguardo(deAna.master, deAna.detalle, deAna.series); },
        [&] { srv().GuardaResguardo(deLuis.master, deLuis.detalle, deLuis.series); });
    EXPECT_EQ(error, 2201);
    EXPECT_EQ(stock().unidades(), "A=Ana B=store");
    EXPECT_EQ(documentos(), "R1=1 R2=1");
    EXPECT_EQ(verifica(), "");
}

TEST_P(CustodyConcurrencyTest, AReturnAndACancellationOfTheSameCustodyCannotBothStand)
{
    const RecordSet filas = filasDevolucion(QStringLiteral("Luis"), {{1, QStringLiteral("T1"), {}, 1, 1}});
    const RecordSet master = masterDevolucion(QStringLiteral("Luis"));

    // The cancellation commits first: the return finds its custody document gone.
    EXPECT_EQ(mientrasOtraGuarda([&](clsSrvResguardos& s) { s.CancelaResguardo(1); },
                                 [&] { srv().GuardaResguardo(master, filas); }),
              2266);
    EXPECT_EQ(documentos(), "R1=cancelled");
    EXPECT_EQ(verifica(), "");

    // The return commits first: the cancellation finds units returned.
    resguardo(QStringLiteral("Luis"), {{QStringLiteral("T1"), Decimal4::fromInt(2), {}}});
    const RecordSet otrasFilas =
        filasDevolucion(QStringLiteral("Luis"), {{2, QStringLiteral("T1"), {}, 1, 1}});
    EXPECT_EQ(mientrasOtraGuarda([&](clsSrvResguardos& s) { s.GuardaResguardo(master, otrasFilas); },
                                 [&] { srv().CancelaResguardo(2); }),
              2252);
    EXPECT_EQ(documentos(), "R1=cancelled R2=2 D1=4");
    EXPECT_EQ(stock().tenencias(), "Luis T1=1");
    EXPECT_EQ(verifica(), "");
}

TEST_P(CustodyConcurrencyTest, ACustodyWaitsForATrackingSwitchAndSavesByItsOutcome)
{
    // The other workstation switches serial numbers on for a tool with 3 pieces in the store while this
    // one lends 2 of them without numbers: the custody must decide on the tool as the switch leaves it.
    const qint64 u = herramienta(QStringLiteral("U"));
    entrada(QStringLiteral("U"), 3);
    RecordSet registro({{QStringLiteral("SERIE"), ColumnType::Boolean, 0},
                        {QStringLiteral("SE_INICIALIZA_SERIES"), ColumnType::Boolean, 0},
                        {QStringLiteral("SE_MODIFICO_SERIE"), ColumnType::Boolean, 0}});
    registro.appendRow({Value(true), Value(true), Value(true)});
    RecordSet numeros({{QStringLiteral("ID_SERIE"), ColumnType::Integer, 0},
                       {QStringLiteral("ID_HERRAMIENTA"), ColumnType::Integer, 0},
                       {QStringLiteral("SERIE_DESC"), ColumnType::Text, 30}});
    for (const char* n : {"U-1", "U-2", "U-3"})
        numeros.appendRow({Value(), Value(u), Value(QString::fromLatin1(n))});
    const DocumentoResguardo deAna =
        armaResguardo(QStringLiteral("Ana"), {{QStringLiteral("U"), Decimal4::fromInt(2), {}}});

    const int error = mientrasOtraGuarda(
        [&](clsSrvResguardos&) { clsSrvHerramientas(*otra).ModificaHerramienta(registro, u, &numeros); },
        [&] { srv().GuardaResguardo(deAna.master, deAna.detalle, deAna.series); });
    EXPECT_EQ(error, 2263); // the line now needs two numbers ticked
    EXPECT_EQ(stock().unidades(), "A=store B=store U-1=store U-2=store U-3=store");
    EXPECT_EQ(documentos(), "R1=1");
    EXPECT_EQ(verifica(), "");
}

TEST_P(CustodyConcurrencyTest, CancellingAReturnWithAWriteOffTakesTheToolsInTheOneLockOrder)
{
    // Luis returns T1 and unit A of S, A unusable (written off). The other workstation holds T1, then
    // wants S, while this one cancels that return: both must get through, one after the other.
    resguardo(QStringLiteral("Luis"), {{QStringLiteral("S"), {}, {QStringLiteral("A")}}});
    const qint64 folio =
        devolucion(QStringLiteral("Luis"), {{1, QStringLiteral("T1"), {}, 1, 1},
                                            {2, QStringLiteral("S"), QStringLiteral("A"), 1, 3}});
    const qint64 t1 = idHerramienta(QStringLiteral("T1")), s = idHerramienta(QStringLiteral("S"));
    StockLedger enLaOtra(*otra);
    Transaction abierta(*otra);
    enLaOtra.lockTool(t1);
    int error = -1;
    std::thread estaEstacion([&] { error = errorNumber([&] { srv().CancelaDevolucion(folio); }); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(errorNumber([&] { enLaOtra.lockTool(s); }), 0);
    abierta.commit();
    estaEstacion.join();
    EXPECT_EQ(error, 0);
    EXPECT_EQ(stock().tenencias(), "Luis S=1 | Luis T1=2");
    EXPECT_EQ(verifica(), "");
}

TOOLCRIB_INSTANTIATE_BACKENDS(CustodyConcurrencyTest);

} // namespace
