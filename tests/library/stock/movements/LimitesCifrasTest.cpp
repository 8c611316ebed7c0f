// The limits on quantities and costs hold in the saves outside movement documents too: a tool's price
// and a package's quantity.
#include "MovimientosFixture.h"
#include "clsSrvCatalogos.h"
#include "clsSrvHerramientas.h"

namespace {

class LimitesCifrasTest : public MovimientosTest
{
};

// The price limit is 100000000 and the package quantity limit is 1000000. One step of 0.0001 or 1
// past either limit is refused with its own message, and the limit value itself is accepted and
// stored.
TEST_P(LimitesCifrasTest, PricesAndPackageQuantitiesStopAtTheLimits)
{
    clsSrvHerramientas herramientas(db());
    EXPECT_EQ(errorNumber([&] { herramientas.CambiaPrecio(t1, Decimal4::fromInt(100000001)); }), 2954);
    EXPECT_EQ(errorNumber([&] { herramientas.CambiaPrecio(t1, Decimal4::fromInt(100000000)); }), 0);
    EXPECT_EQ(fx->precios(), "T-1=100000000 S-1=0 S-2=0");

    const qint64 paquete = db().insert(QStringLiteral("INSERT INTO CatPaquetes (DESCRIPCION) VALUES ('P')"),
                                       {}, QStringLiteral("ID_PAQUETE"));
    clsSrvCatalogos catalogos(db());
    EXPECT_EQ(errorNumber([&] {
                  catalogos.GuardaHerramientaPaquete(paquete, t1, *Decimal4::parse(u"1000000.0001"));
              }),
              2953);
    // The refused package save left no row for the package, so the save at exactly 1000000 that
    // follows starts from an empty package.
    EXPECT_EQ(catalogos.ObtenHerramientasPaquete(paquete).recordCount(), 0);
    EXPECT_EQ(
        errorNumber([&] { catalogos.GuardaHerramientaPaquete(paquete, t1, Decimal4::fromInt(1000000)); }), 0);
}

TOOLCRIB_INSTANTIATE_BACKENDS(LimitesCifrasTest);

} // namespace
