// Two workstations on one PostgreSQL server take out the same serial unit at the same moment: exactly one
// exit is saved, the other gets the unit's message, and the figures stay right.
#include "MovimientosFixture.h"
#include "VerificadorExistencias.h"

#include <latch>
#include <thread>

namespace {

class MovimientosConcurrenciaTest : public MovimientosTest
{
protected:
    void SetUp() override
    {
        MovimientosTest::SetUp();
        if (IsSkipped()) return;
        DocumentoMovimiento(*mov, Entrada)
            .linea(s1, "2", "0", {QStringLiteral("A-1"), QStringLiteral("A-2")})
            .guarda();
    }

    // Another workstation's exit of unit A-1; returns its message number (0: saved).
    int salidaDeA1(Database& estacion)
    {
        clsSrvMovimientos servicio(estacion);
        return errorNumber([&] {
            DocumentoMovimiento(servicio, Salida).linea(s1, "1").elige(s1, {QStringLiteral("A-1")}).guarda();
        });
    }

    void expectOneExitOfA1()
    {
        EXPECT_EQ(
            fx->existencias(),
            "T-1 store=0 custody=0 total=0 | S-1 store=1 custody=0 total=1 | S-2 store=0 custody=0 total=0");
        EXPECT_EQ(fx->unidades(), "A-1=gone A-2=store");
        EXPECT_EQ(documentos(), "E=0 S=0");
        EXPECT_EQ(VerificadorExistencias(db()).VerificaExistencias(), QStringList());
    }
};

TEST_P(MovimientosConcurrenciaTest, TheSecondExitOfAUnitWaitsForTheFirstAndIsRefused)
{
    auto otra = openAgain();
    Transaction primera(db());
    DocumentoMovimiento doc(*mov, Salida);
    doc.linea(s1, "1").elige(s1, {QStringLiteral("A-1")});
    clsSrvMovimientos::guardaMovimientoEn(primera, doc.master, doc.detalle, doc.series);

    int segunda = -99;
    std::thread estacion([&] { segunda = salidaDeA1(*otra); });
    // Commit only once the other workstation is blocked on the tool we hold.
    auto vigia = openAgain();
    for (int i = 0; i < 500; ++i) {
        if (vigia
                ->scalar(
                    QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock'"),
                    {}, ColumnType::Integer)
                .toInt64() > 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    primera.commit();
    estacion.join();
    EXPECT_EQ(segunda, 2201);
    expectOneExitOfA1();
}

TEST_P(MovimientosConcurrenciaTest, TwoExitsStartedTogetherSaveExactlyOne)
{
    auto a = openAgain(), b = openAgain();
    std::latch salida(2);
    int ra = -99, rb = -99;
    std::thread ta([&] {
        salida.arrive_and_wait();
        ra = salidaDeA1(*a);
    });
    std::thread tb([&] {
        salida.arrive_and_wait();
        rb = salidaDeA1(*b);
    });
    ta.join();
    tb.join();
    EXPECT_EQ(std::min(ra, rb), 0);
    EXPECT_EQ(std::max(ra, rb), 2201);
    expectOneExitOfA1();
}

// Only a server has two workstations writing at once; the file back end takes its write lock at BEGIN.
INSTANTIATE_TEST_SUITE_P(Server, MovimientosConcurrenciaTest, ::testing::Values(Backend::PostgreSQL),
                         backendName);

} // namespace
