// The lists screens load (catalogues, the report catalogue, custody lists, links, users, stock) answer while
// another workstation has a save open: a read takes no write lock, so it never waits for one.
#include "BackendTest.h"
#include "ServiceError.h"
#include "UsuariosClave.h"
#include "clsAccesoUsuario.h"
#include "clsCatalogoReportes.h"
#include "clsSrvCatalogos.h"
#include "clsSrvEmpleados.h"
#include "clsSrvExistencias.h"
#include "clsSrvHerramientas.h"
#include "clsSrvHistoria.h"
#include "clsSrvLigas.h"
#include "clsSrvMovimientos.h"
#include "clsSrvResguardos.h"
#include "clsSrvUsuarios.h"

#include <functional>

namespace {

// Gives each back end a fresh database, migrated to the main set before every test.
class ReadsDuringSaveTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // When BackendTest skips this back end, no migration runs.
        if (IsSkipped()) return;
        migrate();
    }
};

TEST_P(ReadsDuringSaveTest, EveryListAnswersWhileAnotherWorkstationSaves)
{
    Database& d = db();
    // One shared, const key object is handed to every user service below.
    const auto clave = std::make_shared<const UsuariosClave>(UsuariosClave::costoMinimo());
    // Each read gives a number that shows what it read (rows, or a flag).
    const struct
    {
        // Label passed to SCOPED_TRACE, so a failure names the list.
        const char* name;
        // Builds a new service over d on each call and reduces its answer to one number, so the
        // two passes compare with EXPECT_EQ.
        std::function<qint64()> read;
    } reads[] = {
        {"units", [&] { return clsSrvCatalogos(d).ObtenCatalogo(TipoCatalogo::Unidades).recordCount(); }},
        {"free description",
         [&] {
             // The bool is widened to qint64 to fit the common signature, so it compares as 1 or
             // 0.
             return qint64(clsSrvCatalogos(d).ValidaDescripcionCatalogo(TipoCatalogo::Unidades, "Nueva"));
         }},
        {"concepts", [&] { return clsSrvCatalogos(d).ObtenConceptos(1).recordCount(); }},
        {"packages report", [&] { return clsSrvCatalogos(d).ObtenPaquetesReporte().recordCount(); }},
        {"reports of a module", [&] { return clsCatalogoReportes(d).ObtenReportesModulo(1).recordCount(); }},
        {"report definition", [&] { return clsCatalogoReportes(d).ObtenDefinicionReporte(1).recordCount(); }},
        {"report statement",
         [&] {
             return clsCatalogoReportes(d)
                 .EjecutaConsultaReporte(QStringLiteral("SELECT ID_UNIDADES, DESCRIPCION FROM CatUnidades"),
                                         {}, {}, {})
                 .recordCount();
         }},
        {"links", [&] { return clsSrvLigas(d).ObtenLigas().recordCount(); }},
        {"links of a tool", [&] { return qint64(clsSrvLigas(d).ObtenLigasHerramienta(1).size()); }},
        {"custody list", [&] { return clsSrvResguardos(d).ObtenListaResguardos(1, {}).recordCount(); }},
        {"returns list", [&] { return clsSrvResguardos(d).ObtenListaResguardos(2, {}).recordCount(); }},
        {"last document date",
         [&] {
             // The date becomes its Julian day number, so it compares like the row counts.
             return qint64(clsSrvResguardos(d).ObtenFechaUltimoDocumento(QDate(2020, 1, 1)).toJulianDay());
         }},
        {"stock", [&] { return clsSrvExistencias(d).ObtenExistencias({}).existencias.recordCount(); }},
        {"tools", [&] { return clsSrvHerramientas(d).ObtenHerramientas({}).recordCount(); }},
        {"employees", [&] { return clsSrvEmpleados(d).ObtenEmpleados({}).recordCount(); }},
        {"movements", [&] { return clsSrvMovimientos(d).ObtenMovimientos({}, 1).recordCount(); }},
        {"tool history", [&] { return clsSrvHistoria(d).ObtenHistoriaHerramienta(1).recordCount(); }},
        {"users", [&] { return clsSrvUsuarios(d, clave).ObtenUsuarios().recordCount(); }},
        {"groups", [&] { return clsSrvUsuarios(d, clave).ObtenGrupos().recordCount(); }},
        {"rights", [&] { return clsSrvUsuarios(d, clave).ObtenPermisos(2, 1).recordCount(); }},
        {"any users", [&] { return qint64(clsAccesoUsuario(d, clave).HayUsuarios()); }},
    };
    // First pass with no other connection open. It gives the numbers each read must repeat later.
    std::vector<qint64> alone;
    for (const auto& r : reads)
        alone.push_back(r.read());

    auto other = openAgain();
    // This transaction on the second connection stays open until the end, so whatever it locks is
    // held during every read below.
    Transaction pending(*other);
    // Rewrites each unit description with itself. No data changes, so the numbers from the first
    // pass stay valid, but the statement is still a write inside the open transaction.
    other->execute(QStringLiteral("UPDATE CatUnidades SET DESCRIPCION = DESCRIPCION"));
    for (std::size_t i = 0; i < std::size(reads); ++i) {
        // Names the read in any failure inside this iteration.
        SCOPED_TRACE(reads[i].name);
        try {
            EXPECT_EQ(reads[i].read(), alone[i]);
        } catch (const ServiceError& e) {
            // A ServiceError fails only this read. The loop goes on, and the pending transaction
            // still commits.
            ADD_FAILURE() << e.what();
        }
    }
    // Ends the second connection's write.
    pending.commit();
}

TOOLCRIB_INSTANTIATE_BACKENDS(ReadsDuringSaveTest);

} // namespace
