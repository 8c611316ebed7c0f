// The rules of document lines over the real line sets of movements and custody: numbering with the
// blank "*" line, renumbering after a delete, the amount, and the checks before saving.

#include "PartidasDocumento.h"
#include "MovimientosCampos.h"
#include "ResguardosCampos.h"

#include <gtest/gtest.h>

namespace {

// The placeholder text the blank line shows in its key column; dump prints it for the "*" line and
// for any line whose tool was cleared.
const QString Indicacion = QStringLiteral("<clave>");

// Builds a one-row tool record set for ponHerramienta. The stock is parsed as fixed point, so the
// default "10" is the limit the quantity checks below compare against. ID_IMAGEN is left NULL,
// which the first test reads back as -1.
RecordSet herramienta(qint64 id, const QString& clave, const QString& existencias = QStringLiteral("10"),
                      bool serie = false)
{
    RecordSet t({{QStringLiteral("ID_HERRAMIENTA"), ColumnType::Integer, 0},
                 {QStringLiteral("CLAVE_HERRAMIENTA"), ColumnType::Text, 20},
                 {QStringLiteral("DESCRIPCION"), ColumnType::Text, 100},
                 {QStringLiteral("UNIDAD"), ColumnType::Text, 20},
                 {QStringLiteral("EXISTENCIAS"), ColumnType::Decimal, 0},
                 {QStringLiteral("SERIE"), ColumnType::Boolean, 0},
                 {QStringLiteral("ID_IMAGEN"), ColumnType::Integer, 0}});
    t.appendRow({Value(id), clave, QStringLiteral("Herramienta ") + clave, QStringLiteral("Pieza"),
                 *Decimal4::parse(existencias), serie, Value()});
    // Leaves the set on its single row before it is handed over.
    t.moveFirst();
    return t;
}

// "1:T-1 2:T-2 *:<clave>"
std::string dump(const PartidasDocumento& p)
{
    QStringList out;
    for (int fila = 0; fila < p.filas(); ++fila)
        out.append(p.valor(fila, u"PARTIDA").toString() + u':' +
                   p.valor(fila, u"CLAVE_HERRAMIENTA").toString());
    return out.join(u' ').toStdString();
}

// Each test runs twice: true builds the lines over the movement detail columns, false over the
// custody ones, so every rule is checked against both column sets.
class PartidasDocumentoTest : public ::testing::TestWithParam<bool>
{
protected:
    // lineas is declared before p, so it is constructed before p is built over it; reordering the
    // two fields would hand p a set that does not exist yet.
    PartidasDocumentoTest() : lineas(GetParam() ? MovimientosCampos::detalle() : ResguardosCampos::detalle())
    {
        // Every test starts from exactly one blank line.
        p.agregaBlanco();
    }
    // Fills the last line, which is always the blank one, with a tool and a quantity. As the first
    // test shows, this numbers it and a new blank line follows, so repeated calls append tools in
    // order.
    void pon(qint64 id, const QString& clave, const QString& cantidad = QStringLiteral("1"))
    {
        const int fila = p.filas() - 1;
        p.ponHerramienta(fila, herramienta(id, clave));
        p.ponValor(fila, u"CANTIDAD", *Decimal4::parse(cantidad));
    }
    RecordSet lineas;
    PartidasDocumento p{lineas, Indicacion};
};

TEST_P(PartidasDocumentoTest, ToolsOnTheBlankLineAreNumberedAndABlankLineFollows)
{
    EXPECT_EQ(dump(p), "*:<clave>");
    // agregaBlanco returns 0 when the blank line is already there.
    EXPECT_EQ(p.agregaBlanco(), 0) << "a second blank line is never added";
    pon(1, QStringLiteral("T-1"));
    pon(2, QStringLiteral("T-2"));
    EXPECT_EQ(dump(p), "1:T-1 2:T-2 *:<clave>");
    EXPECT_EQ(p.contador(), 2);
    EXPECT_EQ(p.valor(0, u"DESCRIPCION").toString(), QStringLiteral("Herramienta T-1"));
    EXPECT_EQ(p.valor(0, u"ID_IMAGEN").toInt64(), -1) << "a tool without image reads -1";

    // Putting a tool on an already numbered line returns false, and row 0 keeps number 1 with the
    // new key.
    EXPECT_FALSE(p.ponHerramienta(0, herramienta(3, QStringLiteral("T-3"))))
        << "a numbered line keeps its number";
    EXPECT_EQ(dump(p), "1:T-3 2:T-2 *:<clave>");
    // The second argument is a row to leave out of the search: tool 2 is found on row 1 while
    // skipping row 0.
    EXPECT_EQ(p.filaConHerramienta(2, 0), 1);
    EXPECT_EQ(p.filaConHerramienta(2, 1), -1) << "the line itself does not count";
}

TEST_P(PartidasDocumentoTest, DeletingALineRenumbersTheRestAndKeepsTheBlankLine)
{
    pon(1, QStringLiteral("T-1"));
    pon(2, QStringLiteral("T-2"));
    pon(3, QStringLiteral("T-3"));
    // With three tools on rows 0 to 2, the blank line is row 3.
    EXPECT_FALSE(p.elimina(3)) << "the blank line cannot be deleted";
    // Deleting row 0 moves T-2 and T-3 up and renumbers them 1 and 2, so the counter falls to 2
    // and the next tool gets 3.
    ASSERT_TRUE(p.elimina(0));
    EXPECT_EQ(dump(p), "1:T-2 2:T-3 *:<clave>");
    EXPECT_EQ(p.contador(), 2);
    pon(4, QStringLiteral("T-4"));
    EXPECT_EQ(dump(p), "1:T-2 2:T-3 3:T-4 *:<clave>");
    p.limpia(1);
    EXPECT_EQ(dump(p), "1:T-2 2:<clave> 3:T-4 *:<clave>") << "a cleared line keeps its number";
}

TEST_P(PartidasDocumentoTest, ChecksNameTheFirstFailingLine)
{
    // Three message numbers are passed in; the other failures come back with the fixed numbers the
    // expectations show.
    PartidasDocumento::Mensajes m;
    m.excede = 2753;
    m.fraccionSerie = 2750;
    m.costoNegativo = 2751;
    using F = PartidasDocumento::Falla;
    // A Falla holds the message, the row, the field and the arguments; with nothing but the blank
    // line the row is -1 and there are no field or arguments.
    EXPECT_EQ(p.revisa(m), (F{715, -1, {}, {}})) << "only the blank line";

    pon(1, QStringLiteral("T-1"), QStringLiteral("2"));
    pon(2, QStringLiteral("T-2"), QStringLiteral("0"));
    EXPECT_EQ(p.revisa(m), (F{581, 1, QStringLiteral("CANTIDAD"), {QStringLiteral("2")}}));
    p.ponValor(1, u"CANTIDAD", Decimal4::fromInt(11));
    // 11 is over the stock of 10 that herramienta gave the tool.
    EXPECT_EQ(p.revisa(m), (F{2753, 1, QStringLiteral("CANTIDAD"), {QStringLiteral("2")}}));
    p.ponValor(1, u"CANTIDAD", *Decimal4::parse(u"1.5"));
    EXPECT_EQ(p.revisa(m), std::nullopt) << "a fraction of an untracked tool is fine";
    // The same 1.5 fails once the tool is marked as serial.
    p.ponValor(1, u"SERIE", true);
    EXPECT_EQ(p.revisa(m), (F{2750, 1, QStringLiteral("CANTIDAD"), {QStringLiteral("2")}}));
    p.ponValor(1, u"CANTIDAD", Decimal4::fromInt(10));
    // Only the movement columns have COSTO, so the negative-cost check runs only in the Movimiento
    // run.
    if (p.tieneCampo(u"COSTO")) {
        p.ponValor(0, u"COSTO", Decimal4::fromInt(-1));
        EXPECT_EQ(p.revisa(m), (F{2751, 0, QStringLiteral("COSTO"), {QStringLiteral("1")}}));
        p.ponValor(0, u"COSTO", Decimal4());
    }
    // With row 1 back at 10, the cleared key on row 0 is now the first failure.
    p.limpia(0);
    EXPECT_EQ(p.revisa(m), (F{712, 0, QStringLiteral("CLAVE_HERRAMIENTA"), {QStringLiteral("1")}}));
}

INSTANTIATE_TEST_SUITE_P(Documentos, PartidasDocumentoTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Movimiento" : "Resguardo"; });

TEST(PartidasDocumentoTotal, OnlyLinesWithACostAndAQuantityCountAndKeepOtherSubtotals)
{
    RecordSet lineas(MovimientosCampos::detalle());
    PartidasDocumento p(lineas, Indicacion);
    p.agregaBlanco();
    struct Linea
    {
        const char* cantidad;
        const char* costo;
        const char* subtotalAntes;
        const char* subtotalDespues;
    };
    // The expected total is 37.5 + 0.9999 + 0 = 38.4999. The zero-quantity and negative-cost lines
    // are skipped, not zeroed, which is why they keep their old subtotals of 7 and 9, while the
    // zero-cost line is recomputed from 5 to 0.
    const Linea casos[] = {
        {"3", "12.5", "0", "37.5"},     // counts
        {"0", "10", "7", "7"},          // zero quantity: keeps its subtotal
        {"2", "-4", "9", "9"},          // negative cost: keeps its subtotal
        {"0.3333", "3", "0", "0.9999"}, // exact fixed point, no binary rounding
        {"1", "0", "5", "0"},           // a zero cost counts (as 0)
    };
    // Gives each line its own tool id and key.
    qint64 id = 1;
    for (const Linea& c : casos) {
        // Each pass fills the current blank line, and the new blank line then becomes the last
        // row.
        const int fila = p.filas() - 1;
        p.ponHerramienta(fila, herramienta(id, QStringLiteral("T-%1").arg(id)));
        ++id;
        p.ponValor(fila, u"CANTIDAD", *Decimal4::parse(QString::fromLatin1(c.cantidad)));
        p.ponValor(fila, u"COSTO", *Decimal4::parse(QString::fromLatin1(c.costo)));
        p.ponValor(fila, u"SUBTOTAL", *Decimal4::parse(QString::fromLatin1(c.subtotalAntes)));
    }
    EXPECT_EQ(p.calculaTotal(), *Decimal4::parse(u"38.4999"));
    for (int i = 0; i < int(std::size(casos)); ++i)
        EXPECT_EQ(p.valor(i, u"SUBTOTAL").toDecimal(),
                  *Decimal4::parse(QString::fromLatin1(casos[i].subtotalDespues)))
            << "line " << i + 1;

    // Over the custody columns calculaTotal gives a zero Decimal4.
    RecordSet custodia(ResguardosCampos::detalle());
    PartidasDocumento sinCosto(custodia, Indicacion);
    sinCosto.agregaBlanco();
    EXPECT_EQ(sinCosto.calculaTotal(), Decimal4()) << "custody lines carry no cost";
}

} // namespace
