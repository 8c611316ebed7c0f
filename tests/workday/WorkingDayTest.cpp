// A working day of a crib through the program as a user drives it, on a fresh crib of each back end: the
// real main window opens the real screens from its menus, every dialog is typed into and answered through
// the Ui port, and only the figures at the end are read from the database, each fixed here and then
// checked again by the stock verification.
//
// Day 1: the catalogues (a unit, two classifications, 20 tools of which five are serial-numbered, five
// employees), two entries with serial numbers, a package; the package and two more tools lent to three
// employees with their receipts; a custody refused for stock. Day 2: returns with one unit written off in
// the same save, a return cancelled, an exit, a cost change, and the prints of the stock, a kardex and a
// history.

#include "../reports/ReportPrintFixture.h"
#include "BackendTest.h"
#include "CatalogosDriver.h"
#include "GuiTestApp.h"
#include "Jornada.h"
#include "MovimientosDriver.h"
#include "ResguardosDriver.h"
#include "StockFixture.h"
#include "VerificadorExistencias.h"

#include <QFileInfo>

namespace {

using Herramienta = CatalogosDriver::Herramienta;
using Linea = MovimientosDriver::Linea;

class WorkingDayTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped()) return;
        guiTestApp();
        migrate();
        jornada = std::make_unique<Jornada>(db(), hoy.addDays(-1));
    }
    void TearDown() override
    {
        jornada.reset();
        BackendTest::TearDown();
    }
    // Whether the PDF at `ruta` was printed and shows `texto` (its text is read only where pdftotext is
    // installed; scripts/setup.sh installs it).
    static bool impresoCon(const QString& ruta, const QString& texto)
    {
        if (QFileInfo(ruta).size() <= 0) return false;
        return !ReportPrintFixture::havePdfToText() || ReportPrintFixture::pdfText(ruta).contains(texto);
    }

    // Every custody and return document as "kind/number=status", cancelled ones marked so.
    std::string estatus()
    {
        RecordSet rs =
            db().query(QStringLiteral("SELECT TIPO, FOLIO, ESTATUS, CANCELADO FROM ResguardosMaster "
                                      "ORDER BY TIPO, FOLIO"),
                       {},
                       {{QStringLiteral("TIPO"), ColumnType::Integer, 0},
                        {QStringLiteral("FOLIO"), ColumnType::Integer, 0},
                        {QStringLiteral("ESTATUS"), ColumnType::Integer, 0},
                        {QStringLiteral("CANCELADO"), ColumnType::Boolean, 0}});
        QStringList out;
        for (rs.moveFirst(); !rs.isEof(); rs.moveNext())
            out << QStringLiteral("%1/%2=%3")
                           .arg(rs.value(u"TIPO").toInt64())
                           .arg(rs.value(u"FOLIO").toInt64())
                           .arg(rs.value(u"ESTATUS").toInt64()) +
                       (rs.value(u"CANCELADO").toBool() ? QStringLiteral(" cancelled") : QString());
        return out.join(u' ').toStdString();
    }

    const QDate hoy = QDate::currentDate();
    std::unique_ptr<Jornada> jornada;
};

QList<Herramienta> herramientasDelDia()
{
    const QString manual = QStringLiteral("Manual"), electrica = QStringLiteral("Eléctrica"),
                  pieza = QStringLiteral("Pieza");
    QList<Herramienta> h = {
        {"T-01", "Martillo de uña", pieza, manual},
        {"T-02", "Desarmador plano", pieza, manual},
        {"T-03", "Llave española 1/2", pieza, manual},
        {"T-04", "Pinzas de presión", pieza, manual},
        {"T-05", "Cinta métrica 5 m", pieza, manual},
        {"T-06", "Nivel de burbuja", pieza, manual},
        {"T-07", "Brocas para metal", "Estuche", electrica},
        {"T-08", "Extensión eléctrica", pieza, electrica},
        {"T-09", "Segueta", pieza, manual},
        {"T-10", "Lima plana", pieza, manual},
        {"T-11", "Cincel", pieza, manual},
        {"T-12", "Escuadra", pieza, manual},
        {"T-13", "Llave Stilson", pieza, manual},
        {"T-14", "Pistola de calor", pieza, electrica},
        {"T-15", "Pinzas de corte", pieza, manual},
    };
    for (const char* s : {"S-01 Taladro", "S-02 Esmeriladora", "S-03 Rotomartillo", "S-04 Multímetro",
                          "S-05 Sierra circular"}) {
        const QString texto = QString::fromUtf8(s);
        h.append({texto.section(u' ', 0, 0), texto.section(u' ', 1), pieza, electrica, true});
    }
    return h;
}

TEST_P(WorkingDayTest, WorkingDayThroughTheRealScreens)
{
    CatalogosDriver catalogos(*jornada);
    MovimientosDriver movimientos(*jornada);
    ResguardosDriver resguardos(*jornada);
    StockFixture cifras(db());

    // --- Day 1 ---
    catalogos.unidad(QStringLiteral("Estuche"));
    catalogos.clasificacion(QStringLiteral("Manual"));
    catalogos.clasificacion(QStringLiteral("Eléctrica"));
    catalogos.herramientas(herramientasDelDia());
    catalogos.empleados({"Ana", "Beto", "Carla", "Diego", "Elena"});

    movimientos.entrada(QStringLiteral("FAC-100"), {{"T-01", "5", "20"},
                                                    {"T-02", "4", "15"},
                                                    {"T-03", "3", "50"},
                                                    {"T-04", "2", "40"},
                                                    {"T-05", "6", "30"},
                                                    {"T-06", "2", "10"},
                                                    {"T-07", "1", "300"},
                                                    {"S-01", "3", "1500", {"S01-A", "S01-B", "S01-C"}}});
    movimientos.entrada(QStringLiteral("FAC-101"),
                        {{"S-02", "2", "900", {"S02-A", "S02-B"}}, {"S-03", "1", "2000", {"S03-A"}}});
    ASSERT_EQ(cifras.unidades(), "S01-A=store S01-B=store S01-C=store S02-A=store S02-B=store S03-A=store");
    catalogos.paquete(QStringLiteral("Kit eléctrico"), {{"T-01", 2}, {"T-02", 1}, {"S-01", 1}});

    const QStringList recibos = {
        resguardos.resguarda({QStringLiteral("Ana"), QStringLiteral("Kit eléctrico"), {"S01-A"}, {}}),
        resguardos.resguarda({QStringLiteral("Beto"), {}, {}, {{"T-03", "2", {}}}}),
        resguardos.resguarda({QStringLiteral("Carla"), {}, {}, {{"S-02", "1", {"S02-B"}}}}),
    };
    for (const QString& recibo : recibos)
        EXPECT_GT(QFileInfo(recibo).size(), 0) << recibo.toStdString();
    EXPECT_EQ(cifras.tenencias(), "Ana S-01=1 | Ana T-01=2 | Ana T-02=1 | Beto T-03=2 | Carla S-02=1");

    const std::string antesDelRechazo = cifras.huella();
    const QStringList rechazo = resguardos.resguardoSinExistencia(
        QStringLiteral("Diego"), QStringLiteral("T-04"), QStringLiteral("3"));
    ASSERT_GE(rechazo.size(), 1);
    EXPECT_TRUE(rechazo.constFirst().contains(QStringLiteral("(2)"))) << rechazo.constFirst().toStdString();
    EXPECT_EQ(cifras.huella(), antesDelRechazo) << "nothing of the refused custody is written";

    // --- Day 2 ---
    jornada->diaDeTrabajo(hoy);
    resguardos.devuelve(QStringLiteral("Ana"), {"T-01", "T-02"}, {"S01-A"});
    resguardos.devuelve(QStringLiteral("Beto"), {"T-03", "T-03"});
    EXPECT_EQ(cifras.tenencias(), "Ana T-01=1 | Carla S-02=1");
    resguardos.cancelaDevolucion(2);
    EXPECT_EQ(cifras.tenencias(), "Ana T-01=1 | Beto T-03=2 | Carla S-02=1");
    movimientos.salida(QStringLiteral("OT-7"), {{"T-05", "3", {}, {}}});
    movimientos.cambiaCosto(QStringLiteral("T-06"), QStringLiteral("12.5"));

    EXPECT_TRUE(impresoCon(movimientos.imprimeExistencias(), QStringLiteral("Rotomartillo")));
    EXPECT_TRUE(impresoCon(movimientos.imprimeKardex(QStringLiteral("T-01")), QStringLiteral("T-01")));
    EXPECT_TRUE(impresoCon(movimientos.imprimeHistoria(QStringLiteral("Ana")), QStringLiteral("Ana")));

    // --- The figures at the end of the day ---
    EXPECT_EQ(cifras.existencias(), "T-01 store=4 custody=1 total=5 | T-02 store=4 custody=0 total=4 | "
                                    "T-03 store=1 custody=2 total=3 | T-04 store=2 custody=0 total=2 | "
                                    "T-05 store=3 custody=0 total=3 | T-06 store=2 custody=0 total=2 | "
                                    "T-07 store=1 custody=0 total=1 | T-08 store=0 custody=0 total=0 | "
                                    "T-09 store=0 custody=0 total=0 | T-10 store=0 custody=0 total=0 | "
                                    "T-11 store=0 custody=0 total=0 | T-12 store=0 custody=0 total=0 | "
                                    "T-13 store=0 custody=0 total=0 | T-14 store=0 custody=0 total=0 | "
                                    "T-15 store=0 custody=0 total=0 | S-01 store=2 custody=0 total=2 | "
                                    "S-02 store=1 custody=1 total=2 | S-03 store=1 custody=0 total=1 | "
                                    "S-04 store=0 custody=0 total=0 | S-05 store=0 custody=0 total=0");
    EXPECT_EQ(cifras.unidades(), "S01-A=gone S01-B=store S01-C=store S02-A=store S02-B=Carla S03-A=store");
    EXPECT_EQ(cifras.precios(), "T-01=20 T-02=15 T-03=50 T-04=40 T-05=30 T-06=12.5 T-07=300 T-08=0 T-09=0 "
                                "T-10=0 T-11=0 T-12=0 T-13=0 T-14=0 T-15=0 S-01=1500 S-02=900 S-03=2000 "
                                "S-04=0 S-05=0");
    EXPECT_EQ(movimientos.valorTotal(), Decimal4::fromInt(7605)) << "store and custody at the unit costs";
    EXPECT_EQ(movimientos.documentos(0), (QStringList{"1:FAC-100", "2:FAC-101"}));
    EXPECT_EQ(movimientos.documentos(1), (QStringList{"1:Ana (Devolución #1)", "2:OT-7"}))
        << "the write-off of the return is the first exit";
    // The custody list opens newest first.
    EXPECT_EQ(resguardos.documentos(0), (QStringList{"3:Vigente", "2:Vigente", "1:Devolución parcial"}));
    EXPECT_EQ(resguardos.documentos(1), QStringList{"1:Devolución"}) << "the cancelled return is not listed";
    EXPECT_EQ(estatus(), "1/1=2 1/2=1 1/3=1 2/1=4 2/2=4 cancelled");
    EXPECT_EQ(VerificadorExistencias(db()).VerificaExistencias(), QStringList());
}

TOOLCRIB_INSTANTIATE_BACKENDS(WorkingDayTest);

} // namespace
