// The custody rules without widgets: the return rows of what an employee holds (one per
// unit, the fraction last), the state-3 marking rule, marking by scan or by document, the write-off exit,
// the package import onto the lines and the serial checks that name their line.

#include "ReglasResguardo.h"
#include "MovimientosCampos.h"
#include "ResguardosCampos.h"
#include "clsSrvResguardos.h"

#include <gtest/gtest.h>

namespace {

using namespace ReglasResguardo;

// Parses a decimal literal; dereferencing the result assumes that every literal in these tests
// parses.
Decimal4 d(const char* texto)
{
    return *Decimal4::parse(QString::fromLatin1(texto));
}

// What an employee holds: (document, line, tool, key, balance, serial number or empty).
RecordSet pendientes(const QList<std::tuple<qint64, qint64, qint64, QString, QString, QString>>& filas)
{
    RecordSet rs({{QStringLiteral("DOCUMENTO"), ColumnType::Integer, 0},
                  {QStringLiteral("ID_DETALLERESG"), ColumnType::Integer, 0},
                  {QStringLiteral("ID_HERRAMIENTA"), ColumnType::Integer, 0},
                  {QStringLiteral("CLAVE_HERRAMIENTA"), ColumnType::Text, 20},
                  {QStringLiteral("BALANCE"), ColumnType::Decimal, 0},
                  {QStringLiteral("ID_SERIE"), ColumnType::Integer, 0},
                  {QStringLiteral("SERIE_DESC"), ColumnType::Text, 30}});
    // ID_SERIE counts up from 101 for each row that has a serial number, in input order; rows
    // without one leave both serial cells null.
    qint64 serie = 100;
    for (const auto& [documento, linea, herramienta, clave, balance, numero] : filas)
        rs.appendRow({Value(documento), Value(linea), Value(herramienta), Value(clave),
                      Value(d(balance.toLatin1())), numero.isEmpty() ? Value() : Value(++serie),
                      numero.isEmpty() ? Value() : Value(numero)});
    return rs;
}

RecordSet filasDe(const RecordSet& held)
{
    // Loads the return rows for the employee Ana from a held set into the return detail layout.
    RecordSet filas(ResguardosCampos::detalleDevolucion());
    llenaDevolucion(filas, held, QStringLiteral("Ana"));
    return filas;
}

// One row a unit: "document:key[serial] quantity state mark".
std::string dump(const RecordSet& filas)
{
    QStringList out;
    for (int f = 0; f < filas.recordCount(); ++f) {
        auto v = [&](QStringView campo) { return filas.valueAt(f, filas.fieldIndex(campo)); };
        QString fila = v(u"DOCUMENTO").toString() + u':' + v(u"CLAVE_HERRAMIENTA").toString();
        if (!v(u"SERIE_DESCRIP").toString().isEmpty()) fila += u'[' + v(u"SERIE_DESCRIP").toString() + u']';
        fila += u' ' + v(u"CANTIDAD").toDecimal().toPlainString() + u' ' + v(u"ESTADO_DEVOLUCION").toString();
        // A trailing asterisk marks a row flagged for return.
        if (v(u"DEVOLVER").toBool()) fila += u'*';
        out << fila;
    }
    return out.join(QStringLiteral(" | ")).toStdString();
}

RecordSet held()
{
    // Ana holds 2.5 of T-1 and 0.25 of T-2 without serial numbers, and units A-1 and A-2 of S-1 on
    // documents 1 and 2.
    return pendientes({{1, 11, 7, QStringLiteral("T-1"), QStringLiteral("2.5"), {}},
                       {1, 12, 8, QStringLiteral("S-1"), QStringLiteral("1"), QStringLiteral("A-1")},
                       {2, 21, 8, QStringLiteral("S-1"), QStringLiteral("1"), QStringLiteral("A-2")},
                       {2, 22, 9, QStringLiteral("T-2"), QStringLiteral("0.25"), {}}});
}

TEST(ReglasResguardo, EveryHeldUnitIsARowAndAFractionalBalanceEndsWithItsRemainder)
{
    // T-1's balance of 2.5 becomes rows of 1, 1 and 0.5; each serial unit is one row of 1; T-2's
    // 0.25 is a single fractional row. Every row starts in state 1 and unmarked, which gives rows
    // 0 to 5 in the order the later tests use.
    EXPECT_EQ(dump(filasDe(held())),
              "1:T-1 1 1 | 1:T-1 1 1 | 1:T-1 0.5 1 | 1:S-1[A-1] 1 1 | 2:S-1[A-2] 1 1 | "
              "2:T-2 0.25 1");
    RecordSet filas = filasDe(held());
    llenaDevolucion(filas, pendientes({}), QStringLiteral("Ana"));
    EXPECT_EQ(filas.recordCount(), 0) << "reloading for another employee empties the rows first";
}

// A unit's last return state is its latest return's; custody lines, untracked returns and units never
// returned give nothing.
TEST(ReglasResguardo, EachUnitsLastReturnStateIsItsLatestReturns)
{
    // Each history row holds the type (1 custody, 2 return), the unit id and the return state, in
    // the order the movements happened.
    RecordSet historia({{QStringLiteral("TIPO"), ColumnType::Integer, 0},
                        {QStringLiteral("ID_SERIE"), ColumnType::Integer, 0},
                        {QStringLiteral("ESTADO_DEVOLUCION"), ColumnType::Integer, 0}});
    const Value nada;
    const struct
    {
        qint64 tipo;
        Value serie, estado;
    } lineas[] = {
        {1, Value(qint64(7)), nada},             // unit 7 lent
        {2, Value(qint64(7)), Value(qint64(4))}, // back needing repair
        {1, Value(qint64(8)), nada},             // unit 8 lent, never back
        {1, Value(qint64(7)), nada},             // unit 7 lent again
        {2, Value(qint64(7)), Value(qint64(1))}, // back good: the latest return wins
        {2, nada, Value(qint64(3))},             // an untracked return
        {2, Value(qint64(9)), Value(qint64(2))},
    };
    for (const auto& l : lineas)
        historia.appendRow({Value(l.tipo), l.serie, l.estado});
    // Unit 7 came back needing repair and later came back good, so it ends at 1. Unit 8 never
    // returned and the return with no unit id is skipped, which leaves only units 7 and 9.
    const QHash<qint64, int> estados = ReglasResguardo::ultimoEstado(historia);
    EXPECT_EQ(estados, (QHash<qint64, int>{{7, 1}, {9, 2}}));
}

TEST(ReglasResguardo, StateThreeMarksTheRowAndUnmarkingItPutsItBackToGood)
{
    RecordSet filas = filasDe(held());
    // Row 3 is S-1's unit A-1 and row 0 is T-1's first unit.
    ponEstado(filas, 3, EstadoInservible);
    ponEstado(filas, 0, 2);
    EXPECT_EQ(estado(filas, 3), EstadoInservible);
    EXPECT_TRUE(filas.valueAt(3, filas.fieldIndex(u"DEVOLVER")).toBool())
        << "state 3 marks the unit returned";
    EXPECT_FALSE(filas.valueAt(0, filas.fieldIndex(u"DEVOLVER")).toBool()) << "other states do not";

    marca(filas, 3, false);
    EXPECT_EQ(estado(filas, 3), EstadoBueno) << "a state-3 row that is not returned cannot stay in state 3";
    marca(filas, 0, true);
    marca(filas, 0, false);
    EXPECT_EQ(estado(filas, 0), 2) << "unmarking keeps any other state";
    ponEstado(filas, 1, 9);
    EXPECT_EQ(estado(filas, 1), EstadoBueno) << "a state outside 1 to 5 is ignored";
}

TEST(ReglasResguardo, AScanMarksTheNextUnmarkedUnitBySerialNumberThenByKey)
{
    RecordSet filas = filasDe(held());
    const struct
    {
        QString escaneado;
        int fila;
    } casos[] = {{QStringLiteral("a-2"), 4},
                 {QStringLiteral("t-1"), 0},
                 {QStringLiteral(" T-1 "), 1},
                 {QStringLiteral("T-1"), 2},
                 {QStringLiteral("T-1"), -1},
                 {QStringLiteral("X-9"), -1},
                 {QString(), -1}};
    // The cases run in order and each row found is marked, so repeated T-1 scans take the next
    // unmarked T-1 row. Matching ignores case and surrounding blanks, a-2 finds A-2's row 4, and
    // once rows 0 to 2 are marked a fourth T-1 finds nothing.
    for (const auto& c : casos) {
        const int fila = filaEscaneada(filas, c.escaneado);
        EXPECT_EQ(fila, c.fila) << c.escaneado.toStdString();
        if (fila >= 0) marca(filas, fila, true);
    }
    // Rows 0, 1, 2 and 4 are marked by now; marking document 2 adds only row 5, which brings the
    // total to 5.
    EXPECT_EQ(marcaDocumento(filas, 2), 1) << "only the unit of document 2 not yet marked";
    EXPECT_EQ(marcadas(filas), 5);
    // With the names 7 and a-1 the answer is row 3, the row of A-1; a name that matches nothing
    // gives -1.
    EXPECT_EQ(filaNombrada(filas, {QStringLiteral("7"), QStringLiteral("a-1")}), 3);
    EXPECT_EQ(filaNombrada(filas, {QStringLiteral("nada")}), -1);
}

TEST(ReglasResguardo, TheWriteOffNamesExactlyTheReturnedUnitsInStateThree)
{
    RecordSet filas = filasDe(held());
    // Each call returns empty master, detail and serial sets in the movement layouts, ready for
    // baja to fill.
    auto vacias = [] {
        return std::tuple{RecordSet(MovimientosCampos::master()), RecordSet(MovimientosCampos::detalle()),
                          RecordSet(MovimientosCampos::series())};
    };
    {
        auto [m, dt, s] = vacias();
        // Row 0 is marked returned but is in state 2.
        ponEstado(filas, 0, 2);
        marca(filas, 0, true);
        EXPECT_FALSE(baja(filas, m, dt, s, QStringLiteral("Ana (Devolución #<?>)"), 1, QDate(2026, 12, 13)))
            << "no unit in state 3, no exit";
    }
    auto [m, dt, s] = vacias();
    // Rows 2 (T-1's 0.5) and 3 (S-1's A-1) get state 3; row 0 stays marked in state 2 and is left
    // out of the exit.
    ponEstado(filas, 3, EstadoInservible);
    ponEstado(filas, 2, EstadoInservible);
    const std::optional<BajaDevolucion> b =
        baja(filas, m, dt, s, QStringLiteral("Ana (Devolución #<?>)"), 1, QDate(2026, 12, 13));
    ASSERT_TRUE(b);
    // One exit document under concept 7 carries the given reference. Its detail holds T-1's 0.5
    // and then tool 8, and its serial set selects A-1 alone.
    EXPECT_EQ(b->master.recordCount(), 1);
    EXPECT_EQ(b->master.value(u"ID_CONCEPTO").toInt64(), 7);
    EXPECT_EQ(b->master.value(u"REFERENCIA").toString(), QStringLiteral("Ana (Devolución #<?>)"));
    ASSERT_EQ(b->detalle.recordCount(), 2);
    EXPECT_EQ(b->detalle.valueAt(0, b->detalle.fieldIndex(u"CANTIDAD")).toDecimal(), d("0.5"));
    EXPECT_EQ(b->detalle.valueAt(1, b->detalle.fieldIndex(u"ID_HERRAMIENTA")).toInt64(), 8);
    ASSERT_EQ(b->series.recordCount(), 1);
    EXPECT_EQ(b->series.value(u"SERIE_DESC").toString(), QStringLiteral("A-1"));
    EXPECT_TRUE(b->series.value(u"SELECCION").toBool());
}

// One blank line sits in an empty custody line set behind PartidasDocumento, beside a tool
// catalog: T-1 with 5 in stock, serial tool S-1 with 2 and T-3 with none.
class PaqueteTest : public ::testing::Test
{
protected:
    PaqueteTest() : partidas(lineas, QStringLiteral("(Escriba la clave)"))
    {
        partidas.agregaBlanco();
        herramienta(1, "T-1", "5");
        herramienta(2, "S-1", "2", true);
        herramienta(3, "T-3", "0");
    }
    void herramienta(qint64 id, const char* clave, const char* existencia, bool serie = false)
    {
        herramientas.appendRow({Value(id), Value(QString::fromLatin1(clave)),
                                Value(QStringLiteral("Desc ") + QString::fromLatin1(clave)),
                                Value(d(existencia)), Value(QStringLiteral("PZA")), Value(serie), Value()});
    }
    static RecordSet paquete(const QList<std::pair<qint64, const char*>>& filas)
    {
        RecordSet rs({{QStringLiteral("ID_HERRAMIENTA"), ColumnType::Integer, 0},
                      {QStringLiteral("DESCRIPCION"), ColumnType::Text, 100},
                      {QStringLiteral("CANTIDAD"), ColumnType::Decimal, 0}});
        for (const auto& [id, cantidad] : filas)
            rs.appendRow({Value(id), Value(QStringLiteral("Desc %1").arg(id)), Value(d(cantidad))});
        return rs;
    }
    std::string dump()
    {
        QStringList out;
        // Each line shows its PARTIDA, a colon and then key x quantity; a blank line keeps only
        // its PARTIDA value.
        for (int f = 0; f < partidas.filas(); ++f)
            out << partidas.valor(f, u"PARTIDA").toString() + u':' +
                       (partidas.esBlanco(f)
                            ? QString()
                            : partidas.valor(f, u"CLAVE_HERRAMIENTA").toString() + u'x' +
                                  partidas.valor(f, u"CANTIDAD").toDecimal().toPlainString());
        return out.join(u' ').toStdString();
    }

    RecordSet lineas{ResguardosCampos::detalle()};
    PartidasDocumento partidas;
    RecordSet herramientas{{{QStringLiteral("ID_HERRAMIENTA"), ColumnType::Integer, 0},
                            {QStringLiteral("CLAVE_HERRAMIENTA"), ColumnType::Text, 20},
                            {QStringLiteral("DESCRIPCION"), ColumnType::Text, 100},
                            {QStringLiteral("EXISTENCIAS"), ColumnType::Decimal, 0},
                            {QStringLiteral("UNIDAD"), ColumnType::Text, 20},
                            {QStringLiteral("SERIE"), ColumnType::Boolean, 0},
                            {QStringLiteral("ID_IMAGEN"), ColumnType::Integer, 0}}};
};

TEST_F(PaqueteTest, PackageToolsBecomeLinesAToolAlreadyOnALineAddsToItAndShortStockIsLeftOut)
{
    ASSERT_TRUE(partidas.ponHerramienta(0, [&] {
        herramientas.moveFirst();
        return herramientas;
    }()));
    partidas.ponValor(0, u"CANTIDAD", d("1"));

    const Importacion hecho =
        importaPaquete(partidas, herramientas, paquete({{1, "3"}, {2, "2"}, {3, "1"}, {99, "1"}, {1, "2"}}));
    EXPECT_EQ(dump(), "1:T-1x4 2:S-1x2 *:") << "T-1 grows to 4; the second 2 would pass its stock of 5";
    EXPECT_EQ(hecho.agregadas, 1);
    EXPECT_EQ(hecho.sumadas, 1);
    EXPECT_EQ(hecho.omitidas,
              (QStringList{QStringLiteral("Desc 3"), QStringLiteral("Desc 99"), QStringLiteral("Desc 1")}));
    // The added line keeps the catalog's serial flag.
    EXPECT_TRUE(partidas.valor(1, u"SERIE").toBool());
}

TEST_F(PaqueteTest, SerialChecksNameEveryFailingLine)
{
    herramientas.moveFirst();
    herramientas.moveNext();
    partidas.ponHerramienta(0, herramientas);
    partidas.ponValor(0, u"CANTIDAD", d("2"));
    RecordSet series(ResguardosCampos::series());
    // Adds a unit row for tool 2 with its serial number and whether it is chosen.
    auto unidad = [&](qint64 id, const char* numero, bool elegida) {
        series.appendRow({Value(id), Value(qint64(2)), Value(qint64(1)), Value(QString::fromLatin1(numero)),
                          Value(qint64(1)), Value(elegida), Value()});
    };
    unidad(51, "A-1", true);
    unidad(52, "A-2", false);
    EXPECT_EQ(revisaSeries(partidas, series),
              (QList<PartidasDocumento::Falla>{{686, 0, QStringLiteral("CANTIDAD"), {QStringLiteral("1")}}}));
    // Adding A-1 again as chosen gives a different failure, which names A-1 as well.
    unidad(51, "A-1", true);
    EXPECT_EQ(revisaSeries(partidas, series),
              (QList<PartidasDocumento::Falla>{
                  {2805, 0, QStringLiteral("CANTIDAD"), {QStringLiteral("A-1"), QStringLiteral("1")}}}))
        << "the same unit chosen twice";
    // quitaSeries drops every unit row of tool 2, here all three of them.
    quitaSeries(series, 2);
    EXPECT_EQ(series.recordCount(), 0);
}

} // namespace
