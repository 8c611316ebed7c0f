// Two workstations on one PostgreSQL crib: half a day each, in two processes of this program started
// together by scripts/two-workstations.sh (run alone, the case is skipped). Each process is one Jornada;
// they wait for each other through Senales. What they prove:
// - a list screen left open shows the document the other workstation saves, by its automatic refresh
//   (the server's change notice cuts the countdown short, so it shows within seconds of a long interval);
// - both type a custody of the last unit of a tool; one saves, the other's screen shows a clear refusal
//   and nothing of its document is written.
//
// TOOLCRIB_WORKSTATION is A or B; TOOLCRIB_TWO_DIR the folder both share; A creates the crib in a schema
// of its own, B waits for it, and A drops it at the end.

#include "BackendTest.h"
#include "CatalogosDriver.h"
#include "GuiTestApp.h"
#include "Jornada.h"
#include "ListScreen.h"
#include "MovimientosDriver.h"
#include "RecordSetModel.h"
#include "ResguardosDriver.h"
#include "SchemaMigrator.h"
#include "Senales.h"
#include "StockFixture.h"
#include "VerificadorExistencias.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTest>
#include <cstdio>

namespace {

constexpr int RefrescoSegundos = 60; // the list's own countdown: far longer than the wait allowed below
constexpr int EsperaAvisoMs = 10000;

void escribe(const QString& estacion, const QString& texto)
{
    std::printf("[%s] %s\n", qPrintable(estacion), qPrintable(texto));
    std::fflush(stdout);
}

// Waits, with the event loop running, until the open list shows a row whose column 0 reads `documento`;
// returns the milliseconds it took, or -1.
qint64 esperaRenglon(Jornada& j, const QString& documento)
{
    QElapsedTimer reloj;
    reloj.start();
    const QDeadlineTimer limite(EsperaAvisoMs);
    while (!limite.hasExpired()) {
        if (ListScreen* s = j.ventana().activeScreen())
            for (int r = 0; r < s->model().rowCount(); ++r)
                if (s->model().displayText(r, 0) == documento) return reloj.elapsed();
        QTest::qWait(50);
    }
    return -1;
}

class TwoWorkstations : public ::testing::Test
{
protected:
    void SetUp() override
    {
        estacion = qEnvironmentVariable("TOOLCRIB_WORKSTATION");
        const QString carpeta = qEnvironmentVariable("TOOLCRIB_TWO_DIR");
        if (estacion.isEmpty() || carpeta.isEmpty())
            GTEST_SKIP() << "run by scripts/two-workstations.sh, which starts two processes";
        const auto pg = testPostgresConnection();
        if (!pg) GTEST_SKIP() << "TOOLCRIB_TEST_PG is not set";
        guiTestApp();
        senales = std::make_unique<Senales>(carpeta);
        info = *pg;
        if (estacion == u"A") {
            info.schema = QStringLiteral("dos_") + QString::number(QDateTime::currentMSecsSinceEpoch());
            Database::open(*pg)->executeRaw(QStringLiteral("CREATE SCHEMA %1").arg(info.schema));
            db = Database::open(info);
            SchemaMigrator::upgrade(*db, QStringLiteral("main"));
            senales->marca(QStringLiteral("esquema"), info.schema);
        } else {
            bool llego = false;
            info.schema = senales->espera(QStringLiteral("esquema"), &llego);
            ASSERT_TRUE(llego) << "workstation A never created the crib";
            db = Database::open(info);
        }
        jornada = std::make_unique<Jornada>(*db, QDate::currentDate());
        jornada->state().general.TiempoRefreshData = RefrescoSegundos;
    }
    void TearDown() override
    {
        jornada.reset();
        db.reset();
        if (estacion == u"A" && !info.schema.isEmpty()) {
            senales->espera(QStringLiteral("B-fin"));
            ConnectionInfo admin = info;
            admin.schema.clear();
            Database::open(admin)->executeRaw(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(info.schema));
        }
    }
    void informa(const QString& texto) const { escribe(estacion, texto); }
    // Waits for the other workstation's step `paso`; fails the test when it does not come.
    QString espera(const QString& paso)
    {
        bool llego = false;
        const QString texto = senales->espera(paso, &llego);
        EXPECT_TRUE(llego) << "the other workstation never reached " << paso.toStdString();
        return texto;
    }

    QString estacion;
    ConnectionInfo info;
    std::unique_ptr<Senales> senales;
    std::unique_ptr<Database> db;
    std::unique_ptr<Jornada> jornada;
};

TEST_F(TwoWorkstations, HalfTheDayEachOnOneServer)
{
    CatalogosDriver catalogos(*jornada);
    MovimientosDriver movimientos(*jornada);
    ResguardosDriver resguardos(*jornada);
    const bool a = estacion == u"A";
    const QString yo = a ? QStringLiteral("A") : QStringLiteral("B");
    const QString otro = a ? QStringLiteral("B") : QStringLiteral("A");

    // A registers the crib; B waits for it.
    if (a) {
        catalogos.herramientas({{"T-01", "Martillo", "Pieza", {}},
                                {"T-02", "Desarmador", "Pieza", {}},
                                {"R-01", "Torquímetro", "Pieza", {}}});
        catalogos.empleados({"Ana", "Beto"});
        movimientos.entrada(QStringLiteral("FAC-1"),
                            {{"T-01", "5", "20"}, {"T-02", "3", "15"}, {"R-01", "1", "800"}});
        senales->marca(QStringLiteral("catalogos"));
        informa(QStringLiteral("crib registered: 3 tools, 2 employees, entry 1"));
    } else {
        espera(QStringLiteral("catalogos"));
    }

    // A's custody list stays open while B lends a tool: it shows B's document by itself.
    if (a) {
        ASSERT_NE(jornada->abre<ListScreen>("ID_MnuResguardo"), nullptr);
        senales->marca(QStringLiteral("A-lista"));
        espera(QStringLiteral("B-resguardo"));
        const qint64 ms = esperaRenglon(*jornada, QStringLiteral("1"));
        EXPECT_GE(ms, 0) << "B's custody never showed in A's open list";
        informa(QStringLiteral("B's custody 1 showed in A's open custody list after %1 ms").arg(ms));
    } else {
        espera(QStringLiteral("A-lista"));
        resguardos.resguarda({QStringLiteral("Beto"), {}, {}, {{"T-02", "1", {}}}});
        senales->marca(QStringLiteral("B-resguardo"));
        informa(QStringLiteral("custody 1 to Beto saved"));
    }

    // B's movement list stays open while A captures an entry.
    if (a) {
        espera(QStringLiteral("B-lista"));
        movimientos.entrada(QStringLiteral("FAC-2"), {{"T-01", "2", "20"}});
        senales->marca(QStringLiteral("A-entrada"));
        informa(QStringLiteral("entry 2 saved"));
    } else {
        ASSERT_NE(jornada->abre<ListScreen>("ID_MnuMovimientos"), nullptr);
        senales->marca(QStringLiteral("B-lista"));
        espera(QStringLiteral("A-entrada"));
        const qint64 ms = esperaRenglon(*jornada, QStringLiteral("2"));
        EXPECT_GE(ms, 0) << "A's entry never showed in B's open list";
        informa(QStringLiteral("A's entry 2 showed in B's open movement list after %1 ms").arg(ms));
    }

    // Both lend the last torque wrench: one saves, the other is refused on its screen.
    const QString rechazo = resguardos.resguardoEnCarrera(a ? QStringLiteral("Ana") : QStringLiteral("Beto"),
                                                          QStringLiteral("R-01"), QStringLiteral("1"), [&] {
                                                              senales->marca(yo + QStringLiteral("-listo"));
                                                              espera(otro + QStringLiteral("-listo"));
                                                          });
    senales->marca(yo + QStringLiteral("-carrera"), rechazo.isEmpty() ? QStringLiteral("+") : rechazo);
    const QString delOtro = espera(otro + QStringLiteral("-carrera"));
    informa(rechazo.isEmpty() ? QStringLiteral("race for R-01: saved")
                              : QStringLiteral("race for R-01: refused with \"%1\"").arg(rechazo));
    EXPECT_NE(rechazo.isEmpty(), delOtro == u"+") << "exactly one workstation saves the last unit";
    if (!rechazo.isEmpty()) {
        EXPECT_TRUE(rechazo.contains(QStringLiteral("R-01"))) << "the refusal names the tool";
    }

    if (a) {
        espera(QStringLiteral("B-fin"));
        StockFixture cifras(*db);
        informa(QString::fromStdString("stock: " + cifras.existencias()));
        informa(QString::fromStdString("held: " + cifras.tenencias()));
        EXPECT_EQ(cifras.existencias(), "T-01 store=7 custody=0 total=7 | T-02 store=2 custody=1 total=3 | "
                                        "R-01 store=0 custody=1 total=1");
        const QStringList diferencias = VerificadorExistencias(*db).VerificaExistencias();
        EXPECT_EQ(diferencias, QStringList());
        informa(QStringLiteral("stock verification: %1 differences").arg(diferencias.size()));
    } else {
        senales->marca(QStringLiteral("B-fin"));
    }
}

} // namespace
