// The serial number screen in its processes, on both back ends: typing the numbers of an entry (cut at
// 30 characters with 740), choosing units of an exit from the store (no more than the quantity, 685),
// and viewing the units of a tool, of a saved line and of an employee, each place shown as text.

#include "frmSeriesIniciales.h"
#include "MovimientosCampos.h"
#include "MovimientosFixture.h"
#include "clsSrvMovimientos.h"

#include <QLabel>
#include <QStackedWidget>
#include <QTableView>

namespace {

class frmSeriesInicialesTest : public MovimientosFixture
{
protected:
    // Process, tool, caller's rows and quantity are set before inicia, which reads them to build
    // the grid.
    std::unique_ptr<frmSeriesIniciales> abre(int proceso, qint64 herramienta, RecordSet* series = nullptr,
                                             int cantidad = 0)
    {
        auto s = std::make_unique<frmSeriesIniciales>(context());
        s->g_TipoProceso = proceso;
        s->g_IdHerramientas = herramienta;
        s->g_Series = series;
        s->g_Cantidad = cantidad;
        s->inicia();
        return s;
    }
    // "A-1 Almacén | A-2 Ana" as the grid shows its place and number columns.
    static std::string vista(frmSeriesIniciales& s)
    {
        QStringList out;
        QAbstractItemModel* m = s.grdHerrSerie->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, 3).data().toString() + u' ' + m->index(r, 1).data().toString();
        return out.join(QStringLiteral(" | ")).toStdString();
    }
};

TEST_P(frmSeriesInicialesTest, EntryNumbersAreTypedIntoTheCallersRowsAndCutAtThirty)
{
    RecordSet series(MovimientosCampos::series());
    for (int i = 0; i < 2; ++i) {
        series.addNew();
        series.setValue(u"ID_HERRAMIENTA", 9);
        series.setValue(u"PARTIDA", 1);
        series.update();
    }
    auto s = abre(1, 9, &series);
    // In process 1 the number column is editable and the choice column 2 is hidden.
    EXPECT_TRUE(s->grdHerrSerie->model()->flags(s->grdHerrSerie->model()->index(0, 3)) & Qt::ItemIsEditable);
    EXPECT_TRUE(s->grdHerrSerie->isColumnHidden(2)) << "no choice while typing";
    EXPECT_TRUE(
        s->grdHerrSerie->model()->setData(s->grdHerrSerie->model()->index(0, 3), QStringLiteral("A-1")));
    // A number of 31 characters brings a message containing "30", answered Ok; the 30 characters
    // that fit are stored in row 1.
    ui().answerMessage(MsgButton::Ok, QStringLiteral("30"));
    s->escribeSerie(1, QString(31, u'x'));
    series.setAbsolutePosition(1);
    EXPECT_EQ(series.value(u"SERIE_DESC").toString(), QString(30, u'x'));
    series.setAbsolutePosition(0);
    // Row 0 keeps the number set through the model, and the screen records that something changed.
    EXPECT_EQ(series.value(u"SERIE_DESC").toString(), QStringLiteral("A-1"));
    EXPECT_TRUE(s->g_hayCambios);
}

TEST_P(frmSeriesInicialesTest, AnExitChoosesFromTheUnitsInTheStoreUpToTheQuantity)
{
    const qint64 s1 = stock().herramienta(QStringLiteral("S-1"), true);
    // Three units, A-1 to A-3, all entered into the store, so all three are offered.
    stock().entrada(s1, QStringLiteral("3"),
                    {QStringLiteral("A-1"), QStringLiteral("A-2"), QStringLiteral("A-3")});
    clsSrvMovimientos movimientos(db());
    RecordSet series = movimientos.ObtenSeriesVacias();
    // Process 5 allows choosing at most 2 units, the quantity passed.
    auto s = abre(5, s1, &series, 2);
    EXPECT_EQ(vista(*s), "A-1 Almacén | A-2 Almacén | A-3 Almacén");
    EXPECT_FALSE(s->grdHerrSerie->isColumnHidden(2));
    QAbstractItemModel* m = s->grdHerrSerie->model();
    // The first unit is checked through the model and the third through marca, so two are chosen.
    EXPECT_TRUE(m->setData(m->index(0, 2), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(s->marca(2, true));
    ui().answerMessage(MsgButton::Ok);
    // The refusal brings a message answered Ok, and the count stays at 2.
    EXPECT_FALSE(s->marca(1, true)) << "a third unit is one more than the quantity";
    EXPECT_EQ(s->elegidas(), 2);
    EXPECT_EQ(s->lblCuenta->text(), QStringLiteral("Elegidas: 2 de 2"));
    // Unchecking the first unit lowers the count to 1.
    EXPECT_TRUE(s->marca(0, false));
    EXPECT_EQ(s->elegidas(), 1);

    // Opened again on the same rows, the choice is kept and nothing is copied twice.
    auto otra = abre(5, s1, &series, 2);
    EXPECT_EQ(series.recordCount(), 3);
    EXPECT_EQ(otra->elegidas(), 1);
}

// A caller's notes per unit (the custody editor's last return states) get a column of their own; a unit
// without a note shows none, and a choice without notes has no such column.
TEST_P(frmSeriesInicialesTest, AChoiceShowsTheCallersNotePerUnitInItsOwnColumn)
{
    const qint64 s1 = stock().herramienta(QStringLiteral("S-1"), true);
    stock().entrada(s1, QStringLiteral("2"), {QStringLiteral("A-1"), QStringLiteral("A-2")});
    clsSrvMovimientos movimientos(db());
    RecordSet sinNotas = movimientos.ObtenSeriesVacias();
    // Without notes the notes column 4 stays hidden.
    EXPECT_TRUE(abre(6, s1, &sinNotas, 1)->grdHerrSerie->isColumnHidden(4));

    RecordSet series = movimientos.ObtenSeriesVacias();
    auto s = std::make_unique<frmSeriesIniciales>(context());
    s->g_TipoProceso = 6;
    s->g_IdHerramientas = s1;
    s->g_Series = &series;
    s->g_Cantidad = 1;
    s->g_TituloNotas = QStringLiteral("Último estado");
    // The id of unit A-2 is looked up through the service with a filter, because notes are keyed
    // by unit id.
    RecordSet unidades = movimientos.ObtenSeriesHerramienta(s1, QStringLiteral("SERIE_DESC = 'A-2'"));
    s->g_Notas.insert(unidades.value(u"ID_SERIE").toInt64(), QStringLiteral("Requiere reparación"));
    s->inicia();
    QAbstractItemModel* m = s->grdHerrSerie->model();
    EXPECT_FALSE(s->grdHerrSerie->isColumnHidden(4));
    // The caller's title becomes the header of the notes column.
    EXPECT_EQ(m->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Último estado"));
    QStringList filas;
    for (int r = 0; r < m->rowCount(); ++r)
        filas << m->index(r, 3).data().toString() + u'=' + m->index(r, 4).data().toString();
    // A-1 has no note, so its cell is empty.
    EXPECT_EQ(filas, (QStringList{QStringLiteral("A-1="), QStringLiteral("A-2=Requiere reparación")}));
}

TEST_P(frmSeriesInicialesTest, ViewingShowsWhereEachUnitIsOrTheNoticeWhenThereIsNone)
{
    const qint64 s1 = stock().herramienta(QStringLiteral("S-1"), true);
    // S-2 is tracked but gets no units.
    const qint64 sinUnidades = stock().herramienta(QStringLiteral("S-2"), true);
    stock().entrada(s1, QStringLiteral("2"), {QStringLiteral("A-1"), QStringLiteral("A-2")});
    const qint64 ana = stock().empleado(QStringLiteral("Ana"));
    // A-2 is placed with Ana directly in the table, so the view has one unit in the store and one
    // in custody.
    db().execute(QStringLiteral(
                     "UPDATE SeriesHerramienta SET UBICACION = 2, ID_EMPLEADO = ? WHERE SERIE_DESC = 'A-2'"),
                 {ana});

    auto todas = abre(3, s1);
    // Process 3 shows every unit of the tool with its place as text, the employee's name for the
    // one in custody, and nothing can be edited.
    EXPECT_EQ(vista(*todas), "A-1 Almacén | A-2 Ana");
    EXPECT_FALSE(todas->grdHerrSerie->model()->flags(todas->grdHerrSerie->model()->index(0, 3)) &
                 Qt::ItemIsEditable);

    auto delEmpleado = std::make_unique<frmSeriesIniciales>(context());
    // Process 7 with an employee shows only the units that employee holds.
    delEmpleado->g_TipoProceso = 7;
    delEmpleado->g_IdHerramientas = s1;
    delEmpleado->g_IdEmpleado = ana;
    delEmpleado->inicia();
    EXPECT_EQ(vista(*delEmpleado), "A-2 Ana");

    // A tool without units shows the notice instead of the grid, and the screen's rows are empty.
    auto vacia = abre(3, sinUnidades);
    EXPECT_TRUE(vacia->lblAviso->isVisibleTo(vacia.get())) << "the notice instead of the grid";
    EXPECT_FALSE(vacia->grdHerrSerie->isVisibleTo(vacia.get()));
    EXPECT_EQ(vacia->filas()->recordCount(), 0);
}

TOOLCRIB_INSTANTIATE_BACKENDS(frmSeriesInicialesTest);

} // namespace
