// The returns screen's case (screen_devoluciones_rows): choosing the employee who holds the most units
// fills the returns grid, one row per unit, against the same units read by one statement into a bare
// view. The screen is a dialog, not a list, so it has a step of its own instead of a ScreenCase.
#include "ScreenBench.h"

#include "CajaEmpleados.h"
#include "Database.h"
#include "PlainTableModel.h"
#include "ScreenContext.h"
#include "frmResgDev.h"

#include <QTableView>
#include <algorithm>
#include <cstdio>

namespace {

// The employee still with the company (the screen offers no one else) who holds the most units.
constexpr const char* Busiest =
    "SELECT m.ID_EMPLEADO FROM ResguardosMaster m JOIN ResguardosDetalle d ON d.DOCUMENTO = m.DOCUMENTO"
    " JOIN CatHerrEmpleados e ON e.ID_EMPLEADO = m.ID_EMPLEADO AND e.INACTIVO = 0"
    " WHERE m.TIPO = 1 AND m.CANCELADO = 0 AND d.CANTIDAD_DEVUELTA < d.CANTIDAD_RESGUARDO"
    " GROUP BY m.ID_EMPLEADO ORDER BY SUM(d.CANTIDAD_RESGUARDO - d.CANTIDAD_DEVUELTA) DESC, m.ID_EMPLEADO"
    " LIMIT 1";

// What the grid shows of the employee's held lines and units (document, key, description, balance in
// ten-thousandths, unit, serial number); the reference splits each untracked line into its units.
constexpr const char* Held =
    "SELECT m.FOLIO, t.CLAVE_HERRAMIENTA, t.DESCRIPCION, d.CANTIDAD_RESGUARDO - d.CANTIDAD_DEVUELTA,"
    " un.DESCRIPCION, NULL FROM ResguardosMaster m JOIN ResguardosDetalle d ON d.DOCUMENTO = m.DOCUMENTO"
    " JOIN CatHerramientas t ON t.ID_HERRAMIENTA = d.ID_HERRAMIENTA"
    " LEFT JOIN CatUnidades un ON un.ID_UNIDADES = t.ID_UNIDAD"
    " WHERE m.ID_EMPLEADO = %1 AND m.TIPO = 1 AND m.CANCELADO = 0"
    " AND d.CANTIDAD_DEVUELTA < d.CANTIDAD_RESGUARDO"
    " AND NOT EXISTS (SELECT 1 FROM ResguardosSeries s WHERE s.ID_DETALLERESG = d.ID_DETALLERESG)"
    " UNION ALL SELECT m.FOLIO, t.CLAVE_HERRAMIENTA, t.DESCRIPCION, 10000, un.DESCRIPCION, u.SERIE_DESC"
    " FROM ResguardosMaster m JOIN ResguardosDetalle d ON d.DOCUMENTO = m.DOCUMENTO"
    " JOIN CatHerramientas t ON t.ID_HERRAMIENTA = d.ID_HERRAMIENTA"
    " LEFT JOIN CatUnidades un ON un.ID_UNIDADES = t.ID_UNIDAD"
    " JOIN ResguardosSeries s ON s.ID_DETALLERESG = d.ID_DETALLERESG"
    " JOIN SeriesHerramienta u ON u.ID_SERIE = s.ID_SERIE"
    " WHERE m.ID_EMPLEADO = %1 AND m.TIPO = 1 AND m.CANCELADO = 0"
    " AND d.CANTIDAD_DEVUELTA < d.CANTIDAD_RESGUARDO"
    " AND NOT EXISTS (SELECT 1 FROM DevolucionesDetalle v WHERE v.ID_DETALLERESG = s.ID_DETALLERESG"
    " AND v.ID_SERIE = s.ID_SERIE AND v.CANCELADO = 0) ORDER BY 1";

// One row per unit: an untracked line of balance b (ten-thousandths) gives ceil(b / 10000) rows.
std::vector<PlainTableModel::Row> units(const std::vector<PlainTableModel::Row>& lines)
{
    std::vector<PlainTableModel::Row> rows;
    rows.reserve(lines.size());
    for (const PlainTableModel::Row& line : lines) {
        qint64 left = line[3].toLongLong();
        do {
            PlainTableModel::Row row = line;
            row[3] = std::min<qint64>(left, 10000);
            rows.push_back(std::move(row));
            left -= 10000;
        } while (left > 0);
    }
    return rows;
}

} // namespace

void runReturnsCase(const ScreenContext& context, Database& db, sqlite3* reference, int repeats)
{
    const qint64 employee = db.scalar(QString::fromLatin1(Busiest), {}, ColumnType::Integer).toInt64();
    const QString name =
        db.scalar(QStringLiteral("SELECT NOMBRE FROM CatHerrEmpleados WHERE ID_EMPLEADO = ?"), {employee},
                  ColumnType::Text)
            .toString();
    const QByteArray held = QString::fromLatin1(Held).arg(employee).toUtf8();

    frmResgDev screen(context);
    screen.inicia();
    screen.resize(BenchWidth, BenchHeight);
    screen.show();
    benchPaint(screen);
    PlainTableModel model;
    QTableView view;
    view.setModel(&model);
    view.resize(BenchWidth, BenchHeight);
    view.show();
    benchPaint(view);

    const BenchStep step{"rows",
                         [&](int) {
                             screen.cboEmpleados->elige(QString());
                             benchPaint(screen);
                         },
                         [&](int) {
                             screen.cboEmpleados->elige(name);
                             benchPaint(screen);
                         },
                         [&](int) {
                             model.setRows({});
                             benchPaint(view);
                         },
                         [&](int) {
                             model.setRows(units(PlainTableModel::read(reference, held.constData())));
                             benchPaint(view);
                         }};
    screen.cboEmpleados->elige(name);
    if (screen.filas().recordCount() == 0) {
        std::fprintf(stderr, "screen_devoluciones: the returns screen shows nothing for employee %lld\n",
                     static_cast<long long>(employee));
        return;
    }
    runBenchStep(QStringLiteral("devoluciones"), step, repeats);
    std::printf("screen_devoluciones: %d units held by employee %lld\n", screen.filas().recordCount(),
                static_cast<long long>(employee));
    std::fflush(stdout);
}
