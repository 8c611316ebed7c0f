// Custody, returns, write-off and cancellations in one story: after every step the stock of each tool,
// what each employee holds, where each unit is and the status of every document, and the stock check
// finds nothing wrong. A refused step leaves everything as it was.
#include "CustodyFixture.h"

namespace {

class CustodyScenarioTest : public CustodyTest
{
};

// Runs one shared crib through every step in order. Each step depends on what the earlier ones
// left, so steps cannot be reordered or run alone.
TEST_P(CustodyScenarioTest, EveryStepLeavesStockUnitsAndStatusesRight)
{
    // Five pieces of plain T1 and three serial-numbered units A, B and C of T2.
    herramienta(QStringLiteral("T1"));
    herramienta(QStringLiteral("T2"), true);
    empleado(QStringLiteral("Ana"));
    empleado(QStringLiteral("Luis"));
    entrada(QStringLiteral("T1"), 5);
    entrada(QStringLiteral("T2"), 3, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    const QString T1 = QStringLiteral("T1"), T2 = QStringLiteral("T2"), ana = QStringLiteral("Ana"),
                  luis = QStringLiteral("Luis");

    struct Paso
    {
        const char* nombre;
        std::function<void()> accion;
        int error;            // the message the step is refused with, or 0
        const char* esperado; // stock | holdings | units | documents; nullptr: as before the step
    };
    const Paso pasos[] = {
        {"custody of quantities and of chosen units",
         [&] {
             resguardo(
                 ana, {{T1, Decimal4::fromInt(3), {}}, {T2, {}, {QStringLiteral("A"), QStringLiteral("B")}}});
         },
         0,
         "T1 store=2 custody=3 total=5 | T2 store=1 custody=2 total=3\n"
         "Ana T1=3 | Ana T2=2\n"
         "A=Ana B=Ana C=store\n"
         "R1=1"},
        {"custody of the rest of the store",
         [&] {
             resguardo(luis, {{T1, Decimal4::fromInt(2), {}}});
         },
         0,
         "T1 store=0 custody=5 total=5 | T2 store=1 custody=2 total=3\n"
         "Ana T1=3 | Ana T2=2 | Luis T1=2\n"
         "A=Ana B=Ana C=store\n"
         "R1=1 R2=1"},
        {"a line asking more than the store holds refuses the whole document",
         [&] {
             // Unit C is free, but Luis took the last of T1 in the step before. The refusal of the
             // T1 line also drops the C line.
             resguardo(luis, {{T2, {}, {QStringLiteral("C")}}, {T1, Decimal4::fromInt(1), {}}});
         },
         2200, nullptr},
        {"a unit no longer in the store refuses the document",
         [&] {
             // Unit A is held by Ana since the first step.
             resguardo(luis, {{T2, {}, {QStringLiteral("A")}}});
         },
         2201, nullptr},
        {"a partial return",
         [&] {
             // The first field is Ana's custody document 1. One piece of T1 and unit A come back,
             // so the document stays open with one change of status.
             devolucion(ana, {{1, T1, {}, 1, 1}, {1, T2, QStringLiteral("A"), 1, 2}});
         },
         0,
         "T1 store=1 custody=4 total=5 | T2 store=2 custody=1 total=3\n"
         "Ana T1=2 | Ana T2=1 | Luis T1=2\n"
         "A=store B=Ana C=store\n"
         "R1=2 R2=1 D1=4"},
        {"a return that writes off its unusable units",
         [&] {
             // One piece of T1 comes back usable and one in state 3 is written off, so T1's total
             // falls from 5 to 4. Unit B in state 3 leaves the crib.
             devolucion(ana, {{1, T1, {}, 1, 1}, {1, T1, {}, 1, 3}, {1, T2, QStringLiteral("B"), 1, 3}});
         },
         0,
         "T1 store=2 custody=2 total=4 | T2 store=2 custody=0 total=2\n"
         "Luis T1=2\n"
         "A=store B=gone C=store\n"
         "R1=3 R2=1 D1=4 D2=4"},
        {"a custody document with returns cannot be cancelled", [&] { srv().CancelaResguardo(1); }, 2252,
         nullptr},
        {"cancelling a return undoes it and its write-off", [&] { srv().CancelaDevolucion(2); }, 0,
         "T1 store=1 custody=4 total=5 | T2 store=2 custody=1 total=3\n"
         "Ana T1=2 | Ana T2=1 | Luis T1=2\n"
         "A=store B=Ana C=store\n"
         "R1=2 R2=1 D1=4 D2=cancelled"},
        {"an exit takes a returned unit", [&] { salida(T2, 1, {QStringLiteral("A")}); }, 0,
         "T1 store=1 custody=4 total=5 | T2 store=1 custody=1 total=2\n"
         "Ana T1=2 | Ana T2=1 | Luis T1=2\n"
         "A=gone B=Ana C=store\n"
         "R1=2 R2=1 D1=4 D2=cancelled"},
        {"a return whose unit has left the store cannot be cancelled", [&] { srv().CancelaDevolucion(1); },
         2253, nullptr},
        {"a full return closes its custody document",
         [&] {
             // Luis returns both pieces of document 2, which holds nothing more and changes
             // status.
             devolucion(luis, {{2, T1, {}, 2, 1}});
         },
         0,
         "T1 store=3 custody=2 total=5 | T2 store=1 custody=1 total=2\n"
         "Ana T1=2 | Ana T2=1\n"
         "A=gone B=Ana C=store\n"
         "R1=2 R2=3 D1=4 D2=cancelled D3=4"},
        {"cancelling that return reopens it", [&] { srv().CancelaDevolucion(3); }, 0,
         "T1 store=1 custody=4 total=5 | T2 store=1 custody=1 total=2\n"
         "Ana T1=2 | Ana T2=1 | Luis T1=2\n"
         "A=gone B=Ana C=store\n"
         "R1=2 R2=1 D1=4 D2=cancelled D3=cancelled"},
        {"a custody document whose returns were all cancelled can be cancelled",
         [&] { srv().CancelaResguardo(2); }, 0,
         "T1 store=3 custody=2 total=5 | T2 store=1 custody=1 total=2\n"
         "Ana T1=2 | Ana T2=1\n"
         "A=gone B=Ana C=store\n"
         "R1=2 R2=cancelled D1=4 D2=cancelled D3=cancelled"},
        {"a cancelled document cannot be cancelled again", [&] { srv().CancelaResguardo(2); }, 2251, nullptr},
        {"a unit whose return was cancelled comes back again",
         [&] {
             // B came back to Ana when return 2 was cancelled, so it can be returned again. Both
             // of Ana's remaining T1 pieces go to the store.
             devolucion(ana, {{1, T2, QStringLiteral("B"), 1, 1}, {1, T1, {}, 2, 4}});
         },
         0,
         "T1 store=5 custody=0 total=5 | T2 store=2 custody=0 total=2\n"
         "\n"
         "A=gone B=store C=store\n"
         "R1=3 R2=cancelled D1=4 D2=cancelled D3=cancelled D4=4"},
        {"each kind numbers its documents in its own series",
         [&] {
             // Custody takes number 3 after the cancelled 2, while returns keep their own count up
             // to 4.
             resguardo(luis, {{T1, Decimal4::fromInt(1), {}}});
         },
         0,
         "T1 store=4 custody=1 total=5 | T2 store=2 custody=0 total=2\n"
         "Luis T1=1\n"
         "A=gone B=store C=store\n"
         "R1=3 R2=cancelled R3=1 D1=4 D2=cancelled D3=cancelled D4=4"},
    };
    for (const Paso& paso : pasos) {
        SCOPED_TRACE(paso.nombre);
        // The full state is taken before each step, so a refused step can be compared against it.
        const std::string antes = estado();
        EXPECT_EQ(errorNumber(paso.accion), paso.error);
        EXPECT_EQ(estado(), paso.esperado ? std::string(paso.esperado) : antes);
        EXPECT_EQ(verifica(), "");
    }
}

TOOLCRIB_INSTANTIATE_BACKENDS(CustodyScenarioTest);

} // namespace
