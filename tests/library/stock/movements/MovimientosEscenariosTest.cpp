// Movement documents, scenario by scenario: what each save does to stock, units, unit cost and amounts,
// and what it refuses with nothing written. Each scenario runs in a transaction of its own that is rolled
// back afterwards, on both back ends, and ends with the stock check finding nothing.
#include "MovimientosFixture.h"
#include "VerificadorExistencias.h"

namespace {

using Pasos = std::function<void()>;

// One scenario runs its pasos first, and every save in them must succeed. Then rechazado, if set,
// must fail with message error and leave the crib unchanged. The four pictures and the stock check
// are compared after both steps, so the expected values describe the crib left by pasos alone.
struct Escenario
{
    const char* nombre;
    Pasos pasos;     // documents that must be saved
    Pasos rechazado; // then a document that must be refused, or nothing
    int error;       // its message
    // The existencias picture has one "store custody total" group per tool, in T-1, S-1, S-2
    // order, joined by " | ".
    std::string existencias;
    // Each unit appears as number=place. The picture is empty when no unit was ever created.
    const char* unidades;
    // The unit cost of each tool, printed in T-1, S-1, S-2 order.
    const char* precios;
    // The standing documents as documentos() prints them, empty when no document stands.
    const char* documentos;
};

// These fragments spell out the tools a scenario leaves untouched. S0 follows a T-1 group, T0
// precedes an S-1 group, S20 follows an S-1 group, and Nada is all three tools at zero.
const std::string S0 = " | S-1 store=0 custody=0 total=0 | S-2 store=0 custody=0 total=0";
const std::string T0 = "T-1 store=0 custody=0 total=0 | ";
const std::string S20 = " | S-2 store=0 custody=0 total=0";
const std::string Nada = "T-1 store=0 custody=0 total=0" + S0;

class MovimientosEscenariosTest : public MovimientosTest
{
};

TEST_P(MovimientosEscenariosTest, EachScenarioLeavesTheStockItShould)
{
    using D = DocumentoMovimiento;
    // Saves a one-line entry. The cost defaults to "0", and each serial number given for S-1 or
    // S-2 becomes one unit.
    auto entrada = [&](qint64 h, const char* q, const char* costo = "0", QStringList series = {}) {
        D(*mov, Entrada).linea(h, QString::fromLatin1(q), QString::fromLatin1(costo), series).guarda();
    };
    // Looks up a unit's id by tool and exact number, so a line or a choice can name the unit
    // directly instead of by its number.
    auto id = [&](qint64 h, const char* serie) { return unidad(h, QString::fromLatin1(serie)); };
    // 31 characters, one past the 30 that a serial number may hold.
    const QString largo(31, u'X');

    // The scenarios run in this order, but each one starts from the same crib, so no scenario
    // relies on what an earlier one saved.
    const std::vector<Escenario> escenarios = {
        {"entry without serial numbers",
         [&] { entrada(t1, "5", "10"); },
         {},
         0,
         "T-1 store=5 custody=0 total=5" + S0,
         "",
         "T-1=10 S-1=0 S-2=0",
         "E=50"},
        {"two entries average the unit cost",
         [&] {
             // The second entry gives (4×10 + 6×15) / 10 = 130 / 10 = 13.
             entrada(t1, "4", "10");
             entrada(t1, "6", "15");
         },
         {},
         0,
         "T-1 store=10 custody=0 total=10" + S0,
         "",
         "T-1=13 S-1=0 S-2=0",
         "E=40 E=90"},
        {"the average rounds half away from zero",
         [&] {
             // The stock of 4 is worth 0.0003 + 0.0003 = 0.0006, which is 0.00015 per piece. At
             // four decimals that rounds away from zero to 0.0002.
             entrada(t1, "3", "0.0001");
             entrada(t1, "1", "0.0003");
         },
         {},
         0,
         "T-1 store=4 custody=0 total=4" + S0,
         "",
         "T-1=0.0002 S-1=0 S-2=0",
         "E=0.0003 E=0.0003"},
        {"an entry at no cost keeps the unit cost",
         [&] {
             entrada(t1, "2", "10");
             // A zero-cost entry adds stock without value. Averaging would give 20 / 5 = 4, yet
             // the unit cost stays 10 and this document's amount is 0.
             entrada(t1, "3");
         },
         {},
         0,
         "T-1 store=5 custody=0 total=5" + S0,
         "",
         "T-1=10 S-1=0 S-2=0",
         "E=20 E=0"},
        {"the average counts the stock in custody",
         [&] {
             entrada(t1, "4", "10");
             // The 2 pieces in custody stay in the average: (4×10 + 4×20) / 8 = 15. Counting only
             // the 6 in store would give (2×10 + 80) / 6 instead.
             prestaAAna(t1, QStringLiteral("2"));
             entrada(t1, "4", "20");
         },
         {},
         0,
         "T-1 store=6 custody=2 total=8" + S0,
         "",
         "T-1=15 S-1=0 S-2=0",
         "E=40 E=80"},
        {"two lines of one tool average line by line",
         [&] { D(*mov, Entrada).linea(t1, "1", "10").linea(t1, "3", "20").guarda(); },
         {},
         0,
         "T-1 store=4 custody=0 total=4" + S0,
         "",
         "T-1=17.5 S-1=0 S-2=0",
         "E=70"},
        {"an exit is valued at the unit cost and keeps it",
         [&] {
             entrada(t1, "5", "10");
             // The exit of 2 is valued at the unit cost of 10, so its amount is 20, and the unit
             // cost does not change.
             D(*mov, Salida).linea(t1, "2").guarda();
         },
         {},
         0,
         "T-1 store=3 custody=0 total=3" + S0,
         "",
         "T-1=10 S-1=0 S-2=0",
         "E=50 S=20"},
        {"an exit may take the whole stock",
         [&] {
             entrada(t1, "5", "10");
             // Taking all 5 pieces leaves the store at 0, while the unit cost of 10 is kept rather
             // than cleared.
             D(*mov, Salida).linea(t1, "5").guarda();
         },
         {},
         0,
         "T-1 store=0 custody=0 total=0" + S0,
         "",
         "T-1=10 S-1=0 S-2=0",
         "E=50 S=50"},
        {"an exit of more than the store holds is refused",
         [&] {
             entrada(t1, "5", "10");
             // With 1 piece in custody only 4 remain in store, so the exit of 5 that follows fails
             // with 2200 even though the total is 5.
             prestaAAna(t1, QStringLiteral("1"));
         },
         [&] { D(*mov, Salida).linea(t1, "5").guarda(); }, 2200, "T-1 store=4 custody=1 total=5" + S0, "",
         "T-1=10 S-1=0 S-2=0", "E=50"},
        {"a serial entry creates its units in the store",
         [&] {
             // Units A-1 and A-2 are created in store. The amount is 2×5 = 10, and S-1's unit cost
             // becomes 5.
             entrada(s1, "2", "5", {"A-1", "A-2"});
         },
         {},
         0,
         T0 + "S-1 store=2 custody=0 total=2" + S20,
         "A-1=store A-2=store",
         "T-1=0 S-1=5 S-2=0",
         "E=10"},
        {"a serial exit takes the chosen units out for good",
         [&] {
             entrada(s1, "3", "0", {"A-1", "A-2", "A-3"});
             // The quantity of 2 matches the two chosen units. A-2 was not chosen, so it stays in
             // store.
             D(*mov, Salida).linea(s1, "2").elige(s1, {"A-1", "A-3"}).guarda();
         },
         {},
         0,
         T0 + "S-1 store=1 custody=0 total=1" + S20,
         "A-1=gone A-2=store A-3=gone",
         "T-1=0 S-1=0 S-2=0",
         "E=0 S=0"},
        {"an exit may name its units by number, whatever the case",
         [&] {
             entrada(s1, "2", "0", {"A-1", "A-2"});
             // The lower-case "a-2" still picks unit A-2.
             D(*mov, Salida).linea(s1, "1").eligePorNumero(s1, {"a-2"}).guarda();
         },
         {},
         0,
         T0 + "S-1 store=1 custody=0 total=1" + S20,
         "A-1=store A-2=gone",
         "T-1=0 S-1=0 S-2=0",
         "E=0 S=0"},
        {"serial rows without a choice field are all chosen",
         [&] {
             entrada(s1, "2", "0", {"A-1", "A-2"});
             D d(*mov, Salida);
             d.linea(s1, "1");
             // The series set is swapped for one with only the tool and number columns and no
             // SELECCION field. Its single row still counts as chosen.
             d.series = RecordSet({{QStringLiteral("ID_HERRAMIENTA"), ColumnType::Integer, 0},
                                   {QStringLiteral("SERIE_DESC"), ColumnType::Text, 30}});
             d.series.addNew();
             d.series.setValue(u"ID_HERRAMIENTA", s1);
             d.series.setValue(u"SERIE_DESC", QStringLiteral("A-2"));
             d.series.update();
             d.guarda();
         },
         {},
         0,
         T0 + "S-1 store=1 custody=0 total=1" + S20,
         "A-1=store A-2=gone",
         "T-1=0 S-1=0 S-2=0",
         "E=0 S=0"},
        {"write-off lines name their own units and may repeat a tool",
         [&] {
             entrada(s1, "2", "4", {"A-1", "A-2"});
             entrada(t1, "3", "2");
             // This concept-7 exit has two S-1 lines, each naming its unit, plus a T-1 line. Its
             // amount is 4 + 4 + 1×2 = 10. T-1 keeps its cost of 2 and S-1 keeps 4.
             D(*mov, Salida, 7)
                 .lineaConUnidad(s1, id(s1, "A-2"))
                 .lineaConUnidad(s1, id(s1, "A-1"))
                 .linea(t1, "1")
                 .eligePorNumero(s1, {"A-1", "A-2"})
                 .guarda();
         },
         {},
         0,
         "T-1 store=2 custody=0 total=2 | S-1 store=0 custody=0 total=0" + S20,
         "A-1=gone A-2=gone",
         "T-1=2 S-1=4 S-2=0",
         "E=8 E=6 S=10"},
        {"the same number on two tools is fine",
         [&] {
             entrada(s1, "1", "0", {"X-1"});
             // Numbers are unique within a tool only. "x-1" on S-2 is accepted beside "X-1" on
             // S-1, although within one tool the case is ignored.
             entrada(s2, "1", "0", {"x-1"});
         },
         {},
         0,
         T0 + "S-1 store=1 custody=0 total=1 | S-2 store=1 custody=0 total=1",
         "X-1=store x-1=store",
         "T-1=0 S-1=0 S-2=0",
         "E=0 E=0"},
        {"a unit already out is refused",
         [&] {
             entrada(s1, "2", "0", {"A-1", "A-2"});
             // A-1 leaves here, so the next exit, which names it again by its id, fails with 2201.
             D(*mov, Salida).linea(s1, "1").elige(s1, {"A-1"}).guarda();
         },
         [&] { D(*mov, Salida).linea(s1, "1").eligeUnidad(s1, id(s1, "A-1")).guarda(); }, 2201,
         T0 + "S-1 store=1 custody=0 total=1" + S20, "A-1=gone A-2=store", "T-1=0 S-1=0 S-2=0", "E=0 S=0"},
        {"a unit of another tool is refused",
         [&] {
             entrada(s1, "1", "0", {"A-1"});
             // B-1 belongs to S-2, so the S-1 line that names it in the refused exit fails with
             // 2222.
             entrada(s2, "1", "0", {"B-1"});
         },
         [&] { D(*mov, Salida).linea(s1, "1").eligeUnidad(s1, id(s2, "B-1")).guarda(); }, 2222,
         T0 + "S-1 store=1 custody=0 total=1 | S-2 store=1 custody=0 total=1", "A-1=store B-1=store",
         "T-1=0 S-1=0 S-2=0", "E=0 E=0"},
        {"a unit chosen twice is refused",
         [&] {
             entrada(s1, "2", "0", {"A-1", "A-2"});
         },
         [&] {
             // The same unit, chosen once by id and again by its number, must not pass as two
             // units for a line of 2. The save fails with 2220.
             D(*mov, Salida)
                 .linea(s1, "2")
                 .eligeUnidad(s1, id(s1, "A-1"))
                 .eligePorNumero(s1, {"A-1"})
                 .guarda();
         },
         2220, T0 + "S-1 store=2 custody=0 total=2" + S20, "A-1=store A-2=store", "T-1=0 S-1=0 S-2=0", "E=0"},
        {"fewer chosen units than the quantity are refused",
         [&] {
             // A line of 2 with only one unit chosen fails with 2216.
             entrada(s1, "2", "0", {"A-1", "A-2"});
         },
         [&] { D(*mov, Salida).linea(s1, "2").elige(s1, {"A-1"}).guarda(); }, 2216,
         T0 + "S-1 store=2 custody=0 total=2" + S20, "A-1=store A-2=store", "T-1=0 S-1=0 S-2=0", "E=0"},
        {"fewer numbers than the quantity are refused",
         {},
         [&] { entrada(s1, "2", "0", {"A-1"}); },
         2216,
         T0 + "S-1 store=0 custody=0 total=0" + S20,
         "",
         "T-1=0 S-1=0 S-2=0",
         ""},
        {"a serial quantity must be whole",
         {},
         [&] { entrada(s1, "1.5", "0", {"A-1"}); },
         2217,
         T0 + "S-1 store=0 custody=0 total=0" + S20,
         "",
         "T-1=0 S-1=0 S-2=0",
         ""},
        {"a number repeated in the document is refused, whatever the case",
         {},
         [&] {
             // Within one document "a-1" repeats "A-1", so the entry fails with 2220 before any
             // unit is created.
             entrada(s1, "2", "0", {"A-1", "a-1"});
         },
         2220,
         T0 + "S-1 store=0 custody=0 total=0" + S20,
         "",
         "T-1=0 S-1=0 S-2=0",
         ""},
        {"a number of a unit gone is never used again",
         [&] {
             entrada(s1, "1", "0", {"A-1"});
             // Once A-1 has left, the later entry of "a-1" fails with 2221, because a gone unit's
             // number stays taken whatever the case.
             D(*mov, Salida).linea(s1, "1").elige(s1, {"A-1"}).guarda();
         },
         [&] { entrada(s1, "1", "0", {"a-1"}); }, 2221, T0 + "S-1 store=0 custody=0 total=0" + S20,
         "A-1=gone", "T-1=0 S-1=0 S-2=0", "E=0 S=0"},
        {"a blank number is refused",
         {},
         [&] { entrada(s1, "1", "0", {"   "}); },
         2218,
         T0 + "S-1 store=0 custody=0 total=0" + S20,
         "",
         "T-1=0 S-1=0 S-2=0",
         ""},
        {"a number longer than 30 characters is refused",
         {},
         [&] { entrada(s1, "1", "0", {largo}); },
         2219,
         T0 + "S-1 store=0 custody=0 total=0" + S20,
         "",
         "T-1=0 S-1=0 S-2=0",
         ""},
        {"lines and serial rows the grid's filter hides are saved too",
         [&] {
             // A-1 enters first so that the exit below has a unit from outside this document to
             // choose.
             entrada(s1, "1", "0", {"A-1"});
             D doc(*mov, Entrada);
             doc.linea(t1, "2", "10").linea(s1, "2", "0", {"A-2", "A-3"});
             // The filters hide the S-1 line and unit A-3, yet the save stores both lines and both
             // units. The amount is 2×10 + 2×0 = 20.
             doc.detalle.setFilter(QStringLiteral("ID_HERRAMIENTA = %1").arg(t1));
             doc.series.setFilter(QStringLiteral("SERIE_DESC = 'A-2'"));
             doc.guarda();
             D salida(*mov, Salida);
             salida.linea(t1, "1").linea(s1, "2").elige(s1, {"A-1", "A-3"});
             salida.detalle.setFilter(QStringLiteral("ID_HERRAMIENTA = %1").arg(s1));
             // This filter shows only the unchosen rows, hiding A-1 and A-3. Both still leave, and
             // the amount is 1×10 from T-1 plus 0 from S-1.
             salida.series.setFilter(QStringLiteral("SELECCION = FALSE"));
             salida.guarda();
         },
         {},
         0,
         "T-1 store=1 custody=0 total=1 | S-1 store=1 custody=0 total=1" + S20,
         "A-1=gone A-2=store A-3=gone",
         "T-1=10 S-1=0 S-2=0",
         "E=0 E=20 S=10"},
        {"units chosen for a line the user deleted count for nothing",
         [&] {
             entrada(s1, "1", "0", {"A-1"});
             entrada(s2, "1", "0", {"B-1"});
             D doc(*mov, Salida);
             doc.linea(s1, "1").elige(s1, {"A-1"}).linea(s2, "1").elige(s2, {"B-1"});
             // The last line is the S-2 one. With it deleted, B-1 stays in store even though it
             // was chosen.
             doc.detalle.moveLast();
             doc.detalle.deleteRecord();
             doc.guarda();
         },
         {},
         0,
         T0 + "S-1 store=0 custody=0 total=0 | S-2 store=1 custody=0 total=1",
         "A-1=gone B-1=store",
         "T-1=0 S-1=0 S-2=0",
         "E=0 E=0 S=0"},
        {"a reference of 101 characters is refused, not cut",
         {},
         [&] { D(*mov, Entrada).referencia(QString(101, u'R')).linea(t1, "1").guarda(); },
         2271,
         Nada,
         "",
         "T-1=0 S-1=0 S-2=0",
         ""},
        {"an unknown movement type",
         {},
         [&] { D(*mov, 3, 1).linea(t1, "1").guarda(); },
         2210,
         Nada,
         "",
         "T-1=0 S-1=0 S-2=0",
         ""},
        {"a concept of the other type",
         {},
         [&] { D(*mov, Entrada, 5).linea(t1, "1").guarda(); },
         2211,
         Nada,
         "",
         "T-1=0 S-1=0 S-2=0",
         ""},
        {"only the blank line",
         {},
         [&] { D(*mov, Entrada).guarda(); },
         2212,
         Nada,
         "",
         "T-1=0 S-1=0 S-2=0",
         ""},
        {"a line without a tool",
         {},
         [&] { D(*mov, Entrada).linea(t1, "1").linea(-1, "1").guarda(); },
         2213,
         Nada,
         "",
         "T-1=0 S-1=0 S-2=0",
         ""},
        {"a line of quantity 0",
         {},
         [&] { D(*mov, Entrada).linea(t1, "1").linea(t1, "0").guarda(); },
         2214,
         Nada,
         "",
         "T-1=0 S-1=0 S-2=0",
         ""},
        {"a negative cost on an entry",
         {},
         [&] { entrada(t1, "1", "-1"); },
         2215,
         Nada,
         "",
         "T-1=0 S-1=0 S-2=0",
         ""},
        {"a tool that does not exist",
         {},
         [&] { entrada(987654, "1"); },
         2205,
         Nada,
         "",
         "T-1=0 S-1=0 S-2=0",
         ""},
        {"a line of 1e9 pieces at 1e9 each is refused, not stored with a wrapped subtotal",
         {},
         [&] { entrada(t1, "1000000000", "1000000000"); },
         2951,
         Nada,
         "",
         "T-1=0 S-1=0 S-2=0",
         ""},
        {"a quantity just past the limit is refused",
         {},
         [&] { entrada(t1, "1000000.0001", "1"); },
         2951,
         Nada,
         "",
         "T-1=0 S-1=0 S-2=0",
         ""},
        {"a cost just past the limit is refused",
         {},
         [&] { entrada(t1, "1", "100000000.0001"); },
         2952,
         Nada,
         "",
         "T-1=0 S-1=0 S-2=0",
         ""},
        {"quantity and cost at the limits are stored exactly",
         [&] { entrada(t1, "1000000", "100000000"); },
         {},
         0,
         "T-1 store=1000000 custody=0 total=1000000" + S0,
         "",
         "T-1=100000000 S-1=0 S-2=0",
         "E=100000000000000"},
        {"an entry may not raise a tool's stock past the limit", [&] { entrada(t1, "999999", "1"); },
         [&] { entrada(t1, "1.0001", "1"); }, 2955, "T-1 store=999999 custody=0 total=999999" + S0, "",
         "T-1=1 S-1=0 S-2=0", "E=999999"},
        {"a document without a date",
         {},
         [&] { D(*mov, Entrada, 1, QDate()).linea(t1, "1").guarda(); },
         2223,
         Nada,
         "",
         "T-1=0 S-1=0 S-2=0",
         ""},
    };

    // Every scenario is checked against all four pictures and the stock check, whether it only
    // saved, only refused, or did both.
    for (const Escenario& e : escenarios) {
        SCOPED_TRACE(e.nombre);
        // Aislado is never committed, so leaving the iteration drops the writes of pasos and
        // rechazado alike.
        Transaction aislado(db()); // rolled back: the next scenario starts from the same crib
        if (e.pasos) {
            // ASSERT ends the whole test. A failing setup save therefore stops the remaining
            // scenarios instead of comparing pictures of a wrong crib.
            ASSERT_NO_THROW(e.pasos());
        }
        if (e.rechazado) {
            // The fingerprint is taken after pasos, so the refused save is compared with exactly
            // what the successful saves left.
            const std::string antes = fx->huella();
            // A save that succeeds where a refusal is expected yields 0 and fails this check.
            EXPECT_EQ(errorNumber(e.rechazado), e.error);
            EXPECT_EQ(fx->huella(), antes);
        }
        EXPECT_EQ(fx->existencias(), e.existencias);
        EXPECT_EQ(fx->unidades(), e.unidades);
        EXPECT_EQ(fx->precios(), e.precios);
        EXPECT_EQ(documentos(), e.documentos);
        // The stock check must report no inconsistency, that is, an empty list.
        EXPECT_EQ(VerificadorExistencias(db()).VerificaExistencias(), QStringList());
    }
}

TOOLCRIB_INSTANTIATE_BACKENDS(MovimientosEscenariosTest);

} // namespace
