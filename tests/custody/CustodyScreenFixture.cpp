/*
 * Sets up the fixture the custody screen tests share, on top of the library custody fixture. It
 * adds a list-screen fixture whose today is five days after the documents, and a registry that
 * logs each notes dialog it is asked to open. escenario builds the small crib that the status
 * tests read, context() hands the screens their services, and fila finds a row by value.
 */
#include "CustodyScreenFixture.h"

#include "CustodyRequests.h"
#include "NotesRequest.h"

void CustodyScreenTest::SetUp()
{
    CustodyTest::SetUp();
    // Nothing is built for a skipped back end, so f stays empty and no later step may rely on it.
    if (IsSkipped()) return;
    f = std::make_unique<ListScreenFixture>();
    manana = hoy.addDays(5);
    f->state.today = manana;
    f->state.general.FormatoFechaGen = QStringLiteral("dd/MM/yyyy");
    // Notes dialogs are not shown; each request is logged in abiertos as "notas:" followed by its
    // comment and its read-only flag.
    registry.addDialog<NotesRequest>([this](NotesRequest& r) {
        abiertos << QStringLiteral("notas:%1:%2").arg(r.comentario).arg(r.soloLectura);
    });
}

void CustodyScreenTest::TearDown()
{
    // The screen fixture goes first, while the base fixture's database still exists.
    f.reset();
    CustodyTest::TearDown();
}

ScreenContext CustodyScreenTest::context()
{
    return ScreenContext{f->state,     db(),     *f->settings, *f->messages, f->ui,
                         *f->permisos, registry, host,         nullptr};
}

CustodyScreenTest::Escenario CustodyScreenTest::escenario()
{
    herramienta(QStringLiteral("T-1"));
    empleado(QStringLiteral("Ana"));
    empleado(QStringLiteral("Luis"));
    entrada(QStringLiteral("T-1"), 10);
    Escenario e;
    e.r1 = resguardo(QStringLiteral("Ana"), {{QStringLiteral("T-1"), Decimal4::fromInt(3), {}}}, hoy,
                     hoy.addDays(2));
    e.r2 = resguardo(QStringLiteral("Luis"), {{QStringLiteral("T-1"), Decimal4::fromInt(2), {}}});
    e.r3 = resguardo(QStringLiteral("Ana"), {{QStringLiteral("T-1"), Decimal4::fromInt(1), {}}}, hoy,
                     hoy.addDays(1));
    e.d1 = devolucion(QStringLiteral("Ana"), {{e.r1, QStringLiteral("T-1"), {}, 1, 1}});
    e.d2 = devolucion(QStringLiteral("Ana"), {{e.r3, QStringLiteral("T-1"), {}, 1, 2}});
    return e;
}

int CustodyScreenTest::fila(const RecordSet& rs, const QString& campo, qint64 valor)
{
    const int field = rs.fieldIndex(campo);
    for (int r = 0; r < rs.recordCount(); ++r)
        if (!rs.valueAt(r, field).isNull() && rs.valueAt(r, field).toInt64() == valor) return r;
    return -1;
}
