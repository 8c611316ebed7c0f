// The search dialog: which row a search finds (from the row after the current one, wrapping once; from the
// start of the field or anywhere; folded case, accents kept), previous, and "not found" keeping the row.
#include "frmBuscar.h"
#include "AccessLetters.h"
#include "ListScreenFixture.h"
#include "clsFiltro.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// The rows mix cases, hold ñ and accents, and end with a null description (X-1), which no search
// can match.
RecordSet herramientas()
{
    RecordSet rs({{QStringLiteral("CLAVE"), ColumnType::Text, 20},
                  {QStringLiteral("DESCRIPCION"), ColumnType::Text, 50}});
    const std::pair<const char*, Value> rows[] = {
        {"M-1", "Martillo"},    {"M-2", "martillo de bola"}, {"N-1", "Ñandú de lámina"},
        {"L-1", "Llave Ñ 3/8"}, {"P-1", "Pinzas"},           {"X-1", Value()},
    };
    for (const auto& [clave, descripcion] : rows)
        rs.appendRow({Value(clave), descripcion});
    return rs;
}

TEST(frmBuscarReglas, FindsFromTheNextRowWrappingOnce)
{
    const RecordSet rs = herramientas();
    struct Case
    {
        const char* name;
        const char* texto;
        bool desdeInicio;
        int desde;
        bool atras;
        int expected;
    };
    // Worked examples: "ñ" from the start with no current row finds row 2 (Ñandú). Anywhere from
    // row 2, it finds row 3 ("Llave Ñ"). From the start from row 2, it wraps round to row 2
    // itself, the only match. Backwards with "a" from no current row skips null X-1 and finds
    // Pinzas at row 4.
    const Case cases[] = {
        {"next from the current row", "mart", true, 0, false, 1},
        {"wraps to the first row", "mart", true, 1, false, 0},
        {"no current row starts at the first", "MART", true, -1, false, 0},
        {"case folded, ñ too", "ñ", true, -1, false, 2},
        {"anywhere finds inside the text", "ñ", false, 2, false, 3},
        {"from the start does not", "ñ", true, 2, false, 2},
        {"accents count", "nandu", false, -1, false, -1},
        {"previous wraps to the end", "mart", true, 0, true, 1},
        {"previous, no current row starts at the last", "a", false, -1, true, 4},
        {"an empty text finds nothing", "", false, 0, false, -1},
        {"no match", "sierra", false, 3, false, -1},
    };
    const int descripcion = rs.fieldIndex(u"DESCRIPCION");
    for (const Case& c : cases)
        EXPECT_EQ(frmBuscar::buscaFila(rs, descripcion, QString::fromUtf8(c.texto), c.desdeInicio, c.desde,
                                       c.atras),
                  c.expected)
            << c.name;
}

class frmBuscarTest : public ::testing::Test
{
protected:
    ListScreenFixture f;
    RecordSet rs = herramientas();
    // The "&" marks an access letter; the field combo shows the caption without it.
    QList<frmBuscar::Campo> campos = {{QStringLiteral("CLAVE"), QStringLiteral("&Clave")},
                                      {QStringLiteral("DESCRIPCION"), QStringLiteral("Descripción")}};
};

// Every access letter of the search dialog and of the filter builder reaches one control only.
TEST_F(frmBuscarTest, EachAccessLetterReachesOneControl)
{
    frmBuscar search(f.context(), rs, campos);
    // Each list holds the letters that more than one control uses, so it must be empty.
    EXPECT_EQ(repeatedAccessLetters(search), QStringList());
    clsFiltro filter(f.context(), {{QStringLiteral("CLAVE"), QStringLiteral("Clave"), ColumnType::Text}}, {});
    EXPECT_EQ(repeatedAccessLetters(filter), QStringList());
}

TEST_F(frmBuscarTest, NextAndPreviousMoveTheRecordSetAndNotFoundKeepsIt)
{
    frmBuscar d(f.context(), rs, campos);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Buscar"));
    EXPECT_EQ(d.cboCampo->itemText(0), QStringLiteral("Clave"));
    QSignalSpy moved(&d, &frmBuscar::encontrado);
    rs.moveFirst();

    // "DE" anywhere in DESCRIPCION matches rows 1 ("martillo de bola") and 2 ("Ñandú de lámina"),
    // so searching next goes 1, 2, then wraps to 1.
    d.cboCampo->setCurrentIndex(1);
    d.optCualquierParte->setChecked(true);
    d.txtTexto->setText(QStringLiteral("DE"));
    d.cmdSiguiente->click();
    EXPECT_EQ(rs.absolutePosition(), 1);
    // The status counts rows from 1 out of the six rows.
    EXPECT_EQ(d.lblEstado->text(), QStringLiteral("Registro 2 de 6"));
    d.cmdSiguiente->click();
    EXPECT_EQ(rs.absolutePosition(), 2);
    d.cmdSiguiente->click();
    EXPECT_EQ(rs.absolutePosition(), 1) << "wrapped round";
    EXPECT_EQ(d.lblEstado->text(),
              QStringLiteral("Se llegó al final; la búsqueda siguió desde el principio."));
    d.cmdAnterior->click();
    EXPECT_EQ(rs.absolutePosition(), 2) << "backwards from the second row wraps to the third";
    // There are four successful moves, each signalled by encontrado.
    EXPECT_EQ(moved.count(), 4);

    f.ui.answerMessage(MsgButton::Ok, QStringLiteral("No se encontró «sierra» en Descripción"));
    d.txtTexto->setText(QStringLiteral("sierra"));
    // Not found shows the scripted message naming the text and the field caption, and it neither
    // moves the record set nor signals.
    EXPECT_FALSE(d.buscaSiguiente());
    EXPECT_EQ(rs.absolutePosition(), 2) << "not found keeps the row";
    EXPECT_EQ(moved.count(), 4);

    d.txtTexto->clear();
    // With an empty text there is nothing to search for: no message is shown, only a beep.
    EXPECT_FALSE(d.buscaAnterior());
    EXPECT_EQ(f.ui.beeps(), 1);
}

} // namespace
