// Every save and cancellation is all or nothing: run through a database that refuses its Nth statement,
// for every N the operation has, it leaves no trace (same rows, stock, holdings, units and documents),
// and the stock check still agrees; with no statement refused it goes through.
#include "CustodyFixture.h"

#include "FailingDatabase.h"

namespace {

class CustodyAtomicityTest : public CustodyTest
{
protected:
    void SetUp() override
    {
        CustodyTest::SetUp();
        if (IsSkipped()) return;
        herramienta(QStringLiteral("T1"));
        herramienta(QStringLiteral("S"), true);
        empleado(QStringLiteral("Ana"));
        entrada(QStringLiteral("T1"), 4);
        entrada(QStringLiteral("S"), 3, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    }

    // Runs `operacion` over a database failing statement 1, 2, … until one run refuses nothing; the stock
    // check agrees with what that run left. Returns the number of statements of that run.
    int todoONada(const char* nombre, const std::function<void(clsSrvResguardos&)>& operacion)
    {
        SCOPED_TRACE(nombre);
        const int statements = refuseEachStatementInTurn(
            db(), [&] { return stock().huella() + documentos(); },
            [&](Database& falla) {
                clsSrvResguardos servicio(falla);
                operacion(servicio);
            });
        EXPECT_EQ(verifica(), "");
        return statements;
    }
};

TEST_P(CustodyAtomicityTest, SavesAndCancellationsLeaveNothingWhenAStatementFails)
{
    const QString ana = QStringLiteral("Ana"), T1 = QStringLiteral("T1"), S = QStringLiteral("S");
    const DocumentoResguardo doc = armaResguardo(
        ana, {{T1, Decimal4::fromInt(3), {}}, {S, {}, {QStringLiteral("A"), QStringLiteral("B")}}});
    EXPECT_GT(todoONada("custody",
                        [&](clsSrvResguardos& s) { s.GuardaResguardo(doc.master, doc.detalle, doc.series); }),
              10);

    const RecordSet filas = filasDevolucion(
        ana, {{1, T1, {}, 2, 3}, {1, S, QStringLiteral("A"), 1, 3}, {1, S, QStringLiteral("B"), 1, 1}});
    const std::optional<BajaDevolucion> baja = bajaDe(ana, filas);
    ASSERT_TRUE(baja);
    const RecordSet master = masterDevolucion(ana);
    EXPECT_GT(todoONada("return with write-off",
                        [&](clsSrvResguardos& s) { s.GuardaResguardo(master, filas, {}, &*baja); }),
              10);
    EXPECT_EQ(stock().unidades(), "A=gone B=store C=store");

    EXPECT_GT(todoONada("cancel the return", [&](clsSrvResguardos& s) { s.CancelaDevolucion(1); }), 5);
    EXPECT_EQ(stock().unidades(), "A=Ana B=Ana C=store");
    EXPECT_GT(todoONada("cancel the custody", [&](clsSrvResguardos& s) { s.CancelaResguardo(1); }), 5);
    EXPECT_EQ(stock().existencias(), "T1 store=4 custody=0 total=4 | S store=3 custody=0 total=3");
}

TOOLCRIB_INSTANTIATE_BACKENDS(CustodyAtomicityTest);

} // namespace
