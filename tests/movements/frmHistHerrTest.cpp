// The history screen on both back ends: the lines of an employee and of a tool after an entry, a custody
// and a return, each view with its own row and sorts, and the commands that follow the row.

#include "frmHistHerr.h"
#include "GridDetalle.h"
#include "MovimientosFixture.h"
#include "clsSrvResguardos.h"
#include "frmSeriesIniciales.h"
#include "modCfgAplicacion.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTabBar>

namespace {

class frmHistHerrTest : public MovimientosFixture
{
protected:
    std::unique_ptr<frmHistHerr> abre()
    {
        auto s = std::make_unique<frmHistHerr>(context());
        s->load();
        return s;
    }
    // Lends `cantidad` pieces of `herramienta` to `empleado`; returns the custody number.
    qint64 resguardo(qint64 empleado, qint64 herramienta, int cantidad)
    {
        // The custody master and its single line carry zero amounts; the line is marked as not
        // serial-tracked, so an empty series set from the service is enough to save it.
        clsSrvResguardos resguardos(db());
        RecordSet master = resguardos.ObtenMasterResguardo();
        master.addNew();
        master.setValue(u"ID_USUARIO", qint64(1));
        master.setValue(u"FECHA", QDate::currentDate());
        master.setValue(u"ID_EMPLEADO", empleado);
        master.setValue(u"MONTO", Decimal4());
        master.update();
        RecordSet detalle = resguardos.ObtenDetalleResguardo();
        detalle.addNew();
        detalle.setValue(u"PARTIDA", QStringLiteral("1"));
        detalle.setValue(u"ID_HERRAMIENTA", herramienta);
        detalle.setValue(u"CANTIDAD", Decimal4::fromInt(cantidad));
        detalle.setValue(u"SUBTOTAL", Decimal4());
        detalle.setValue(u"SERIE", false);
        detalle.update();
        return resguardos.GuardaResguardo(master, detalle, resguardos.ObtenSeriesResguardo());
    }
    // `empleado` gives back one piece of the first line he holds.
    qint64 devuelveUna(qint64 empleado)
    {
        clsSrvResguardos resguardos(db());
        RecordSet pendientes = resguardos.ObtenPendientesEmpleado(empleado);
        // Only the first pending line is used; its identifying fields are copied one by one into
        // the return row so that the return points at that exact custody line.
        pendientes.moveFirst();
        RecordSet filas = resguardos.ObtenDetalleDevolucion();
        filas.addNew();
        for (const char* campo : {"DOCUMENTO", "ID_HERRAMIENTA", "CLAVE_HERRAMIENTA", "DESCRIPCION",
                                  "ID_DETALLERESG", "ID_IMAGEN", "ID_SERIE", "UNIDAD"})
            filas.setValue(QString::fromLatin1(campo), pendientes.value(QString::fromLatin1(campo)));
        // One piece is returned, with return state 1 and the line flagged for return; a line
        // without the DEVOLVER flag would not count as part of the return.
        filas.setValue(u"CANTIDAD", Decimal4::fromInt(1));
        filas.setValue(u"ESTADO_DEVOLUCION", qint64(1));
        filas.setValue(u"DEVOLVER", true);
        filas.update();
        RecordSet master = resguardos.ObtenMasterDevolucion();
        master.setValue(u"ID_USUARIO", qint64(1));
        master.setValue(u"FECHA", QDate::currentDate());
        master.setValue(u"ID_EMPLEADO", empleado);
        master.update();
        // The two-argument save is the return path, as opposed to the three-argument save with
        // series used for a custody.
        return resguardos.GuardaResguardo(master, filas);
    }
    // The lines shown, as "number kind quantity status" with the name or the key the mode shows.
    static std::string lineas(frmHistHerr& s)
    {
        // Column 1 and every hidden column are left out; cells are joined by spaces and simplified
        // so an empty cell leaves no double space, and an empty grid gives an empty string.
        QStringList out;
        RecordSetModel& m = s.grDetalle->modelo();
        for (int fila = 0; fila < m.rowCount(); ++fila) {
            QStringList celdas;
            for (int columna = 0; columna < m.columnCount(); ++columna)
                if (columna != 1 && !s.grDetalle->isColumnHidden(columna))
                    celdas << m.data(m.index(fila, columna)).toString();
            out << celdas.join(u' ').simplified();
        }
        return out.join(QStringLiteral(" | ")).toStdString();
    }
    // Moving the current index of the master grid is what makes the screen read the detail lines
    // of that row.
    static void ve(frmHistHerr& s, int fila) { s.grid()->setCurrentIndex(s.model().index(fila, 0)); }
};

TEST_P(frmHistHerrTest, AnEmployeeAndAToolShowTheirCustodyAndReturnLines)
{
    const qint64 t1 = stock().herramienta(QStringLiteral("T-1"));
    const qint64 s1 = stock().herramienta(QStringLiteral("S-1"), true);
    // T-1 gets 5 pieces and S-1 one tracked unit A-1; Ana is then lent 3 T-1 and returns 1, while
    // Luis has no movements.
    stock().entrada(t1, QStringLiteral("5"));
    stock().entrada(s1, QStringLiteral("1"), {QStringLiteral("A-1")});
    const qint64 ana = stock().empleado(QStringLiteral("Ana"));
    stock().empleado(QStringLiteral("Luis"));
    resguardo(ana, t1, 3);
    devuelveUna(ana);

    // The screen opens in the per-employee view with two tabs, and Ana, first by name, is the
    // current row.
    auto s = abre();
    EXPECT_EQ(s->modo(), frmHistHerr::PorEmpleado);
    EXPECT_EQ(s->tabHistoria->count(), 2);
    EXPECT_FALSE(s->filterSwitch()->isVisibleTo(s.get()));
    EXPECT_FALSE(s->button(31)->isVisibleTo(s.get())) << "units are a tool's, shown by tool only";
    ASSERT_EQ(s->model().displayText(0, 0), QStringLiteral("Ana"));
    // A custody line gives the lent quantity, a return line the returned one; the name column is hidden.
    EXPECT_EQ(lineas(*s), "1 Resguardo T-1 Herramienta T-1 3 Devolución parcial | 1 Devolución T-1 "
                          "Herramienta T-1 1 Devolución");
    // The second status panel ends with the count of lines shown, here 2.
    EXPECT_TRUE(s->statusPanel(1)->text().endsWith(QStringLiteral(" 2")));

    // Row 1 is Luis, who has no history.
    ve(*s, 1);
    EXPECT_EQ(lineas(*s), "") << "an employee without history shows no lines";
    EXPECT_FALSE(s->button(7)->isEnabled()) << "no picture";

    // In the tool view S-1 sorts before T-1 and is current; it has no history lines, but being
    // tracked it enables the units command.
    s->muestraModo(frmHistHerr::PorHerramienta);
    EXPECT_TRUE(s->button(31)->isVisibleTo(s.get()));
    ASSERT_EQ(s->model().displayText(0, 0), QStringLiteral("S-1"));
    EXPECT_EQ(lineas(*s), "");
    EXPECT_TRUE(s->button(31)->isEnabled()) << "a serial-numbered tool shows its units";
    // The units screen is expected in process 3, the viewing of a tool's units; rejecting it
    // leaves the history unchanged.
    ui().answerExecAs<frmSeriesIniciales>([&](frmSeriesIniciales& d) {
        EXPECT_EQ(d.g_TipoProceso, 3);
        return int(QDialog::Rejected);
    });
    // The click only queues the command; it runs when runPendingCommand is called, which is when
    // the scripted dialog answers.
    s->gClickBotton(31);
    s->runPendingCommand();
    // Row 1 is T-1: its lines show the employee's name instead of the tool key, and the untracked
    // tool disables the units command again.
    ve(*s, 1);
    EXPECT_EQ(lineas(*s), "1 Resguardo Ana 3 Devolución parcial | 1 Devolución Ana 1 Devolución");
    EXPECT_FALSE(s->button(31)->isEnabled());
    // A second return by Ana adds a third line, which is seen only after the refresh.
    devuelveUna(ana);
    s->gRefreshData();
    EXPECT_EQ(s->historia().recordCount(), 3) << "a refresh reads the lines again";

    // Each view keeps its row: back to the employees, Luis is still the one shown.
    s->muestraModo(frmHistHerr::PorEmpleado);
    EXPECT_EQ(s->model().displayText(s->grid()->currentIndex().row(), 0), QStringLiteral("Luis"));
}

TEST_P(frmHistHerrTest, EachGridOfEachViewKeepsItsOwnSort)
{
    const qint64 t1 = stock().herramienta(QStringLiteral("T-1"));
    stock().entrada(t1, QStringLiteral("5"));
    const qint64 ana = stock().empleado(QStringLiteral("Ana"));
    stock().empleado(QStringLiteral("Bea"));
    // Ana is lent 2 pieces and returns 1, so there are two lines; Bea has none.
    resguardo(ana, t1, 2);
    devuelveUna(ana);

    auto s = abre();
    // Sorting names descending puts Bea in row 0, so row 1 is Ana.
    s->ordenar(0, ListScreen::Descendente);
    EXPECT_EQ(s->model().displayText(0, 0), QStringLiteral("Bea"));
    ve(*s, 1);
    // Sorting the lines ascending on column 7 brings the return line before the custody line.
    s->ordenaLineas(7, ListScreen::Ascendente);
    EXPECT_EQ(lineas(*s), "1 Devolución T-1 Herramienta T-1 1 Devolución | 1 Resguardo T-1 Herramienta T-1 2 "
                          "Devolución parcial");
    // Unloading writes the sorts of both grids to the settings of screen 13.
    s->unload();

    // Absent keys read as "?", so an untouched setting is told apart from a stored one.
    const auto ajuste = [&](const QString& clave) {
        return f->settings->read(13, clave, QStringLiteral("?"), modCfgAplicacion::ScreenForm).toStdString();
    };
    // The master grid stored column 0 with sort type 1 (descending) and the line grid column 7
    // with type 0 (ascending), giving "01" and "70".
    EXPECT_EQ(ajuste(QStringLiteral("Orden1")) + ajuste(QStringLiteral("TipoOrden1")), "01");
    EXPECT_EQ(ajuste(QStringLiteral("Orden2")) + ajuste(QStringLiteral("TipoOrden2")), "70");
    EXPECT_EQ(ajuste(QStringLiteral("Orden3")) + ajuste(QStringLiteral("Orden4")), "??")
        << "the tool view's sorts are untouched";

    // A new screen reads those settings back, so Bea is first again and Ana's lines come in the
    // same order.
    auto otra = abre();
    EXPECT_EQ(otra->model().displayText(0, 0), QStringLiteral("Bea"));
    ve(*otra, 1);
    EXPECT_EQ(lineas(*otra), "1 Devolución T-1 Herramienta T-1 1 Devolución | 1 Resguardo T-1 Herramienta "
                             "T-1 2 Devolución parcial");
}

TOOLCRIB_INSTANTIATE_BACKENDS(frmHistHerrTest);

} // namespace
