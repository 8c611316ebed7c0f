// A save is all or nothing: the database refuses the 1st, 2nd, … statement of a save in turn, and after
// each refusal nothing of the document is left and no stock, unit or cost has moved. The loop ends at the
// first N the save survives, which must then have moved everything.
#include "FailingDatabase.h"
#include "MovimientosFixture.h"
#include "MovimientosGuardado.h"
#include "VerificadorExistencias.h"

namespace {

class MovimientosAtomicidadTest : public MovimientosTest
{
protected:
    // Saves the document `arma` builds through a database that refuses statement N, for N = 1, 2, …
    // Returns how many statements the successful save ran.
    int refusesEveryStatement(const std::function<void(DocumentoMovimiento&)>& arma, int tipo)
    {
        const int statements = refuseEachStatementInTurn(
            db(), [&] { return fx->huella(); },
            [&](Database& falla) {
                clsSrvMovimientos servicio(falla);
                DocumentoMovimiento doc(
                    *mov, tipo); // built over the real database: only the save goes through `falla`
                arma(doc);
                doc.detalle.addNew();
                doc.detalle.setValue(u"PARTIDA", QStringLiteral("*"));
                doc.detalle.update();
                servicio.GuardaMovimiento(doc.master, doc.detalle, doc.series);
            });
        EXPECT_EQ(VerificadorExistencias(db()).VerificaExistencias(), QStringList());
        return statements;
    }
};

TEST_P(MovimientosAtomicidadTest, AnEntryWithUnitsAndCostsLeavesNothingWhenAnyStatementFails)
{
    DocumentoMovimiento(*mov, Entrada).linea(t1, "2", "10").guarda();
    const int statements = refusesEveryStatement(
        [&](DocumentoMovimiento& d) {
            d.linea(t1, "3", "20")
                .linea(s1, "2", "5", {QStringLiteral("A-1"), QStringLiteral("A-2")})
                .linea(s2, "1", "0", {QStringLiteral("B-1")});
        },
        Entrada);
    EXPECT_GT(statements, 15); // every insert, stock update, unit and cost change was a chance to fail
    EXPECT_EQ(fx->precios(), "T-1=16 S-1=5 S-2=0");
    EXPECT_EQ(fx->unidades(), "A-1=store A-2=store B-1=store");
}

TEST_P(MovimientosAtomicidadTest, AnExitOfUnitsLeavesNothingWhenAnyStatementFails)
{
    DocumentoMovimiento(*mov, Entrada)
        .linea(t1, "5", "10")
        .linea(s1, "3", "5", {QStringLiteral("A-1"), QStringLiteral("A-2"), QStringLiteral("A-3")})
        .guarda();
    const int statements = refusesEveryStatement(
        [&](DocumentoMovimiento& d) {
            d.linea(s1, "2").linea(t1, "4").elige(s1, {QStringLiteral("A-1"), QStringLiteral("A-3")});
        },
        Salida);
    EXPECT_GT(statements, 10);
    EXPECT_EQ(
        fx->existencias(),
        "T-1 store=1 custody=0 total=1 | S-1 store=1 custody=0 total=1 | S-2 store=0 custody=0 total=0");
    EXPECT_EQ(fx->unidades(), "A-1=gone A-2=store A-3=gone");
}

TEST_P(MovimientosAtomicidadTest, ASaveInsideTheCallersTransactionIsKeptOrDroppedWithIt)
{
    DocumentoMovimiento(*mov, Entrada)
        .linea(s1, "2", "5", {QStringLiteral("A-1"), QStringLiteral("A-2")})
        .guarda();
    const std::string antes = fx->huella();
    DocumentoMovimiento salida(*mov, Salida);
    salida.linea(s1, "1").elige(s1, {QStringLiteral("A-2")});
    {
        Transaction deLaDevolucion(db());
        clsSrvMovimientos::guardaMovimientoEn(deLaDevolucion, salida.master, salida.detalle, salida.series);
        EXPECT_NE(fx->huella(), antes); // written, not yet kept
    }                                   // the caller gives up: its rollback takes the exit with it
    EXPECT_EQ(fx->huella(), antes);

    Transaction deLaDevolucion(db());
    clsSrvMovimientos::guardaMovimientoEn(deLaDevolucion, salida.master, salida.detalle, salida.series);
    deLaDevolucion.commit();
    EXPECT_EQ(fx->unidades(), "A-1=store A-2=gone");
    // Outside any transaction the inner form refuses to write a partial document.
    EXPECT_EQ(
        errorNumber([&] { MovimientosGuardado(db()).guarda(salida.master, salida.detalle, salida.series); }),
        2000);
}

TOOLCRIB_INSTANTIATE_BACKENDS(MovimientosAtomicidadTest);

} // namespace
