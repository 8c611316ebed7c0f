// The tool list on a real crib: what it shows, its sort, the commands that depend on the row, delete
// refused by a linked database and by the service, and the row chosen after an edit.
#include "frmCatHerramienta.h"
#include "CatalogsFixture.h"
#include "clsSrvLigas.h"
#include "frmMovHerramienta.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// The list with the editor answered by the test.
class ListaPrueba : public frmCatHerramienta
{
public:
    using frmCatHerramienta::frmCatHerramienta;
    // When this is empty, each editor opening returns a default ResultadoEditor, which the list
    // treats as a cancelled edit.
    std::function<ResultadoEditor(int, qint64)> editor;
    // Each editor opening is logged as its mode and the id it was given.
    QList<std::pair<int, qint64>> aperturas;

protected:
    // Stands in for the real editor, so the tests can choose what an add or modify returns.
    ResultadoEditor abreEditor(int modo, qint64 id) override
    {
        aperturas.append({modo, id});
        return editor ? editor(modo, id) : ResultadoEditor{};
    }
};

class frmCatHerramientaTest : public CatalogsFixture
{
protected:
    std::unique_ptr<ListaPrueba> abre()
    {
        auto s = std::make_unique<ListaPrueba>(context());
        s->load();
        return s;
    }
    // Same walk as the employee helper, matching the tool key. On no match, FAIL() returns from
    // this helper only.
    void alRenglon(ListScreen& s, const QString& clave)
    {
        RecordSet& rs = s.recordSet();
        for (int i = 0; i < rs.recordCount(); ++i) {
            rs.setAbsolutePosition(i);
            if (rs.value(u"CLAVE_HERRAMIENTA").toString() == clave) {
                s.grid()->setCurrentIndex(s.model().index(i, 0));
                return;
            }
        }
        FAIL() << "no row " << clave.toStdString();
    }
    QString claveActual(ListScreen& s)
    {
        // An empty string stands for no current row.
        return s.recordSet().isEof() ? QString() : s.recordSet().value(u"CLAVE_HERRAMIENTA").toString();
    }
};

TEST_P(frmCatHerramientaTest, ShowsTheToolsWithTitleCountAndSortTieBreaks)
{
    herramienta(QStringLiteral("M-2"), QStringLiteral("Martillo"));
    herramienta(QStringLiteral("M-1"), QStringLiteral("Martillo"));
    herramienta(QStringLiteral("A-9"), QStringLiteral("Arco"));
    auto s = abre();
    EXPECT_EQ(s->titlePanel()->text(), QStringLiteral("Catálogos - Herramientas"));
    EXPECT_EQ(s->statusPanel(1)->text(), QStringLiteral("Herramientas: 3"));
    EXPECT_EQ(f.state.currentModule, 1);

    s->ordenar(1, ListScreen::Descendente);
    // Column 1 sorts by description and breaks ties by key in the same direction, so the two
    // Martillo rows come out M-2 before M-1.
    EXPECT_EQ(claves(s->recordSet()), (QStringList{"M-2", "M-1", "A-9"}));
    s->ordenar(2, ListScreen::Ascendente); // one unit: description, then key
    EXPECT_EQ(s->recordSet().sort(), QStringLiteral("UNIDAD ASC, DESCRIPCION ASC, CLAVE_HERRAMIENTA ASC"));
    EXPECT_EQ(claves(s->recordSet()), (QStringList{"A-9", "M-1", "M-2"}));
    s->unload();

    // After unload, a new screen opens with sort column 2 and the same order.
    auto again = abre();
    EXPECT_EQ(again->sortColumn(), 2) << "the sort is kept for the next opening";
    EXPECT_EQ(claves(again->recordSet()), (QStringList{"A-9", "M-1", "M-2"}));
}

TEST_P(frmCatHerramientaTest, ImageAndSerialCommandsFollowTheCurrentRow)
{
    herramienta(QStringLiteral("A"), QStringLiteral("Con imagen"), false, 12);
    herramienta(QStringLiteral("B"), QStringLiteral("Con series"), true);
    herramienta(QStringLiteral("C"), QStringLiteral("Sencilla"));
    auto s = abre();
    struct Case
    {
        QString clave;
        bool imagen, series;
    };
    const Case cases[] = {{"A", true, false}, {"B", false, true}, {"C", false, false}};
    for (const Case& c : cases) {
        alRenglon(*s, c.clave);
        // A picture id enables the image viewer, and the serial flag enables the serials command.
        EXPECT_EQ(s->button(frmCatHerramienta::CmdVerImagen)->isEnabled(), c.imagen) << c.clave.toStdString();
        EXPECT_EQ(s->button(frmCatHerramienta::CmdSeries)->isEnabled(), c.series) << c.clave.toStdString();
    }

    alRenglon(*s, QStringLiteral("A"));
    s->runPendingCommand();
    s->gClickBotton(frmCatHerramienta::CmdVerImagen);
    s->runPendingCommand();
    alRenglon(*s, QStringLiteral("B"));
    s->gClickBotton(frmCatHerramienta::CmdSeries);
    s->runPendingCommand();
    // Both commands went through the recording dialogs: first the image screen with id 12, then
    // the serials screen.
    ASSERT_EQ(dialogs.llamadas.size(), 2);
    EXPECT_EQ(dialogs.llamadas[0], (RecordingDialogs::Llamada{QStringLiteral("imagen"), 12, 0}));
    EXPECT_EQ(dialogs.llamadas[1].pantalla, QStringLiteral("series"));
    EXPECT_EQ(dialogs.llamadas[1].proceso, 3);
}

TEST_P(frmCatHerramientaTest, DeleteAsksFirstAndIsRefusedByLinksAndByTheService)
{
    const qint64 ligada = herramienta(QStringLiteral("L-1"), QStringLiteral("Ligada"));
    herramienta(QStringLiteral("R-1"), QStringLiteral("Renombrada"));
    herramienta(QStringLiteral("S-1"), QStringLiteral("Suelta"));
    clsSrvLigas ligas(db());
    ConnectionInfo otra;
    otra.dataSource = QStringLiteral("/datos/norte.db");
    // A link named Norte is registered with its own data source, and the tool L-1 is marked as in
    // use there.
    ligas.AgregaLiga(otra, QStringLiteral("Norte"), QStringLiteral("{NORTE}"));
    ligas.marcaHerramientaEnUso(QStringLiteral("{NORTE}"), ligada);
    auto s = abre();

    // The question names the highlighted tool with No as the default; "No" deletes nothing and asks
    // nothing more.
    alRenglon(*s, QStringLiteral("S-1"));
    f.ui.answerMessage(MsgButton::No, QStringLiteral("¿Eliminar la herramienta S-1 — Suelta?"));
    s->gClickBotton(frmCatHerramienta::CmdEliminar);
    s->runPendingCommand();
    EXPECT_EQ(s->recordSet().recordCount(), 3);
    ASSERT_FALSE(f.ui.messageStyles().isEmpty());
    // The question's style includes DefaultButton2, so No is the default answer.
    EXPECT_EQ(f.ui.messageStyles().last() & MsgStyle::DefaultButton2, MsgStyle::DefaultButton2);

    // Used by a linked database: the links are listed and the tool stays.
    alRenglon(*s, QStringLiteral("L-1"));
    f.ui.answerMessage(MsgButton::Yes).expectDetailBox(QStringLiteral("bases de datos ligadas"));
    s->gClickBotton(frmCatHerramienta::CmdEliminar);
    s->runPendingCommand();
    ASSERT_FALSE(f.ui.shown().isEmpty());
    // The detail box lists the data source of each database that uses the tool.
    EXPECT_EQ(f.ui.shown().last().details, QStringList{QStringLiteral("/datos/norte.db")});
    EXPECT_EQ(s->recordSet().recordCount(), 3);

    // Renamed at another workstation after it was listed: the service refuses, 724.
    alRenglon(*s, QStringLiteral("R-1"));
    // The key changes in the database after the list was read, so the record set still holds R-1
    // when the delete runs.
    db().execute(QStringLiteral(
                     "UPDATE CatHerramientas SET CLAVE_HERRAMIENTA = 'R-2' WHERE CLAVE_HERRAMIENTA = 'R-1'"),
                 {});
    f.ui.answerMessage(MsgButton::Yes)
        .answerMessage(MsgButton::Ok, QStringLiteral("No se puede eliminar la herramienta"));
    s->gClickBotton(frmCatHerramienta::CmdEliminar);
    s->runPendingCommand();
    EXPECT_EQ(s->recordSet().recordCount(), 3);

    // A free tool goes, and the first row is current.
    alRenglon(*s, QStringLiteral("S-1"));
    f.ui.answerMessage(MsgButton::Yes);
    s->gClickBotton(frmCatHerramienta::CmdEliminar);
    s->runPendingCommand();
    // The list is read again after the delete, so the renamed R-2 appears in place of R-1.
    EXPECT_EQ(claves(s->recordSet()), (QStringList{"L-1", "R-2"}));
    EXPECT_EQ(claveActual(*s), QStringLiteral("L-1"));
}

TEST_P(frmCatHerramientaTest, AfterAnEditTheSavedToolIsCurrent)
{
    herramienta(QStringLiteral("A"), QStringLiteral("Arco"));
    herramienta(QStringLiteral("B"), QStringLiteral("Broca"));
    auto s = abre();
    alRenglon(*s, QStringLiteral("B"));
    const qint64 idB = s->currentRowId();

    // A cancelled editor changes nothing; a saved add selects the new tool.
    s->gClickBotton(frmCatHerramienta::CmdModificar);
    s->runPendingCommand();
    // This callback inserts C itself and reports a saved add with C's id, which the list then
    // selects.
    s->editor = [this](int, qint64) {
        return frmCatHerramienta::ResultadoEditor{true,
                                                  herramienta(QStringLiteral("C"), QStringLiteral("Cincel"))};
    };
    s->gClickBotton(frmCatHerramienta::CmdAgregar);
    s->runPendingCommand();
    // Modify opened with mode 1 and B's id, and add opened with mode 0 and -1.
    EXPECT_EQ(s->aperturas, (QList<std::pair<int, qint64>>{{1, idB}, {0, -1}}));
    EXPECT_EQ(s->recordSet().recordCount(), 3);
    EXPECT_EQ(claveActual(*s), QStringLiteral("C"));
}

} // namespace

namespace {

// A separate suite name for the editor tests; it adds nothing to the shared fixture.
class frmMovHerramientaTest : public CatalogsFixture
{
};

// Paging with Next in the read-only editor moves the list's rows; when it closes, the grid shows the tool
// the user paged to, and Modify and Delete act on that highlighted tool, not on another.
TEST_P(frmMovHerramientaTest, AfterPagingInQueryModeTheGridAndTheCommandsAgreeOnTheTool)
{
    herramienta(QStringLiteral("A"), QStringLiteral("Arco"));
    herramienta(QStringLiteral("B"), QStringLiteral("Broca"));
    herramienta(QStringLiteral("C"), QStringLiteral("Cincel"));
    frmCatHerramienta lista(context());
    lista.load();
    f.ui.answerExecAs<frmMovHerramienta>([](frmMovHerramienta& d) {
        // The list opens on A, so two steps with Next reach C.
        d.cmdSiguiente->click();
        d.cmdSiguiente->click();
        d.cmdAceptar->click();
        return d.result();
    });
    lista.gClickBotton(frmCatHerramienta::CmdConsultar);
    lista.runPendingCommand();
    ASSERT_EQ(lista.recordSet().value(u"CLAVE_HERRAMIENTA").toString(), QStringLiteral("C"));
    EXPECT_EQ(lista.grid()->currentIndex().row(), lista.recordSet().absolutePosition())
        << "the highlighted row is the current tool";

    // The delete, answered Yes, acts on C, the tool the user paged to.
    f.ui.answerMessage(MsgButton::Yes);
    lista.gClickBotton(frmCatHerramienta::CmdEliminar);
    lista.runPendingCommand();
    f.ui.verify();
    EXPECT_EQ(claves(lista.recordSet()), (QStringList{"A", "B"}));
}

TEST_P(frmMovHerramientaTest, AddThroughTheListShowsMissingDataThenSavesAndSelectsTheTool)
{
    herramienta(QStringLiteral("A"), QStringLiteral("Arco"));
    herramienta(QStringLiteral("Z"), QStringLiteral("Zapapico"));
    frmCatHerramienta lista(context());
    lista.load();
    f.ui.answerExecAs<frmMovHerramienta>([](frmMovHerramienta& d) {
            d.txtClave->setText(QStringLiteral("M-1"));
            d.cmdAceptar->click(); // no description: 508, the dialog stays
            d.txtDescripcion->setText(QStringLiteral("Martillo"));
            d.cboUnidad->setCurrentIndex(d.cboUnidad->findText(QStringLiteral("Pieza")));
            d.cmdAceptar->click();
            return d.result();
        })
        .answerMessage(MsgButton::Ok, QStringLiteral("Faltan datos"));
    lista.gClickBotton(frmCatHerramienta::CmdAgregar);
    lista.runPendingCommand();
    // The new tool joins the two existing ones and becomes the current row.
    EXPECT_EQ(lista.recordSet().recordCount(), 3);
    EXPECT_EQ(lista.recordSet().value(u"CLAVE_HERRAMIENTA").toString(), QStringLiteral("M-1"));
}

// A classification typed that is not in the list is refused at save like the unit, not saved blank; the
// warning leaves the focus on the list, where the add key it names registers a new classification.
TEST_P(frmMovHerramientaTest, AnUnknownClassificationIsRefusedWithTheFocusOnIt)
{
    frmCatHerramienta lista(context());
    lista.load();
    f.ui.answerExecAs<frmMovHerramienta>([](frmMovHerramienta& d) {
            d.txtClave->setText(QStringLiteral("M-1"));
            d.txtDescripcion->setText(QStringLiteral("Martillo"));
            d.cboUnidad->setCurrentIndex(d.cboUnidad->findText(QStringLiteral("Pieza")));
            d.cboClasificacion->setEditText(QStringLiteral("Inexistente"));
            // Focus is moved away before Aceptar, so the check below shows that the warning put it
            // back on the classification.
            d.txtDescripcion->setFocus();
            d.cmdAceptar->click();
            QWidget* focus = d.focusWidget();
            // An editable combo box can hold focus in its own line edit, so either widget counts.
            EXPECT_TRUE(focus == d.cboClasificacion || focus == d.cboClasificacion->lineEdit());
            return d.result();
        })
        .answerMessage(MsgButton::Ok, QStringLiteral("La clasificación escrita no existe"));
    lista.gClickBotton(frmCatHerramienta::CmdAgregar);
    lista.runPendingCommand();
    f.ui.verify();
    // The refused save left the empty crib without rows.
    EXPECT_EQ(lista.recordSet().recordCount(), 0) << "nothing saved";
}

TEST_P(frmMovHerramientaTest, QueryPagesThroughTheListAndBeepsAtTheEnds)
{
    herramienta(QStringLiteral("A"), QStringLiteral("Arco"));
    herramienta(QStringLiteral("B"), QStringLiteral("Broca"));
    frmCatHerramienta lista(context());
    lista.load();
    QStringList vistas;
    f.ui.answerExecAs<frmMovHerramienta>([&vistas](frmMovHerramienta& d) {
        vistas << d.txtClave->text();
        // Read-only, not disabled: drawn in full contrast, and nothing can be changed.
        EXPECT_TRUE(d.txtClave->isEnabled());
        EXPECT_TRUE(d.txtClave->isReadOnly());
        EXPECT_TRUE(d.cboUnidad->isEnabled());
        // The unit combo stays enabled but ignores the mouse, so it cannot be changed.
        EXPECT_TRUE(d.cboUnidad->testAttribute(Qt::WA_TransparentForMouseEvents));
        // The serial checkbox takes no focus, so the keyboard cannot toggle it either.
        EXPECT_EQ(d.chkPedirNumeroDeSerie->focusPolicy(), Qt::NoFocus);
        d.cmdAnterior->click();
        d.cmdSiguiente->click();
        vistas << d.txtClave->text();
        d.cmdSiguiente->click();
        vistas << d.txtClave->text();
        d.cmdAceptar->click();
        return d.result();
    });
    lista.gClickBotton(frmCatHerramienta::CmdConsultar);
    lista.runPendingCommand();
    // Previous on A beeps and stays, Next moves to B, and Next on B beeps and stays, giving A, B,
    // B and two beeps.
    EXPECT_EQ(vistas, (QStringList{"A", "B", "B"}));
    EXPECT_EQ(f.ui.beeps(), 2) << "before the first and past the last";
}

// Both suites run once for each backend the macro instantiates.
TOOLCRIB_INSTANTIATE_BACKENDS(frmCatHerramientaTest);
TOOLCRIB_INSTANTIATE_BACKENDS(frmMovHerramientaTest);

} // namespace
