// The formula evaluator: formula texts as the screens and the report files write them, and what they
// print. Errors never throw: they print the error mark and are told to the context.
#include "ReportFormula.h"
#include "MessageCatalog.h"
#include "RecordSet.h"
#include "ReportData.h"
#include "modReportes.h"

#include <gtest/gtest.h>

namespace {

// One table row: name labels the failure and formula is the input text. expected is the printed
// text, or, in the error table, a fragment that the single reported problem must contain.
struct Case
{
    const char* name;
    const char* formula;
    const char* expected;
};

class FormulaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Table dao has one row. CANTIDAD is Decimal4::fromRaw(25000), which prints as 2.5, and
        // VACIO holds a null value.
        RecordSet dao({{QStringLiteral("ESTATUS"), ColumnType::Integer, 0},
                       {QStringLiteral("NOMBRE"), ColumnType::Text, 0},
                       {QStringLiteral("CANTIDAD"), ColumnType::Decimal, 0},
                       {QStringLiteral("FECHA"), ColumnType::Date, 0},
                       {QStringLiteral("VACIO"), ColumnType::Text, 0}});
        dao.appendRow({Value(qint64(3)), Value(QStringLiteral("Ana O'Neil")), Value(Decimal4::fromRaw(25000)),
                       Value(QDate(2024, 3, 5)), Value()});
        data.addTable(QStringLiteral("dao"), dao);
        // The parameter keeps its blanks, so a formula needs trim to get "17".
        data.setParameter(QStringLiteral("Folio"), Value(QStringLiteral(" 17 ")));
        // Doble evaluates to 2.5 * 2 = 5, and Yo refers to itself, so evaluating Yo must fail.
        data.setFormula(QStringLiteral("Doble"), QStringLiteral("{dao.CANTIDAD} * 2"));
        data.setFormula(QStringLiteral("Yo"), QStringLiteral("{@Yo} + 1"));
    }

    // A fresh context per call keeps the problems of one formula out of the next. Page 2 of 5 is
    // what PageNumber and TotalPageCount print unless told otherwise.
    QString run(const QString& formula, int page = 2, int pages = 5)
    {
        ReportContext context(data);
        context.setPage(page, pages);
        // Both parsing and evaluation go through here, so a parse error also shows up as the error
        // mark plus a problem in the context.
        const QString text = ReportFormula::parse(formula).evaluateText(context);
        problems = context.problems();
        return text;
    }

    ReportData data;
    QStringList problems;
};

TEST_F(FormulaTest, FormulaTextsPrintWhatTheySay)
{
    // Keywords ignore case and blanks inside quotes stay. "+" adds when both sides are numbers but
    // joins when one side is text, while "&" always joins.
    const Case cases[] = {
        {"status chain picks its branch",
         "IF {dao.ESTATUS} = 1 then  'Vigente' else IF {dao.ESTATUS} = 3 then 'Devuelto' ", "Devuelto"},
        {"chain without a match and no else",
         "IF {dao.ESTATUS} = 1 then 'A' else IF {dao.ESTATUS} = 2 then 'B'", ""},
        {"blanks inside quotes are kept", "IF {dao.ESTATUS} = 3 then ' Vigente '", " Vigente "},
        {"keywords ignore case", "if {dao.estatus} <> 1 THEN 'x' ELSE 'y'", "x"},
        {"page formula", "'Página ' + totext(PageNumber, 0) + ' de ' + totext(TotalPageCount, 0)",
         "Página 2 de 5"},
        {"plus joins a text and a number", "'N=' + {dao.ESTATUS}", "N=3"},
        {"plus adds numbers exactly", "{dao.CANTIDAD} + 0.1", "2.6"},
        {"ampersand always joins", "1 & 2", "12"},
        {"arithmetic precedence", "2 + 3 * 4 - -1", "15"},
        {"parentheses", "(2 + 3) * 4", "20"},
        {"division", "{dao.CANTIDAD} / 2", "1.25"},
        {"totext with decimals", "totext({dao.CANTIDAD}, 2)", "2.50"},
        {"totext of a date", "totext({dao.FECHA})", "05/03/2024"},
        {"doubled quote inside a literal", "'O''Neil'", "O'Neil"},
        {"double-quoted literal", "\"a 'b'\"", "a 'b'"},
        {"field text with a quote", "{dao.NOMBRE}", "Ana O'Neil"},
        {"parameter, trimmed by a function", "'#' + trim({?Folio})", "#17"},
        {"unset parameter is empty", "'[' + {?NoExiste} + ']'", "[]"},
        {"formula refers to a formula", "{@Doble} + 1", "6"},
        {"unset formula is empty", "{@NoExiste}", ""},
        {"comparison of texts",
         "IF {dao.NOMBRE} = 'Ana O''Neil' AND NOT {dao.ESTATUS} > 5 then 'si' else 'no'", "si"},
        {"NULL compares false", "IF {dao.VACIO} = '' then 'igual' else 'distinto'", "distinto"},
        {"text number compares as a number", "IF '3' = {dao.ESTATUS} then 'si' else 'no'", "si"},
        {"dates compare", "IF {dao.FECHA} < {dao.FECHA} OR {dao.FECHA} >= {dao.FECHA} then 'ok'", "ok"},
        {"upper, lower, len", "upper('ñandú') + lower('ABC') + totext(len('abcd'), 0)", "ÑANDÚabc4"},
        {"boolean literal", "TRUE", "Sí"},
        {"empty formula", "   ", ""},
        {"sum at the end of the range", "922337203685477 + 0.5807", "922337203685477.5807"},
        {"totext asked for more than four decimals", "totext({dao.CANTIDAD}, 922337203685477)", "2.5000"},
        {"totext asked for fewer than none", "totext({dao.CANTIDAD}, -922337203685477)", "2.5"},
    };
    // The last three cases sit at the edge of the range: 922337203685477.5807 is the largest
    // signed 64-bit integer read with four decimals. totext keeps at most four decimals, and a
    // negative count gives "2.5". Every case must also leave the problem list empty.
    for (const Case& c : cases) {
        EXPECT_EQ(run(QString::fromUtf8(c.formula)), QString::fromUtf8(c.expected)) << c.name;
        EXPECT_TRUE(problems.isEmpty()) << c.name << ": " << problems.join(u'\n').toStdString();
    }
}

TEST_F(FormulaTest, BrokenFormulasPrintTheErrorMarkAndAreReported)
{
    // The overflow cases fail in different ways. 922337203685477 * 10 passes the largest value,
    // and 922337203685477 / 0.001 passes it too. -922337203685477.5807 - 0.0001 is the smallest
    // value, -922337203685477.5808, whose negation has no positive counterpart.
    const Case cases[] = {
        {"else without a branch", "IF {dao.ESTATUS} = 1 then 'A' else", "al final"},
        {"missing then", "IF {dao.ESTATUS} = 1 'A'", "THEN"},
        {"unclosed quote", "'abc", "comilla"},
        {"unclosed brace", "{dao.ESTATUS", "llave"},
        {"field without table", "{ESTATUS}", "{tabla.CAMPO}"},
        {"unknown function", "tostring(1)", "tostring"},
        {"too many arguments", "trim('a', 'b')", "argumentos"},
        {"text left over", "'a' 'b'", "sobra"},
        {"unknown field", "{dao.NO_EXISTE}", "NO_EXISTE"},
        {"unknown table", "{otra.CAMPO}", "otra"},
        {"division by zero", "1 / ({dao.ESTATUS} - 3)", "cero"},
        {"number expected", "{dao.NOMBRE} * 2", "número"},
        {"formula that uses itself", "{@Yo}", "sí misma"},
        {"sum out of range", "922337203685477 + 922337203685477", "fuera de rango"},
        {"difference out of range", "-922337203685477 - 922337203685477", "fuera de rango"},
        {"product out of range", "922337203685477 * 10", "fuera de rango"},
        {"quotient out of range", "922337203685477 / 0.001", "fuera de rango"},
        {"negation out of range", "-(-922337203685477.5807 - 0.0001)", "fuera de rango"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(QString::fromUtf8(c.formula)), ReportFormula::errorMark()) << c.name;
        // ASSERT stops at the first case that reports no problem or more than one, so problems[0]
        // below always exists.
        ASSERT_EQ(problems.size(), 1) << c.name;
        EXPECT_TRUE(problems[0].contains(QString::fromUtf8(c.expected)))
            << c.name << ": " << problems[0].toStdString();
    }
}

TEST_F(FormulaTest, DeepNestingIsRefusedNotOverflowed)
{
    // 5000 nested parentheses are turned down with the error mark instead of overflowing, and 3000
    // unary minus signs already fail in parsing.
    EXPECT_EQ(run(QString(5000, u'(') + u'1' + QString(5000, u')')), ReportFormula::errorMark());
    EXPECT_FALSE(ReportFormula::parse(QString(3000, u'-') + u'1').isValid());
    // A flat chain parses in a loop but evaluates one level per operator: a long one is refused.
    EXPECT_EQ(run(QStringLiteral("1+").repeated(999) + u'1'), QStringLiteral("1000"));
    EXPECT_EQ(run(QStringLiteral("1+").repeated(100000) + u'1'), ReportFormula::errorMark());
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains(QStringLiteral("encadena demasiadas"))) << problems[0].toStdString();
    // A long chain of & is refused the same way.
    EXPECT_EQ(run(QStringLiteral("'a' & ").repeated(100000) + u'1'), ReportFormula::errorMark());
}

TEST_F(FormulaTest, SingleFieldIsRecognised)
{
    // Blanks around a lone field reference still count as a single field, but any operator next to
    // it makes singleField empty.
    EXPECT_EQ(ReportFormula::parse(QStringLiteral(" {dao.FECHA} ")).singleField(),
              QStringLiteral("dao.FECHA"));
    EXPECT_EQ(ReportFormula::parse(QStringLiteral("{dao.FECHA} + ''")).singleField(), QString());
}

// The status formulas the custody screens hand over, built from the catalog, evaluated for each code.
TEST_F(FormulaTest, StatusFormulasNameEveryCode)
{
    // Each tab-separated line ends in a number and a text. Numbers 7 to 10 become statuses 1 to 4
    // in the document formula, and 31 to 35 become 1 to 5 in the return-condition formula.
    const MessageCatalog catalog =
        MessageCatalog::parse(QStringLiteral("T\t14\t9\t7\tVigente\nT\t14\t9\t8\tDevolución "
                                             "parcial\nT\t14\t9\t9\tDevuelto\nT\t14\t9\t10\tDevolución\n"
                                             "T\t14\t9\t31\tBueno\nT\t14\t9\t32\tDesgastado\nT\t14\t9\t33\tIn"
                                             "servible (baja)\nT\t14\t9\t34\tRequiere reparación\n"
                                             "T\t14\t9\t35\tIncompleto\n"));
    const QString documento = modReportes::FormulaEstatusDocumento(catalog);
    // Status 0 gets an explicit empty branch, and each later branch quotes the catalog text for
    // its status.
    EXPECT_EQ(documento,
              QStringLiteral("IF {dao.ESTATUS} = 0 then  '' else IF {dao.ESTATUS} = 1 then  'Vigente' else "
                             "IF {dao.ESTATUS} = 2 then 'Devolución parcial' else IF {dao.ESTATUS} = 3 then "
                             "'Devuelto'  else IF {dao.ESTATUS} = 4 then 'Devolución'"));
    const QString devolucion = modReportes::FormulaEstadoDevolucion(catalog);
    const char* const documentos[] = {"", "Vigente", "Devolución parcial", "Devuelto", "Devolución"};
    const char* const estados[] = {
        "", "Bueno", "Desgastado", "Inservible (baja)", "Requiere reparación", "Incompleto"};
    // The dao table is added again on each pass with one row holding the code. The document
    // formula is checked only up to 4, its last branch.
    for (int code = 0; code <= 5; ++code) {
        RecordSet dao({{QStringLiteral("ESTATUS"), ColumnType::Integer, 0}});
        dao.appendRow({Value(qint64(code))});
        data.addTable(QStringLiteral("dao"), dao);
        EXPECT_EQ(run(devolucion), QString::fromUtf8(estados[code])) << code;
        if (code <= 4) {
            EXPECT_EQ(run(documento), QString::fromUtf8(documentos[code])) << code;
        }
    }
}

TEST(ReceiptParameters, EightValuesInOrderWithDateRuleAndNotesCut)
{
    // Only number 31 is in this catalog, so the status formula in the sixth value begins with its
    // text for status 1.
    const MessageCatalog catalog = MessageCatalog::parse(QStringLiteral("T\t14\t9\t31\tBueno\n"));
    modReportes::DatosRecibo datos;
    datos.documento = 42;
    datos.fecha = QDate(2024, 7, 9);
    datos.empleado = QStringLiteral("Ana");
    datos.referencia = QStringLiteral("OT-7");
    datos.correo = QStringLiteral("ana@example.com");
    datos.almacenista = QStringLiteral("Luis");
    datos.comentario = QString(300, u'x');
    // The blanks around the format do not reach the date, which prints as 09-07-2024.
    const QList<Value> p = modReportes::ParametrosRecibo(datos, QStringLiteral(" dd-MM-yyyy "), catalog);
    // The order is document, date, employee, reference, mail, status formula, storekeeper and
    // notes.
    ASSERT_EQ(p.size(), 8);
    EXPECT_EQ(p[0].toString(), QStringLiteral("42"));
    EXPECT_EQ(p[1].toString(), QStringLiteral("09-07-2024"));
    EXPECT_EQ(p[2].toString(), QStringLiteral("Ana"));
    EXPECT_EQ(p[3].toString(), QStringLiteral("OT-7"));
    EXPECT_EQ(p[4].toString(), QStringLiteral("ana@example.com"));
    EXPECT_TRUE(p[5].toString().startsWith(QStringLiteral("IF {dao.ESTATUS} = 1 then  'Bueno'")));
    EXPECT_EQ(p[6].toString(), QStringLiteral("Luis"));
    // The 300-character notes are cut to 254.
    EXPECT_EQ(p[7].toString().size(), 254);
    // Without a general date format the short date of the locale is used.
    EXPECT_EQ(modReportes::ParametrosRecibo(datos, QString(), catalog)[1].toString(),
              QLocale().toString(datos.fecha, QLocale::ShortFormat));
}

} // namespace
