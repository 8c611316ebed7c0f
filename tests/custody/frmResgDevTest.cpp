// The returns screen on both back ends: a partial return then the rest (custody statuses 1, 2, 3), a unit
// returned unusable written off in the same save (one exit of one line; stock and units right), the
// state-3 marking rule through the grid, marking by scan and by document, the refusals before saving, a
// refusal of the library that keeps the marks and names the unit, and the return receipt.

#include "frmResgDev.h"
#include "CajaEmpleados.h"
#include "CustodiaFixture.h"
#include "CustodyRequests.h"
#include "ModeloDevolucion.h"
#include "clsSrvResguardos.h"

#include <QDateEdit>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace {

// Fixture for the returns screen. Each test starts from a crib where Ana already holds tools from
// two custody documents, and helpers open the screen and read its rows back as text.
class frmResgDevTest : public CustodiaFixture
{
protected:
    void SetUp() override
    {
        CustodiaFixture::SetUp();
        // When the base fixture has marked the test skipped, nothing is written to the crib.
        if (IsSkipped()) return;
        // T-1 is a plain tool with 5 in stock. S-1 is created with serials, and its units A-1, A-2
        // and A-3 enter together.
        t1 = stock().herramienta(QStringLiteral("T-1"));
        stock().entrada(t1, QStringLiteral("5"));
        s1 = stock().herramienta(QStringLiteral("S-1"), true);
        stock().entrada(s1, QStringLiteral("3"),
                        {QStringLiteral("A-1"), QStringLiteral("A-2"), QStringLiteral("A-3")});
        ana = stock().empleado(QStringLiteral("Ana"));
        stock().empleado(QStringLiteral("Luis"));
        // These are two documents to Ana: 2.5 of T-1, then A-1 and A-3 of S-1. That leaves 2.5 of
        // T-1 and unit A-2 in the store, and the tests read the two documents back through
        // documentos(1).
        resguardo({{t1, QStringLiteral("2.5")}}, {});
        resguardo({{s1, QStringLiteral("2")}}, {QStringLiteral("A-1"), QStringLiteral("A-3")});
    }
    // A custody document to Ana saved through the library: (tool, quantity) lines and the units chosen.
    void resguardo(const QList<std::pair<qint64, QString>>& lineas, const QStringList& unidades)
    {
        clsSrvResguardos resguardos(db());
        RecordSet m = resguardos.ObtenMasterResguardo(), d = resguardos.ObtenDetalleResguardo(),
                  s = resguardos.ObtenSeriesResguardo();
        m.addNew();
        m.setValue(u"FECHA", QDate::currentDate());
        m.setValue(u"ID_EMPLEADO", ana);
        m.setValue(u"ID_USUARIO", qint64(-1));
        m.update();
        int partida = 0;
        for (const auto& [herramienta, cantidad] : lineas) {
            d.addNew();
            d.setValue(u"PARTIDA", QString::number(++partida));
            d.setValue(u"ID_HERRAMIENTA", herramienta);
            // The quantity text is parsed with Decimal4::parse, and its result is written straight
            // into the line.
            d.setValue(u"CANTIDAD", *Decimal4::parse(cantidad));
            d.update();
        }
        // Every unit of every tool is read back so the chosen ones can be copied with their ids.
        // The column list gives each field's type and size.
        RecordSet u = db().query(
            QStringLiteral("SELECT ID_SERIE, ID_HERRAMIENTA, SERIE_DESC FROM SeriesHerramienta"), {},
            {{QStringLiteral("ID_SERIE"), ColumnType::Integer, 0},
             {QStringLiteral("ID_HERRAMIENTA"), ColumnType::Integer, 0},
             {QStringLiteral("SERIE_DESC"), ColumnType::Text, 30}});
        for (u.moveFirst(); !u.isEof(); u.moveNext()) {
            // Units are matched by exact, case-sensitive name. An empty list adds no unit rows, as
            // for the T-1 document.
            if (!unidades.contains(u.value(u"SERIE_DESC").toString())) continue;
            s.addNew();
            s.setValue(u"ID_SERIE", u.value(u"ID_SERIE"));
            s.setValue(u"ID_HERRAMIENTA", u.value(u"ID_HERRAMIENTA"));
            s.setValue(u"SERIE_DESC", u.value(u"SERIE_DESC"));
            s.setValue(u"SELECCION", true);
            s.update();
        }
        // The master, the lines and the units are saved together in one call.
        resguardos.GuardaResguardo(m, d, s);
    }
    // Opens the returns screen ready to use. An empty name leaves no employee chosen, which the
    // refusal test needs.
    std::unique_ptr<frmResgDev> abre(const QString& empleado = QStringLiteral("Ana"))
    {
        auto p = std::make_unique<frmResgDev>(context());
        p->inicia();
        if (!empleado.isEmpty()) p->cboEmpleados->elige(empleado);
        return p;
    }
    // Renders each row as key and unit name run together, then quantity, then return state, with
    // '*' when the row is marked to return. For example, "S-1A-3 1 3*" is unit A-3 in state 3,
    // marked, and a plain tool row reads "T-1 1 1".
    static QString filas(frmResgDev& p)
    {
        QStringList out;
        RecordSet& f = p.filas();
        for (int r = 0; r < f.recordCount(); ++r) {
            auto v = [&](QStringView c) { return f.valueAt(r, f.fieldIndex(c)); };
            QString s = v(u"CLAVE_HERRAMIENTA").toString() + v(u"SERIE_DESCRIP").toString() + u' ' +
                        v(u"CANTIDAD").toDecimal().toPlainString() + u' ' +
                        v(u"ESTADO_DEVOLUCION").toString();
            if (v(u"DEVOLVER").toBool()) s += u'*';
            out << s;
        }
        return out.join(QStringLiteral(" | "));
    }
    // Answers No to the receipt question that follows a save, so no receipt is rendered.
    void sinRecibo() { ui().answerMessage(MsgButton::No, QStringLiteral("imprimir")); }

    qint64 t1 = -1, s1 = -1, ana = -1;
};

TEST_P(frmResgDevTest, APartialReturnThenTheRestMovesTheCustodyStatusFromOneToTwoToThree)
{
    auto p = abre();
    EXPECT_EQ(p->windowTitle(), QStringLiteral("Devolución de herramientas"));
    // Each serial unit gets its own row, while the 2.5 of T-1 is split into rows of 1, 1 and 0.5.
    // Every row starts in state 1, unmarked.
    EXPECT_EQ(filas(*p), QStringLiteral("T-1 1 1 | T-1 1 1 | T-1 0.5 1 | S-1A-1 1 1 | S-1A-3 1 1"));
    EXPECT_EQ(documentos(1), "1=1 2=1");

    // Lowercase "a-3" still finds unit A-3.
    ASSERT_TRUE(p->marcaEscaneo(QStringLiteral("a-3")));
    // Scanning a plain tool's key marks one of its rows, so after saving 1.5 of T-1 is still held.
    ASSERT_TRUE(p->marcaEscaneo(QStringLiteral("T-1")));
    ui().answerMessage(MsgButton::Ok, QStringLiteral("A-3"));
    EXPECT_FALSE(p->marcaEscaneo(QStringLiteral("A-3"))) << "a unit already marked is not marked twice";
    sinRecibo();
    // acepta(true) saves and then clears the screen for the next return.
    ASSERT_TRUE(p->acepta(true));
    // One unit and one T-1 row came back, so both documents move to status 2.
    EXPECT_EQ(documentos(1), "1=2 2=2");
    // documentos(2) lists the return documents: this save wrote return 1.
    EXPECT_EQ(documentos(2), "1=4");
    EXPECT_EQ(stock().tenencias(), "Ana S-1=1 | Ana T-1=1.5");
    EXPECT_EQ(p->cboEmpleados->id(), -1) << "save and another clears the screen";
    EXPECT_EQ(p->filas().recordCount(), 0);

    p->cboEmpleados->elige(QStringLiteral("Ana"));
    // Choosing Ana again reloads only what she still holds.
    EXPECT_EQ(filas(*p), QStringLiteral("T-1 1 1 | T-1 0.5 1 | S-1A-1 1 1"));
    // marcaDocumento marks every row of the current row's document. Row 0 marks all of document 1,
    // including the 0.5 row, and row 2 marks A-1 from document 2.
    for (int fila = 0; fila < 3; fila += 2) {
        p->grdDetalleMovim->setCurrentIndex(p->grdDetalleMovim->model()->index(fila, 0));
        p->marcaDocumento();
    }
    sinRecibo();
    ASSERT_TRUE(p->acepta(false));
    EXPECT_EQ(documentos(1), "1=3 2=3");
    EXPECT_EQ(stock().tenencias(), "");
    EXPECT_EQ(stock().existencias(), "T-1 store=5 custody=0 total=5 | S-1 store=3 custody=0 total=3");
}

TEST_P(frmResgDevTest, AUnitReturnedUnusableIsWrittenOffInTheSameSave)
{
    auto p = abre();
    // Rows are T-1 1, T-1 1, T-1 0.5, A-1 and A-3, so row 4 is A-3 and row 0 is the first T-1 row.
    QAbstractItemModel* m = p->grdDetalleMovim->model();
    // State 3 chosen in the grid marks the unit returned; state 2 on another unit leaves it held.
    ASSERT_TRUE(m->setData(m->index(4, ModeloDevolucion::ColEstado), 3, Qt::EditRole));
    ASSERT_TRUE(m->setData(m->index(0, ModeloDevolucion::ColEstado), 2, Qt::EditRole));
    // Row 1 is marked by hand, so the save also returns one T-1.
    p->marca(1, true);
    EXPECT_EQ(m->index(4, ModeloDevolucion::ColEstado).data().toString(),
              QStringLiteral("Inservible (baja)"));
    // Row 0 has state 2 but is not marked, so it stays held.
    EXPECT_EQ(filas(*p), QStringLiteral("T-1 1 2 | T-1 1 1* | T-1 0.5 1 | S-1A-1 1 1 | S-1A-3 1 3*"));

    // Unticking a unit in state 3 puts it back to "Bueno": it can never be written off without coming back.
    ASSERT_TRUE(m->setData(m->index(4, ModeloDevolucion::ColDevolver), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(filas(*p).section(QStringLiteral(" | "), 4), QStringLiteral("S-1A-3 1 1"));
    // State 3 is set again, so the save writes A-3 off.
    p->ponEstado(4, 3);

    sinRecibo();
    ASSERT_TRUE(p->acepta(false));
    EXPECT_EQ(bajas(), "1:1") << "one exit of concept 7 with one line of one unit";
    EXPECT_EQ(stock().unidades(), "A-1=Ana A-2=store A-3=gone");
    // For T-1, the store's 2.5 plus the returned unit gives 3.5, and custody drops from 2.5 to
    // 1.5. S-1's total drops from 3 to 2 with A-3 gone.
    EXPECT_EQ(stock().existencias(), "T-1 store=3.5 custody=1.5 total=5 | S-1 store=1 custody=1 total=2");
    EXPECT_EQ(documentos(1), "1=2 2=2");
}

TEST_P(frmResgDevTest, RefusalsBeforeSavingSaveNothingAndALibraryRefusalKeepsTheMarksNamingTheUnit)
{
    const std::string antes = stock().huella();
    auto vacio = abre(QString());
    ui().answerMessage(MsgButton::Ok, QStringLiteral("Elija el empleado"));
    EXPECT_FALSE(vacio->acepta(false));
    // Choosing Luis, who holds nothing, shows this message at once. Saving is then refused because
    // there are no units.
    ui().answerMessage(MsgButton::Ok, QStringLiteral("no tiene herramientas"));
    vacio->cboEmpleados->elige(QStringLiteral("Luis"));
    ui().answerMessage(MsgButton::Ok, QStringLiteral("No hay unidades"));
    EXPECT_FALSE(vacio->acepta(false));

    auto p = abre();
    ui().answerMessage(MsgButton::Ok, QStringLiteral("al menos una"));
    EXPECT_FALSE(p->acepta(true));

    // Another workstation returns A-1 meanwhile: the library refuses, the marks stay, the unit is named.
    p->marcaEscaneo(QStringLiteral("A-1"));
    p->marca(0, true);
    {
        // A second screen in the same context returns A-1 and saves before the first screen does.
        auto otra = frmResgDevTest::abre();
        otra->marcaEscaneo(QStringLiteral("A-1"));
        sinRecibo();
        ASSERT_TRUE(otra->acepta(false));
    }
    const std::string despues = stock().huella();
    // The library's refusal names the tool and the unit that the other screen already returned.
    ui().answerMessage(MsgButton::Ok, QStringLiteral("S-1 (número de serie A-1)"));
    EXPECT_FALSE(p->acepta(true));
    EXPECT_EQ(stock().huella(), despues);
    EXPECT_EQ(p->filaActual(), 3);
    // Both marks survive the refusal, and the current row is that of A-1.
    EXPECT_EQ(filas(*p), QStringLiteral("T-1 1 1* | T-1 1 1 | T-1 0.5 1 | S-1A-1 1 1* | S-1A-3 1 1"));
    // This proves the fingerprint sees a save, so the equality above means nothing was written.
    EXPECT_NE(despues, antes);
}

TEST_P(frmResgDevTest, TheReturnReceiptIsRenderedAndTheListsRequestGetsTheNumber)
{
    QTemporaryDir carpeta;
    const QString pdf = carpeta.filePath(QStringLiteral("devolucion.pdf"));
    ReturnCaptureRequest pedido{context(), QDate::currentDate(), {}};
    // Runs inside the opened dialog. It chooses Ana, scans A-1, sets A-1's row 3 to state 4 and
    // accepts.
    ui().answerExecAs<frmResgDev>([](frmResgDev& p) {
        p.cboEmpleados->elige(QStringLiteral("Ana"));
        p.marcaEscaneo(QStringLiteral("A-1"));
        p.ponEstado(3, 4);
        p.cmdAceptar->click();
        return p.result();
    });
    // Yes to printing, with the print sent to a PDF file in the temporary folder.
    ui().answerMessage(MsgButton::Yes, QStringLiteral("imprimir")).answerPrint({PrintTarget::PdfFile, pdf});
    ASSERT_TRUE(context().screens.open(pedido));
    EXPECT_TRUE(pedido.huboCambios);
    EXPECT_EQ(pedido.idActivo, 1);
    EXPECT_GT(QFileInfo(pdf).size(), 0) << "receipt 19 rendered to PDF";
    EXPECT_EQ(bajas(), "") << "a unit that needs repair goes back to the store, not out of it";
}

// Each test runs once for each back end.
TOOLCRIB_INSTANTIATE_BACKENDS(frmResgDevTest);

// Cancel, Escape and the window's close button ask the same question before dropping marked units; with
// nothing marked the screen closes at once.
TEST_P(frmResgDevTest, EveryWayOfClosingAsksBeforeDroppingTheMarks)
{
    const struct
    {
        const char* way;
        std::function<void(frmResgDev&)> close;
    } ways[] = {
        {"cancel button", [](frmResgDev& p) { p.cmdCancelar->click(); }},
        {"escape", [](frmResgDev& p) { QTest::keyClick(&p, Qt::Key_Escape); }},
        {"window close", [](frmResgDev& p) { p.close(); }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        auto p = abre();
        p->show();
        p->marca(0, true);
        // Every way of closing asks before discarding, and No keeps the screen open with its mark.
        ui().answerMessage(MsgButton::No, QStringLiteral("descartar"));
        w.close(*p);
        EXPECT_TRUE(p->isVisible()) << "kept on No";
        EXPECT_EQ(ReglasResguardo::marcadas(p->filas()), 1);
        // Yes discards the mark, and the dialog ends rejected.
        ui().answerMessage(MsgButton::Yes, QStringLiteral("descartar"));
        w.close(*p);
        EXPECT_FALSE(p->isVisible());
        EXPECT_EQ(p->result(), QDialog::Rejected);

        auto limpio = abre();
        limpio->show();
        w.close(*limpio);
        EXPECT_FALSE(limpio->isVisible()) << "nothing marked: nothing asked";
    }
    EXPECT_EQ(documentos(2), "") << "nothing saved";
}

} // namespace
