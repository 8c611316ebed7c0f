/*
 * Provides the shared setup for custody screen tests: a GUI application, a migrated database, a
 * screen fixture with fixed user and today, and a stock helper. Each dialog a custody screen may
 * open is answered by a scripted handler, steered by fields in `dialogos` and recording what it
 * was asked in the same place. Small helpers add packages and employee e-mails, and render custody
 * documents and write-off movements as strings. TearDown releases the stock helper and checks
 * every queued UI answer was used before the backend is closed.
 */
#include "CustodiaFixture.h"

#include "CustodyScreens.h"
#include "EmployeeEditorRequest.h"
#include "GuiTestApp.h"
#include "ImageViewerRequest.h"
#include "PackageChooserRequest.h"
#include "SeriesRequest.h"
#include "ToolChooserRequest.h"
#include "ToolEditorRequest.h"
#include "clsSrvCatalogos.h"
#include "clsSrvMovimientos.h"
#include "clsSrvResguardos.h"

void CustodiaFixture::SetUp()
{
    BackendTest::SetUp();
    if (IsSkipped()) return;
    // The application must exist before any widget or dialog handler is built, and the schema
    // before the stock helper uses the database.
    guiTestApp();
    migrate();
    f = std::make_unique<ListScreenFixture>();
    f->state.today = QDate::currentDate();
    f->state.userId = -1;
    m_stock = std::make_unique<StockFixture>(db());
    registerCustodyScreens(f->screens);
    f->screens.addDialog<SeriesRequest>([this](SeriesRequest& r) {
        // As the serial screen does: the tool's units in the store when the rows are empty, then the choice.
        dialogos.cantidadesSeries.append(int(r.cantidad.raw() / Decimal4::Scale));
        RecordSet& filas = *r.series;
        if (filas.recordCount() == 0) {
            clsSrvMovimientos movimientos(db());
            RecordSet enAlmacen =
                movimientos.ObtenSeriesHerramienta(r.idHerramienta, QStringLiteral("UBICACION = 1"));
            for (enAlmacen.moveFirst(); !enAlmacen.isEof(); enAlmacen.moveNext()) {
                filas.addNew();
                for (QStringView campo : {u"ID_SERIE", u"ID_HERRAMIENTA", u"SERIE_DESC", u"Ubicacion"})
                    filas.setValue(campo, enAlmacen.value(campo));
                filas.setValue(u"PARTIDA", qint64(1));
                filas.setValue(u"SELECCION", false);
                filas.update();
            }
        }
        // The notes list starts with the title, then gives one "series=note" entry per row in row
        // order.
        dialogos.notasSeries = QStringList{r.tituloNotas};
        for (filas.moveFirst(); !filas.isEof(); filas.moveNext())
            dialogos.notasSeries << filas.value(u"SERIE_DESC").toString() + u'=' +
                                        r.notas.value(filas.value(u"ID_SERIE").toInt64());
        // A row is selected only when its description is listed in seriesElegidas; any other row
        // is cleared.
        for (filas.moveFirst(); !filas.isEof(); filas.moveNext()) {
            filas.setValue(u"SELECCION",
                           dialogos.seriesElegidas.contains(filas.value(u"SERIE_DESC").toString()));
            filas.update();
        }
        r.hayCambios = true;
    });
    f->screens.addDialog<PackageChooserRequest>([this](PackageChooserRequest& r) {
        // A package id of 0 or less cancels the choice.
        r.cancelado = dialogos.paquete <= 0;
        r.idPaquete = dialogos.paquete;
    });
    f->screens.addDialog<EmployeeEditorRequest>([this](EmployeeEditorRequest& r) {
        // Every call is counted and its proposed name kept; with no employee name set, the dialog
        // returns without an employee.
        ++dialogos.altasEmpleado;
        dialogos.nombrePropuesto = r.nombrePropuesto;
        if (dialogos.altaEmpleado.isEmpty()) return;
        r.idActivo = stock().empleado(dialogos.altaEmpleado);
        r.uvoCambios = true;
    });
    // These dialogs are answered by doing nothing.
    f->screens.addDialog<ToolChooserRequest>([](ToolChooserRequest&) {});
    f->screens.addDialog<ToolEditorRequest>([](ToolEditorRequest&) {});
    f->screens.addDialog<ImageViewerRequest>([](ImageViewerRequest&) {});
}

// The stock helper goes first, while the database is still open; the UI check runs before the
// fixture holding it is destroyed.
void CustodiaFixture::TearDown()
{
    m_stock.reset();
    if (f) f->ui.verify();
    f.reset();
    BackendTest::TearDown();
}

ScreenContext CustodiaFixture::context()
{
    // Gathers the fixture's state, database, settings, messages, UI, rights, screens and host into
    // the context each screen is built with.
    return ScreenContext{f->state,     db(),       *f->settings, *f->messages, f->ui,
                         *f->permisos, f->screens, f->host,      nullptr};
}

qint64 CustodiaFixture::paquete(const QString& nombre, const QList<std::pair<qint64, QString>>& herramientas)
{
    clsSrvCatalogos catalogos(db());
    RecordSet r({{QStringLiteral("DESCRIPCION"), ColumnType::Text, 255}});
    r.addNew();
    r.setValue(u"DESCRIPCION", nombre);
    r.update();
    // Adds the package as an entry of catalogue 3, then stores each tool with its quantity parsed
    // from text.
    const qint64 id = catalogos.AgregaCatalogo(3, r);
    for (const auto& [herramienta, cantidad] : herramientas)
        catalogos.GuardaHerramientaPaquete(id, herramienta, *Decimal4::parse(cantidad));
    return id;
}

void CustodiaFixture::correo(qint64 empleado, const QString& direccion)
{
    db().execute(QStringLiteral("UPDATE CatHerrEmpleados SET CORREO_ELECTRONICO = ? WHERE ID_EMPLEADO = ?"),
                 {direccion, empleado});
}

// One "document=status" pair for each custody document of the given type, in list order, joined by
// spaces.
std::string CustodiaFixture::documentos(int tipo)
{
    clsSrvResguardos resguardos(db());
    RecordSet lista = resguardos.ObtenListaResguardos(tipo, {});
    QStringList out;
    for (lista.moveFirst(); !lista.isEof(); lista.moveNext())
        out << lista.value(u"DOCUMENTO").toString() + u'=' + lista.value(u"ESTATUS").toString();
    return out.join(u' ').toStdString();
}

std::string CustodiaFixture::bajas()
{
    // One "lines:total quantity" pair for each movement with concept 7, in id order.
    RecordSet filas = db().query(
        QStringLiteral(
            "SELECT COUNT(*), SUM(d.CANTIDAD) FROM MovimientosMaster m JOIN MovimientosDetalle d ON "
            "d.ID_MASTERMOVIMIENTO = m.ID_MASTERMOVIMIENTO WHERE m.ID_CONCEPTO = 7 GROUP BY "
            "m.ID_MASTERMOVIMIENTO ORDER BY m.ID_MASTERMOVIMIENTO"),
        {}, {{QStringLiteral("N"), ColumnType::Integer, 0}, {QStringLiteral("C"), ColumnType::Decimal, 0}});
    QStringList out;
    for (filas.moveFirst(); !filas.isEof(); filas.moveNext())
        out << filas.value(u"N").toString() + u':' + filas.value(u"C").toDecimal().toPlainString();
    return out.join(u' ').toStdString();
}
