// The filter builder: the condition texts its rows make (quoted values, dates, numbers, booleans, AND/OR
// read left to right, empty values) and the rows they select in a record set; its form state, which
// survives a round trip and opens empty when damaged or foreign; and the dialog filled by hand.
#include "clsFiltro.h"
#include "ListScreenFixture.h"
#include "RecordSetDump.h"
#include "ServiceError.h"
#include "ValuePrint.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using Op = clsFiltro::Operador;
using R = clsFiltro::Renglon;

// There is one field per column type the builder handles; the first string is the column name used
// in conditions, and the second is the caption the dialog and its messages show.
const QList<clsFiltro::Campo> Campos = {
    {QStringLiteral("CLAVE"), QStringLiteral("Clave"), ColumnType::Text},
    {QStringLiteral("NOMBRE"), QStringLiteral("Nombre"), ColumnType::Text},
    {QStringLiteral("COSTO"), QStringLiteral("Costo"), ColumnType::Decimal},
    {QStringLiteral("PIEZAS"), QStringLiteral("Piezas"), ColumnType::Integer},
    {QStringLiteral("FECHA"), QStringLiteral("Fecha"), ColumnType::Date},
    {QStringLiteral("SERIE"), QStringLiteral("Serie"), ColumnType::Boolean},
};

// The five rows hold the edge cases the conditions meet: a quote in O'BRIEN, ñ and accents, a null
// NOMBRE (B-2) next to an empty one (B-3), null COSTO, PIEZAS and FECHA, and zero and negative
// numbers. The raw 25000 of A-1 is below 4.5, as the "decimal below" case shows.
RecordSet muestra()
{
    RecordSet rs({{QStringLiteral("CLAVE"), ColumnType::Text, 20},
                  {QStringLiteral("NOMBRE"), ColumnType::Text, 50},
                  {QStringLiteral("COSTO"), ColumnType::Decimal, 0},
                  {QStringLiteral("PIEZAS"), ColumnType::Integer, 0},
                  {QStringLiteral("FECHA"), ColumnType::Date, 0},
                  {QStringLiteral("SERIE"), ColumnType::Boolean, 0}});
    auto fila = [&](const char* clave, Value nombre, Value costo, Value piezas, Value fecha, bool serie) {
        rs.appendRow({Value(clave), nombre, costo, piezas, fecha, Value(serie)});
    };
    fila("A-1", "O'BRIEN", Decimal4::fromRaw(25000), 3, QDate(2024, 1, 10), true);
    fila("A-2", "Ñandú grande", Decimal4::fromInt(10), 0, QDate(2024, 3, 1), false);
    fila("B-1", "llave española", Value(), 7, Value(), false);
    fila("B-2", Value(), Decimal4::fromInt(0), -2, QDate(2023, 12, 31), true);
    fila("B-3", "", Decimal4::fromInt(4), Value(), QDate(2024, 2, 1), false);
    return rs;
}

// The condition is applied as a filter to a fresh sample, and the CLAVE of each row left is
// returned joined by " | ". An empty condition keeps all five rows.
QString selecciona(const QString& condicion)
{
    RecordSet rs = muestra();
    rs.setFilter(condicion);
    return QString::fromStdString(dump(rs, {QStringLiteral("CLAVE")}));
}

TEST(clsFiltroReglas, ConditionTextsSelectTheRightRows)
{
    struct Case
    {
        const char* name;
        QList<R> rows;
        QString condition;
        QString keys;
    };
    // Rows join left to right, and everything before an operator is grouped. For "OR then AND",
    // (A% OR B%) keeps all five rows, and SERIE = FALSE then keeps A-2, B-1 and B-3. A boolean
    // value of "-1" becomes TRUE and "0" becomes FALSE, and dates are written #yyyy-MM-dd#. Rows
    // with null values, such as B-1's FECHA or cost, never match a comparison.
    const Case cases[] = {
        {"quote inside a value", {{false, "NOMBRE", Op::Igual, "o'brien"}}, "NOMBRE = 'o''brien'", "A-1"},
        {"contains, folded case and ñ",
         {{false, "NOMBRE", Op::Contiene, "ÑANDÚ"}},
         "NOMBRE LIKE '%ÑANDÚ%'",
         "A-2"},
        {"accents count", {{false, "NOMBRE", Op::Contiene, "nandu"}}, "NOMBRE LIKE '%nandu%'", ""},
        {"starts with", {{false, "NOMBRE", Op::EmpiezaCon, "LL"}}, "NOMBRE LIKE 'LL%'", "B-1"},
        {"date on or after",
         {{false, "FECHA", Op::MayorIgual, "2024-02-01"}},
         "FECHA >= #2024-02-01#",
         "A-2 | B-3"},
        {"decimal below", {{false, "COSTO", Op::Menor, "4.5"}}, "COSTO < 4.5", "A-1 | B-2 | B-3"},
        {"negative integer", {{false, "PIEZAS", Op::MenorIgual, "-2"}}, "PIEZAS <= -2", "B-2"},
        {"smallest integer",
         {{false, "PIEZAS", Op::Mayor, "-9223372036854775808"}},
         "PIEZAS > -9223372036854775808",
         "A-1 | A-2 | B-1 | B-2"},
        {"boolean", {{false, "SERIE", Op::Distinto, "-1"}}, "SERIE <> TRUE", "A-2 | B-1 | B-3"},
        {"OR then AND, read left to right",
         {{false, "CLAVE", Op::EmpiezaCon, "A"},
          {true, "CLAVE", Op::EmpiezaCon, "B"},
          {false, "SERIE", Op::Igual, "0"}},
         "(CLAVE LIKE 'A%' OR CLAVE LIKE 'B%') AND SERIE = FALSE",
         "A-2 | B-1 | B-3"},
        {"AND then OR",
         {{false, "SERIE", Op::Igual, "-1"},
          {false, "PIEZAS", Op::Mayor, "0"},
          {true, "CLAVE", Op::Igual, "B-1"}},
         "(SERIE = TRUE AND PIEZAS > 0) OR CLAVE = 'B-1'",
         "A-1 | B-1"},
        {"a row without value is left out",
         {{false, "NOMBRE", Op::Igual, ""},
          {true, "PIEZAS", Op::Igual, "7"},
          {false, "FECHA", Op::Menor, ""}},
         "PIEZAS = 7",
         "B-1"},
        {"nothing said", {{false, "NOMBRE", Op::Mayor, ""}}, "", "A-1 | A-2 | B-1 | B-2 | B-3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case checks both the text built and the rows that text selects, so a wrong quote or
        // grouping shows up either way.
        const QString condition = clsFiltro::condicionDe(c.rows, Campos);
        EXPECT_EQ(condition, c.condition);
        EXPECT_EQ(selecciona(condition), c.keys);
    }
}

// Each value its field type cannot take throws a ServiceError numbered 2334 instead of yielding a
// condition.
TEST(clsFiltroReglas, AValueItsFieldCannotTakeIsRefusedByNumber)
{
    for (const auto& [field, value] :
         {std::pair{"PIEZAS", "2.5"}, {"COSTO", "-"}, {"FECHA", "2024-02-30"}, {"FECHA", "2024%01-31"}}) {
        try {
            clsFiltro::condicionDe({{false, field, Op::Igual, value}}, Campos);
            ADD_FAILURE() << field << " took " << value;
        } catch (const ServiceError& e) {
            EXPECT_EQ(e.messageNumber(), 2334) << field;
        }
    }
    // A NUL, which no stored text holds and a condition refuses, even in a pattern.
    for (const Op op : {Op::Igual, Op::Contiene}) {
        try {
            clsFiltro::condicionDe({{false, "NOMBRE", op, QStringLiteral("a") + QChar(0)}}, Campos);
            ADD_FAILURE() << "NOMBRE took a NUL";
        } catch (const ServiceError& e) {
            EXPECT_EQ(e.messageNumber(), 2334);
        }
    }
}

TEST(clsFiltroReglas, FormStateRoundTripsAndForeignStatesOpenEmpty)
{
    // The state must keep quotes, backslashes and ñ as typed, and it keeps the fourth row with its
    // empty value even though condicionDe would leave that row out.
    const QList<R> rows = {{false, "NOMBRE", Op::Contiene, "O'BRIEN \"el\" \\ ñ"},
                           {true, "FECHA", Op::Menor, "2024-02-01"},
                           {false, "SERIE", Op::Igual, "0"},
                           {true, "COSTO", Op::Igual, ""}};
    const QString estado = clsFiltro::estadoDe(rows);
    EXPECT_EQ(clsFiltro::renglonesDe(estado, Campos), rows);

    // Each entry must be refused. They are an empty string, plain text, cut-off JSON, another
    // clsFiltro number, an empty row list, a non-object, an unknown field, an unknown operator,
    // "contiene" on a boolean, "abc" for an integer, a NUL in a value, and a non-boolean "o".
    const QString foreign[] = {
        "",
        "Unidad es JGO",
        "{\"clsFiltro\":1,\"renglones\":[{\"o\":false,\"campo\":\"NOMBRE\",\"operador\":\"=\",\"valor\":"
        "\"x\"}",
        "{\"clsFiltro\":2,\"renglones\":[]}",
        "{\"clsFiltro\":1,\"renglones\":[]}",
        "[1,2,3]",
        "{\"clsFiltro\":1,\"renglones\":[{\"o\":false,\"campo\":\"OTRO\",\"operador\":\"=\",\"valor\":\"x\"}]"
        "}",
        "{\"clsFiltro\":1,\"renglones\":[{\"o\":false,\"campo\":\"NOMBRE\",\"operador\":\"~\",\"valor\":"
        "\"x\"}]}",
        "{\"clsFiltro\":1,\"renglones\":[{\"o\":false,\"campo\":\"SERIE\",\"operador\":\"contiene\","
        "\"valor\":\"0\"}]}",
        "{\"clsFiltro\":1,\"renglones\":[{\"o\":false,\"campo\":\"PIEZAS\",\"operador\":\"=\",\"valor\":"
        "\"abc\"}]}",
        "{\"clsFiltro\":1,\"renglones\":[{\"o\":false,\"campo\":\"NOMBRE\",\"operador\":\"contiene\","
        "\"valor\":\"a\\u0000\"}]}",
        "{\"clsFiltro\":1,\"renglones\":[{\"o\":\"no\",\"campo\":\"NOMBRE\",\"operador\":\"=\",\"valor\":"
        "\"x\"}]}",
    };
    // A refused state gives no value at all rather than a partial list of rows.
    for (const QString& s : foreign)
        EXPECT_FALSE(clsFiltro::renglonesDe(s, Campos).has_value()) << s.toStdString();
}

// The fixture's context carries the state and the scripted Ui that the dialog uses.
class clsFiltroDialogo : public ::testing::Test
{
protected:
    ListScreenFixture f;
};

TEST_F(clsFiltroDialogo, RowsFilledByHandGiveStateAndConditionAndReopenTheSame)
{
    // The date edit shows this general format, while the condition still writes the date as
    // #yyyy-MM-dd#.
    f.state.general.FormatoFechaGen = QStringLiteral("dd/MM/yyyy");
    QString estado;
    {
        // The first row has no operator to join with the rows before it, so its union combo is
        // hidden.
        clsFiltro d(f.context(), Campos, QStringLiteral("no es un estado"));
        ASSERT_EQ(d.filas(), 1) << "a foreign state opens with one empty row";
        EXPECT_FALSE(d.fila(0).cboUnion->isVisibleTo(&d));
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Filtro"));

        const auto& a = d.fila(0);
        a.cboCampo->setCurrentIndex(a.cboCampo->findData(QStringLiteral("NOMBRE")));
        a.cboOperador->setCurrentIndex(a.cboOperador->findText(QStringLiteral("empieza con")));
        a.txtTexto->setText(QStringLiteral("ñan"));

        d.cmdAgregar->click();
        ASSERT_EQ(d.filas(), 2);
        const auto& b = d.fila(1);
        EXPECT_TRUE(b.cboUnion->isVisibleTo(&d));
        b.cboUnion->setCurrentIndex(1); // O
        b.cboCampo->setCurrentIndex(b.cboCampo->findData(QStringLiteral("SERIE")));
        EXPECT_EQ(b.cboOperador->count(), 2) << "a boolean offers = and <> only";
        EXPECT_EQ(b.valor->currentWidget(), b.cboLogico);
        b.cboLogico->setCurrentIndex(b.cboLogico->findText(QStringLiteral("Sí")));

        d.cmdAgregar->click();
        const auto& c = d.fila(2);
        c.cboCampo->setCurrentIndex(c.cboCampo->findData(QStringLiteral("FECHA")));
        EXPECT_EQ(c.valor->currentWidget(), c.dtpFecha);
        EXPECT_EQ(c.cboOperador->count(), 6) << "no LIKE for dates";
        c.cboOperador->setCurrentIndex(c.cboOperador->findText(QStringLiteral("<")));
        c.dtpFecha->setDate(QDate(2024, 2, 1));
        EXPECT_EQ(c.dtpFecha->text(), QStringLiteral("01/02/2024")) << "the general date format";

        d.cmdAgregar->click();
        d.fila(3).cmdQuitar->click(); // added by mistake
        ASSERT_EQ(d.filas(), 3);

        d.cmdAceptar->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(d.condicion(),
                  QStringLiteral("(NOMBRE LIKE 'ñan%' OR SERIE = TRUE) AND FECHA < #2024-02-01#"));
        // 'ñan%' matches A-2 because case is folded, and SERIE = TRUE adds A-1 and B-2. FECHA <
        // 2024-02-01 then drops A-2 (2024-03-01), which leaves A-1 and B-2.
        EXPECT_EQ(selecciona(d.condicion()), QStringLiteral("A-1 | B-2"));
        estado = d.estado();
    }
    // Reopening from the saved state gives back the same rows, union and date, and the state it
    // builds is identical.
    clsFiltro again(f.context(), Campos, estado);
    ASSERT_EQ(again.filas(), 3);
    EXPECT_EQ(again.fila(1).cboUnion->currentIndex(), 1);
    EXPECT_EQ(again.fila(2).dtpFecha->date(), QDate(2024, 2, 1));
    EXPECT_EQ(clsFiltro::estadoDe(again.renglones()), estado);

    again.cmdLimpiar->click();
    ASSERT_EQ(again.filas(), 1);
    again.cmdAceptar->click();
    EXPECT_EQ(again.condicion(), QString()) << "a cleared filter selects every row";
    // A cleared filter saves an empty state rather than one with an empty row.
    EXPECT_EQ(again.estado(), QString());
}

TEST_F(clsFiltroDialogo, AcceptWithAValueTheFieldCannotTakeSaysSoAndStaysOpen)
{
    clsFiltro d(f.context(), Campos, QString());
    // 2.5 is not an integer, so accepting must fail for PIEZAS.
    d.setRenglones({{false, "PIEZAS", Op::Igual, "2.5"}});
    // The refusal message must name the field by its caption, and the dialog keeps no condition.
    f.ui.answerMessage(MsgButton::Ok, QStringLiteral("no sirve para el campo Piezas"));
    d.cmdAceptar->click();
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.condicion(), QString());
}

} // namespace
