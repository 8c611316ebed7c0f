// The tool list's filter and search commands on a real crib: the filter builder's condition read by the
// tools service, kept per database across a close and reopen; the search dialog moving the list.
#include "CatalogsFixture.h"
#include "ValuePrint.h"
#include "clsFiltro.h"
#include "frmBuscar.h"
#include "frmCatHerramienta.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

class frmCatHerramientaBuscarTest : public CatalogsFixture
{
protected:
    std::unique_ptr<frmCatHerramienta> abre()
    {
        auto s = std::make_unique<frmCatHerramienta>(context());
        s->load();
        return s;
    }
    // Picks the entry by its item data, not its shown text. If the value is absent, ASSERT_GE ends
    // the helper and the combo is left as it was.
    static void elige(QComboBox* combo, const QVariant& data)
    {
        const int i = combo->findData(data);
        ASSERT_GE(i, 0) << data.toString().toStdString();
        combo->setCurrentIndex(i);
    }
};

TEST_P(frmCatHerramientaBuscarTest, FilterBuiltInTheDialogIsReadByTheServiceAndKeptPerDatabase)
{
    herramienta(QStringLiteral("M-1"), QStringLiteral("Martillo"));
    // The apostrophe in the description exercises quoting: the built condition doubles it.
    herramienta(QStringLiteral("O-1"), QStringLiteral("Llave O'Brien"), true);
    herramienta(QStringLiteral("P-1"), QStringLiteral("Pinzas"));
    herramienta(QStringLiteral("S-1"), QStringLiteral("Segueta"), true);
    {
        auto s = abre();
        f.ui.answerExecAs<clsFiltro>([](clsFiltro& d) {
            // The filter offers six fields, one more than the search dialog's four.
            EXPECT_EQ(d.fila(0).cboCampo->count(), 6)
                << "key, description, unit, classification, location, serial";
            elige(d.fila(0).cboCampo, QStringLiteral("DESCRIPCION"));
            elige(d.fila(0).cboOperador, int(clsFiltro::Operador::Contiene));
            d.fila(0).txtTexto->setText(QStringLiteral("o'brien"));
            d.cmdAgregar->click();
            d.fila(1).cboUnion->setCurrentIndex(1); // O
            elige(d.fila(1).cboCampo, QStringLiteral("SERIE"));
            elige(d.fila(1).cboLogico, QStringLiteral("0"));
            d.cmdAgregar->click();
            elige(d.fila(2).cboCampo, QStringLiteral("UNIDAD"));
            d.fila(2).txtTexto->setText(QStringLiteral("pieza"));
            d.cmdAceptar->click();
            return d.result();
        });
        s->gClickBotton(frmCatHerramienta::CmdFiltrar);
        s->runPendingCommand();
        EXPECT_EQ(s->filterCondition(),
                  QStringLiteral("(DESCRIPCION LIKE '%o''brien%' OR SERIE = FALSE) AND UNIDAD = 'pieza'"));
        EXPECT_TRUE(s->filterOn());
        EXPECT_EQ(claves(s->recordSet()), (QStringList{"M-1", "O-1", "P-1"}));
        s->unload();
    }
    // A different link key stands for another database. Its screen starts unfiltered and shows all
    // four tools.
    f.settings->setLinkKey(QStringLiteral("{OTRA-BASE}"));
    {
        auto s = abre();
        EXPECT_FALSE(s->filterOn()) << "another database keeps its own filter";
        EXPECT_EQ(s->recordSet().recordCount(), 4);
        // Its filter dialog opens empty.
        f.ui.answerExecAs<clsFiltro>([](clsFiltro& d) {
            EXPECT_EQ(d.filas(), 1);
            EXPECT_EQ(d.fila(0).txtTexto->text(), QString());
            return int(QDialog::Rejected);
        });
        s->gClickBotton(frmCatHerramienta::CmdFiltrar);
        s->runPendingCommand();
        // Cancelling the dialog leaves the screen unfiltered.
        EXPECT_FALSE(s->filterOn()) << "cancelled: nothing changes";
        s->unload();
    }
    // Going back to the first key brings back the filter saved under it when the screen opens.
    f.settings->setLinkKey(QStringLiteral("{BASE-A}"));
    auto s = abre();
    EXPECT_TRUE(s->filterOn());
    EXPECT_EQ(claves(s->recordSet()), (QStringList{"M-1", "O-1", "P-1"}));
    f.ui.answerExecAs<clsFiltro>([](clsFiltro& d) {
        EXPECT_EQ(d.filas(), 3) << "the dialog shows the rows it was left with";
        EXPECT_EQ(d.fila(0).txtTexto->text(), QStringLiteral("o'brien"));
        EXPECT_EQ(d.fila(1).cboUnion->currentIndex(), 1);
        // Removing row 1 drops the OR term, so the two remaining conditions are joined by AND and
        // only O-1 matches.
        d.quitaFila(1);
        d.cmdAceptar->click();
        return d.result();
    });
    s->gClickBotton(frmCatHerramienta::CmdFiltrar);
    s->runPendingCommand();
    EXPECT_EQ(s->filterCondition(), QStringLiteral("DESCRIPCION LIKE '%o''brien%' AND UNIDAD = 'pieza'"));
    EXPECT_EQ(claves(s->recordSet()), QStringList{"O-1"});
}

TEST_P(frmCatHerramientaBuscarTest, SearchMovesTheListAndItsRowCommands)
{
    herramienta(QStringLiteral("A-1"), QStringLiteral("Arco"));
    herramienta(QStringLiteral("B-1"), QStringLiteral("Broca"), true);
    herramienta(QStringLiteral("C-1"), QStringLiteral("Cincel"));
    auto s = abre();
    // The first row is current on opening, and A-1 has no serials, so that command starts
    // disabled.
    ASSERT_EQ(s->grid()->currentIndex().row(), 0);
    EXPECT_FALSE(s->button(frmCatHerramienta::CmdSeries)->isEnabled());

    // Capturing by reference lets the dialog's callback check the grid while the search is still
    // open.
    f.ui.answerExecAs<frmBuscar>([&](frmBuscar& d) {
        EXPECT_EQ(d.cboCampo->count(), 4) << "key, description, unit, classification";
        elige(d.cboCampo, QStringLiteral("DESCRIPCION"));
        d.txtTexto->setText(QStringLiteral("BRO"));
        d.cmdSiguiente->click();
        EXPECT_EQ(s->grid()->currentIndex().row(), 1) << "the grid follows while the dialog is open";
        d.cmdCerrar->click();
        return d.result();
    });
    s->gClickBotton(frmCatHerramienta::CmdBuscar);
    s->runPendingCommand();
    EXPECT_EQ(s->recordSet().value(u"CLAVE_HERRAMIENTA").toString(), QStringLiteral("B-1"));
    // The row found is remembered as the last row, so a refresh returns to it.
    EXPECT_EQ(s->lastRowId(), s->currentRowId()) << "a refresh comes back to the row found";
    EXPECT_TRUE(s->button(frmCatHerramienta::CmdSeries)->isEnabled()) << "row commands follow the row found";
}

TOOLCRIB_INSTANTIATE_BACKENDS(frmCatHerramientaBuscarTest);

} // namespace
