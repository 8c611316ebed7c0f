// The rules of a movement document without widgets: the date range, the reference's characters, the
// serial rows of an entry line following its quantity, and the serial checks naming every line.

#include "ReglasMovimiento.h"
#include "MovimientosCampos.h"

#include <gtest/gtest.h>

namespace {

using ReglasMovimiento::RangoFecha;

TEST(ReglasMovimiento, DateRangeFromTheEarliestAllowedAndToday)
{
    const QDate hoy(2026, 5, 20);
    struct Caso
    {
        const char* nombre;
        QDate minima;
        RangoFecha esperado;
    };
    // A minimum before today opens the range from it to today; a minimum after today collapses the
    // range to today with the flag set; an invalid date (no answer) collapses it to today without
    // the flag.
    const Caso casos[] = {
        {"earlier documents", QDate(2026, 5, 1), {QDate(2026, 5, 1), hoy, hoy, false}},
        {"a document today", hoy, {hoy, hoy, hoy, false}},
        {"documents after today: today alone, with 741", QDate(2026, 6, 2), {hoy, hoy, hoy, true}},
        {"no answer", QDate(), {hoy, hoy, hoy, false}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ReglasMovimiento::rangoFecha(hoy, c.minima), c.esperado) << c.nombre;
}

TEST(ReglasMovimiento, ReferencesLoseTheRefusedCharactersAndStopAtTwenty)
{
    // The slash, comma, asterisk, dot, hash, at sign, backslash and quote are dropped while the
    // space stays, giving "FAC12345678 9".
    EXPECT_EQ(ReglasMovimiento::limpiaReferencia(QStringLiteral("FAC/1,2*3.4#5@6\\7'8 9")),
              QStringLiteral("FAC12345678 9"));
    EXPECT_EQ(ReglasMovimiento::limpiaReferencia(QString(25, u'A')).size(), 20);
    EXPECT_TRUE(ReglasMovimiento::caracterReferenciaValido(u'ñ'));
}

// Numbers PARTIDA from 1 in list order and builds the key as "S-<id>"; the parse result is
// dereferenced, so each quantity string must parse.
RecordSet lineasCon(const QList<std::tuple<qint64, const char*, bool>>& lineas)
{
    RecordSet rs(MovimientosCampos::detalle());
    int partida = 0;
    for (const auto& [id, cantidad, serie] : lineas) {
        rs.addNew();
        rs.setValue(u"PARTIDA", QString::number(++partida));
        rs.setValue(u"ID_HERRAMIENTA", id);
        rs.setValue(u"CLAVE_HERRAMIENTA", QStringLiteral("S-%1").arg(id));
        rs.setValue(u"CANTIDAD", *Decimal4::parse(QString::fromLatin1(cantidad)));
        rs.setValue(u"SERIE", serie);
        rs.update();
    }
    return rs;
}

// `elegidas` fills SELECCION, which only the exit checks read.
void numera(RecordSet& series, qint64 id, const QStringList& numeros, bool elegidas = false)
{
    for (const QString& n : numeros) {
        series.addNew();
        series.setValue(u"ID_HERRAMIENTA", id);
        series.setValue(u"SERIE_DESC", n);
        series.setValue(u"SELECCION", elegidas);
        series.update();
    }
}

TEST(ReglasMovimiento, EntrySerialRowsFollowTheQuantityOfTheirLineOnly)
{
    RecordSet series(MovimientosCampos::series());
    numera(series, 2, {QStringLiteral("B-1")});
    // Tool 1 grows from no rows to three, then is cut to two, while tool 2's B-1 is untouched;
    // `quitaSeries` then leaves only B-1.
    ReglasMovimiento::ajustaSeriesEntrada(series, 1, 1, 3);
    EXPECT_EQ(ReglasMovimiento::cuentaSeries(series, 1, false), 3);
    ReglasMovimiento::ajustaSeriesEntrada(series, 1, 1, 2);
    EXPECT_EQ(ReglasMovimiento::cuentaSeries(series, 1, false), 2);
    EXPECT_EQ(ReglasMovimiento::cuentaSeries(series, 2, false), 1) << "other tools keep theirs";
    EXPECT_EQ(series.filter(), QString()) << "left unfiltered";
    ReglasMovimiento::quitaSeries(series, 1);
    EXPECT_EQ(series.recordCount(), 1);
}

TEST(ReglasMovimiento, SerialChecksNameEveryFailingLine)
{
    RecordSet lineas =
        lineasCon({{1, "2", true}, {2, "1", false}, {3, "1", true}, {4, "2", true}, {5, "1", true}});
    PartidasDocumento partidas(lineas, QStringLiteral("<clave>"));
    RecordSet series(MovimientosCampos::series());
    numera(series, 1, {QStringLiteral("A-1")});                        // line 1: one of two
    numera(series, 3, {QStringLiteral("  ")});                         // line 3: blank number
    numera(series, 4, {QStringLiteral("D-1"), QStringLiteral("D-2")}); // line 4: the validator refuses D-2
    numera(series, 5, {QStringLiteral("E-1")});                        // line 5: fine
    int validaciones = 0;
    auto valida = [&](const RecordSet& filas) {
        ++validaciones;
        EXPECT_GT(filas.recordCount(), 0);
        return filas.recordCount() == 2 ? QStringLiteral("D-2") : QString();
    };
    using F = PartidasDocumento::Falla;
    const QString c = QStringLiteral("CANTIDAD");
    EXPECT_EQ(ReglasMovimiento::revisaSeries(partidas, series, ReglasMovimiento::Entrada, valida),
              (QList<F>{{686, 0, c, {QStringLiteral("1")}},
                        {687, 2, c, {QStringLiteral("3")}},
                        {1060, 3, c, {QStringLiteral("D-2")}}}));
    EXPECT_EQ(validaciones, 2);

    // On an exit only the chosen units count.
    RecordSet salida(MovimientosCampos::series());
    numera(salida, 1, {QStringLiteral("A-1"), QStringLiteral("A-2")}, true);
    numera(salida, 5, {QStringLiteral("E-1")}, false);
    numera(salida, 3, {QStringLiteral("C-1")}, true);
    numera(salida, 4, {QStringLiteral("D-1"), QStringLiteral("D-2")}, true);
    EXPECT_EQ(ReglasMovimiento::revisaSeries(partidas, salida, ReglasMovimiento::Salida, valida),
              (QList<F>{{686, 4, c, {QStringLiteral("5")}}}));
}

} // namespace
