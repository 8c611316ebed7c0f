// The capture grid driven by the keyboard, as a user with a barcode scanner drives it: a key and Enter
// puts the tool on the line and opens the quantity, Enter on the quantity goes on to the cost and then
// to the next line; unknown keys go to the chooser with the tools that contain what was typed; the
// capture keys act and never leave a character in the cell.

#include "GridPartidas.h"
#include "ListScreenFixture.h"
#include "MovimientosCampos.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The text the blank line holds in its key cell. The dumps print the blank line as "*:<clave>".
const QString Indicacion = QStringLiteral("<clave>");

// Records what the grid asks of its host: the candidate keys offered to the chooser (joined by
// commas), the row of each quantity change, deleted ids and requests for a new tool.
// eligeHerramienta answers with eleccion; agregaHerramienta always returns -1, so no tool is
// added.
class AnfitrionPrueba : public GridPartidas::Anfitrion
{
public:
    qint64 eligeHerramienta(RecordSet& candidatas) override
    {
        QStringList claves;
        for (candidatas.moveFirst(); !candidatas.isEof(); candidatas.moveNext())
            claves.append(candidatas.value(u"CLAVE_HERRAMIENTA").toString());
        ofrecidas.append(claves.join(u','));
        return eleccion;
    }
    qint64 agregaHerramienta() override
    {
        ++altas;
        return -1;
    }
    bool cantidadCambiada(int fila, bool conEnter) override
    {
        // Returning true accepts every quantity, so capture always moves on past the quantity
        // cell.
        cantidades.append(fila);
        Q_UNUSED(conEnter);
        return true;
    }
    void partidaBorrada(qint64 id) override { borradas.append(id); }

    qint64 eleccion = -1;
    QStringList ofrecidas;
    QList<int> cantidades;
    QList<qint64> borradas;
    int altas = 0;
};

class GridPartidasTest : public ::testing::Test
{
protected:
    GridPartidasTest()
        : herramientas({{QStringLiteral("ID_HERRAMIENTA"), ColumnType::Integer, 0},
                        {QStringLiteral("CLAVE_HERRAMIENTA"), ColumnType::Text, 20},
                        {QStringLiteral("DESCRIPCION"), ColumnType::Text, 100},
                        {QStringLiteral("UNIDAD"), ColumnType::Text, 20},
                        {QStringLiteral("EXISTENCIAS"), ColumnType::Decimal, 0},
                        {QStringLiteral("SERIE"), ColumnType::Boolean, 0},
                        {QStringLiteral("ID_IMAGEN"), ColumnType::Integer, 0}}),
          lineas(MovimientosCampos::detalle()), partidas(lineas, Indicacion), grid(*f.messages)
    {
        // Only T-1 and T-2 share "T-". 750100 is a scanner-like key, and only T-1's description
        // contains "martillo". The tests rely on these facts to tell which tools the chooser is
        // offered.
        herramientas.appendRow({Value(qint64(1)), QStringLiteral("T-1"), QStringLiteral("Martillo de bola"),
                                QStringLiteral("Pieza"), Decimal4::fromInt(5), false, Value()});
        herramientas.appendRow({Value(qint64(2)), QStringLiteral("T-2"), QStringLiteral("Pinzas"),
                                QStringLiteral("Pieza"), Decimal4::fromInt(5), false, Value(qint64(4))});
        herramientas.appendRow({Value(qint64(3)), QStringLiteral("750100"), QStringLiteral("Taladro"),
                                QStringLiteral("Pieza"), Decimal4::fromInt(1), true, Value()});
        using C = GridPartidas::Columna;
        using T = GridPartidas::Tipo;
        // The quantity column takes no decimals and the cost column takes 2. The three key
        // combinations are the capture keys the tests read back through teclas().
        grid.configura({C{QStringLiteral("PARTIDA"), QStringLiteral("#")},
                        C{QStringLiteral("CLAVE_HERRAMIENTA"), QStringLiteral("Clave"), T::Clave},
                        C{QStringLiteral("DESCRIPCION"), QStringLiteral("Descripción")},
                        C{QStringLiteral("CANTIDAD"), QStringLiteral("Cantidad"), T::Cantidad, 0},
                        C{QStringLiteral("COSTO"), QStringLiteral("Costo"), T::Costo, 2}},
                       {QKeyCombination(Qt::ControlModifier, Qt::Key_B),
                        QKeyCombination(Qt::ControlModifier, Qt::Key_N),
                        QKeyCombination(Qt::ControlModifier, Qt::Key_Delete)},
                       &anfitrion);
        grid.setHerramientas(&herramientas, {{QStringLiteral("CLAVE_HERRAMIENTA"), QStringLiteral("Clave")},
                                             {QStringLiteral("DESCRIPCION"), QStringLiteral("Descripción")},
                                             {QStringLiteral("EXISTENCIAS"), QStringLiteral("Existencia")}});
        // One blank line gives the cursor somewhere to type, and the grid starts on its key cell.
        partidas.agregaBlanco();
        grid.setDocumento(&partidas);
        grid.resize(700, 300);
        grid.show();
        grid.activateWindow();
        // teclea() sends keys to QApplication::focusWidget(), which stays null until the window is
        // active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&grid));
        grid.setFocus();
        grid.irA(0, QStringLiteral("CLAVE_HERRAMIENTA"));
    }

    // Types `text` as a keyboard (or a scanner) does, into whatever has the focus; "\n" is Enter.
    void teclea(const QString& text)
    {
        // Keys are sent one at a time to whatever has focus at that moment, because the grid moves
        // focus between editors in the middle of the text.
        for (QChar c : text) {
            QWidget* foco = QApplication::focusWidget();
            ASSERT_NE(foco, nullptr);
            if (c == u'\n')
                QTest::keyClick(foco, Qt::Key_Return);
            else
                QTest::keyClicks(foco, QString(c));
        }
    }
    void tecla(QKeyCombination k)
    {
        // Sends the key together with its modifiers, for Ctrl combinations like the capture keys.
        QTest::keyClick(QApplication::focusWidget(), k.key(), k.keyboardModifiers());
    }

    std::string dump()
    {
        QStringList out;
        for (int fila = 0; fila < partidas.filas(); ++fila) {
            QString s = partidas.valor(fila, u"PARTIDA").toString() + u':' +
                        partidas.valor(fila, u"CLAVE_HERRAMIENTA").toString();
            if (!partidas.esBlanco(fila))
                s += u'x' + partidas.valor(fila, u"CANTIDAD").toDecimal().toPlainString() + u'@' +
                     partidas.valor(fila, u"COSTO").toDecimal().toPlainString();
            out.append(s);
        }
        return out.join(u' ').toStdString();
    }
    QString campoActual() const
    {
        // Maps the current cell's column to its field; a column the grid has no entry for gives an
        // empty name.
        const GridPartidas::Columna* c = grid.columnaEn(grid.currentIndex().column());
        return c ? c->campo : QString();
    }
    bool editando() const { return grid.editando(); }

    ListScreenFixture f;
    AnfitrionPrueba anfitrion;
    RecordSet herramientas;
    RecordSet lineas;
    PartidasDocumento partidas;
    GridPartidas grid;
};

TEST_F(GridPartidasTest, ScannedKeysAndEnterCaptureAWholeDocumentWithoutTheMouse)
{
    teclea(QStringLiteral("750100\n"));
    EXPECT_EQ(campoActual(), QStringLiteral("CANTIDAD"));
    EXPECT_TRUE(editando()) << "the quantity editor opens for typing";
    teclea(QStringLiteral("1\n"));
    EXPECT_EQ(campoActual(), QStringLiteral("COSTO"));
    teclea(QStringLiteral("2.5\n"));
    EXPECT_EQ(grid.filaActual(), 1);
    EXPECT_EQ(campoActual(), QStringLiteral("CLAVE_HERRAMIENTA"));
    EXPECT_TRUE(editando()) << "the next line waits for the next key";
    teclea(QStringLiteral("t-2\n3\n0\n"));
    EXPECT_EQ(dump(), "1:750100x1@2.5 2:T-2x3@0 *:<clave>");
    // The host hears one quantity change per line, for rows 0 and 1.
    EXPECT_EQ(anfitrion.cantidades, (QList<int>{0, 1}));
    EXPECT_TRUE(f.ui.shown().isEmpty());
}

TEST_F(GridPartidasTest, AnUnknownKeyOffersTheToolsContainingItAndOtherwiseIsRefused)
{
    anfitrion.eleccion = 1;
    // "martillo" is not a key. Only T-1's description contains it, so the chooser is offered T-1
    // alone; eleccion 1 picks it.
    teclea(QStringLiteral("martillo\n"));
    EXPECT_EQ(anfitrion.ofrecidas, QStringList{QStringLiteral("T-1")});
    EXPECT_EQ(campoActual(), QStringLiteral("CANTIDAD")) << "a tool chosen completes the cell as Enter does";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

    f.ui.answerMessage(MsgButton::Ok, QStringLiteral("ninguna herramienta"));
    grid.irA(1, QStringLiteral("CLAVE_HERRAMIENTA"));
    teclea(QStringLiteral("XYZ\n"));
    EXPECT_EQ(anfitrion.ofrecidas.size(), 1) << "no tool contains it: no chooser";
    EXPECT_EQ(dump(), "1:T-1x0@0 *:<clave>");
    EXPECT_EQ(grid.filaActual(), 1);

    f.ui.answerMessage(MsgButton::Ok, QStringLiteral("T-1 ya está"));
    teclea(QStringLiteral("T-1\n"));
    EXPECT_EQ(dump(), "1:T-1x0@0 *:<clave>") << "a tool is on one line only";
    // Two message boxes in all: the unknown key and the duplicate.
    EXPECT_EQ(f.ui.messageTexts().size(), 2);
}

TEST_F(GridPartidasTest, CaptureKeysActAndNeverReachTheCell)
{
    const GridPartidas::Teclas teclas = grid.teclas();
    anfitrion.eleccion = 2;
    // With "T-" typed, the find key offers only the tools whose key contains it, so T-1 and T-2
    // but not 750100. eleccion 2 puts T-2 on the line.
    teclea(QStringLiteral("T-"));
    ASSERT_TRUE(editando());
    tecla(teclas.buscar);
    EXPECT_EQ(anfitrion.ofrecidas, QStringList{QStringLiteral("T-1,T-2")}) << "narrowed by what was typed";
    EXPECT_EQ(dump(), "1:T-2x0@0 *:<clave>");
    EXPECT_EQ(campoActual(), QStringLiteral("CANTIDAD"));
    teclea(QStringLiteral("4\n5\n"));

    // The new-tool key asks the host for a new tool. Once additions are disallowed, a message is
    // shown instead and agregaHerramienta is not called.
    tecla(teclas.nueva);
    EXPECT_EQ(anfitrion.altas, 1);
    grid.setPermiteAlta(false);
    f.ui.answerMessage(MsgButton::Ok);
    tecla(teclas.nueva);
    EXPECT_EQ(anfitrion.altas, 1) << "message 523 instead";
    EXPECT_EQ(dump(), "1:T-2x4@5 *:<clave>");

    teclea(QStringLiteral("T-1\n2\n\n"));
    // The delete key works from any cell of the line, here the description.
    grid.irA(0, QStringLiteral("DESCRIPCION"));
    f.ui.answerMessage(MsgButton::No);
    tecla(teclas.borrar);
    EXPECT_EQ(dump(), "1:T-2x4@5 2:T-1x2@0 *:<clave>") << "answered No";
    f.ui.answerMessage(MsgButton::Yes);
    tecla(teclas.borrar);
    // After T-2's line is deleted, T-1's line is numbered 1, and the host is told id 2.
    EXPECT_EQ(dump(), "1:T-1x2@0 *:<clave>");
    EXPECT_EQ(anfitrion.borradas, QList<qint64>{2});
    EXPECT_EQ(grid.filaActual(), 0) << "the cursor stays on the row it was on";
}

} // namespace
