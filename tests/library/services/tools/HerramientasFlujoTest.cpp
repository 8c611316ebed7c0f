// The tool editor's serial-number flow against the movements service, as the screens run it: the
// initial rows come from ObtenSeriesIniciales, the numbers are checked with ValidaSeries and saved with
// ModificaHerramienta; entries bring units with history. After each step the stock check finds nothing.
#include "ToolsFixture.h"
#include "VerificadorExistencias.h"
#include "clsSrvMovimientos.h"

namespace {

class HerramientasFlujoTest : public ToolsFixture
{
protected:
    // An entry of `cantidad` pieces of the tool, with one serial row per number given.
    void entry(qint64 tool, int cantidad, const QStringList& numbers = {})
    {
        clsSrvMovimientos movements(db());
        RecordSet master = movements.ObtenMasterVacio();
        master.addNew();
        master.setValue(u"TIPO", 1);
        master.setValue(u"ID_CONCEPTO", 1);
        master.setValue(u"ID_USUARIO", -1);
        master.setValue(u"FECHA", QDate::currentDate());
        master.update();
        RecordSet lines = movements.ObtenDetalleVacio();
        lines.addNew();
        lines.setValue(u"PARTIDA", QStringLiteral("1"));
        lines.setValue(u"ID_HERRAMIENTA", tool);
        lines.setValue(u"CANTIDAD", Decimal4::fromInt(cantidad));
        lines.setValue(u"COSTO", Decimal4::fromInt(10));
        lines.update();
        RecordSet series = movements.ObtenSeriesVacias();
        for (const QString& number : numbers) {
            series.addNew();
            series.setValue(u"ID_HERRAMIENTA", tool);
            series.setValue(u"PARTIDA", 1);
            series.setValue(u"SERIE_DESC", number);
            series.setValue(u"Ubicacion", 1);
            series.update();
        }
        movements.GuardaMovimiento(master, lines, series);
    }

    // The rows the editor would show, with the blank ones numbered in turn.
    RecordSet initialRows(qint64 tool, const QStringList& blanks)
    {
        RecordSet rows = clsSrvMovimientos(db()).ObtenSeriesIniciales(tool);
        int next = 0;
        for (rows.moveFirst(); !rows.isEof(); rows.moveNext()) {
            if (!rows.value(u"SERIE_DESC").toString().isEmpty()) continue;
            rows.setValue(u"SERIE_DESC", next < blanks.size() ? blanks[next] : QString());
            rows.update();
            ++next;
        }
        EXPECT_EQ(next, blanks.size());
        return rows;
    }

    void switchTracking(qint64 tool, bool on, const RecordSet* rows)
    {
        RecordSet record = toolRecord(QStringLiteral("TAL"), QStringLiteral("Taladro"),
                                      unidad(QStringLiteral("Pieza")), -1, on);
        set(record, QStringLiteral("SE_INICIALIZA_SERIES"), on);
        set(record, QStringLiteral("SE_MODIFICO_SERIE"), on && rows);
        set(record, QStringLiteral("ELIMINA_SERIES"), !on);
        tools->ModificaHerramienta(record, tool, rows);
    }

    std::string check()
    {
        return VerificadorExistencias(db()).VerificaExistencias().join(u" / ").toStdString();
    }
};

TEST_P(HerramientasFlujoTest, TrackingOnOffAndOnAgainKeepsUnitsAndStockInStep)
{
    const qint64 tool = addTool(QStringLiteral("TAL"), QStringLiteral("Taladro"));
    clsSrvMovimientos movements(db());
    entry(tool, 3);
    EXPECT_TRUE(movements.RequiereCapturaSeries(tool));

    const RecordSet first =
        initialRows(tool, {QStringLiteral("A-1"), QStringLiteral("A-2"), QStringLiteral("A-3")});
    EXPECT_EQ(movements.ValidaSeries(first), QString());
    switchTracking(tool, true, &first);
    EXPECT_EQ(units(tool), "A-1@1 A-2@1 A-3@1");
    EXPECT_FALSE(movements.RequiereCapturaSeries(tool));
    EXPECT_EQ(check(), "");

    entry(tool, 1, {QStringLiteral("B-1")});
    EXPECT_EQ(check(), "");

    // Off: the numbers the editor gave go; the unit an entry brought is retired, kept as that entry's
    // record but no longer in the store.
    switchTracking(tool, false, nullptr);
    EXPECT_EQ(units(tool), "B-1@3");
    EXPECT_EQ(check(), "");

    // On again: a blank row for each piece in the store.
    const RecordSet again = initialRows(
        tool, {QStringLiteral("C-1"), QStringLiteral("C-2"), QStringLiteral("C-3"), QStringLiteral("C-4")});
    EXPECT_EQ(again.recordCount(), 4);
    switchTracking(tool, true, &again);
    EXPECT_EQ(units(tool), "B-1@3 C-1@1 C-2@1 C-3@1 C-4@1");
    EXPECT_EQ(check(), "");
}

TEST_P(HerramientasFlujoTest, TrackingSwitchesOnAgainAfterTheStockMovedWhileItWasOff)
{
    const qint64 tool = addTool(QStringLiteral("TAL"), QStringLiteral("Taladro"));
    switchTracking(tool, true, nullptr);
    entry(tool, 2, {QStringLiteral("A-1"), QStringLiteral("A-2")});
    switchTracking(tool, false, nullptr);
    EXPECT_EQ(units(tool), "A-1@3 A-2@3");

    // Stock moves by quantity while untracked: here one more piece comes in.
    entry(tool, 1);
    EXPECT_EQ(check(), "");
    const RecordSet rows =
        initialRows(tool, {QStringLiteral("B-1"), QStringLiteral("B-2"), QStringLiteral("B-3")});
    EXPECT_EQ(clsSrvMovimientos(db()).ValidaSeries(rows), QString());
    switchTracking(tool, true, &rows);
    EXPECT_EQ(units(tool), "A-1@3 A-2@3 B-1@1 B-2@1 B-3@1");
    EXPECT_EQ(check(), "");
}

TOOLCRIB_INSTANTIATE_BACKENDS(HerramientasFlujoTest);

} // namespace
