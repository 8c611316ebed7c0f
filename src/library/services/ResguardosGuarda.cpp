/*
 * Saves custody and return documents, each in one transaction committed at its end, and returns
 * the folio drawn rather than the inner DOCUMENTO key. resguardo validates the header and lines,
 * locks the tools and checks the chosen serial units. It then inserts the master, lines and units,
 * lends stock and units to the employee, and only then draws the folio. devolucion validates the
 * rows marked DEVOLVER and locks the custody documents they come back against. It checks each row
 * against what its line still holds and inserts the return as grouped lines. It then puts stock
 * and units back, recomputes statuses, draws the folio and saves any write-off through
 * ResguardosBaja.
 */
#include "ResguardosGuarda.h"

#include "BloqueoFilas.h"
#include "FechasDocumento.h"
#include "FilasRecibidas.h"
#include "LimitesCifras.h"
#include "ResguardosBaja.h"
#include "ResguardosCampos.h"
#include "SeriesElegidas.h"
#include "ServiceError.h"
#include "StockLedger.h"
#include "clsSrvResguardos.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

using namespace ResguardosCampos;

namespace {

// A quantity is whole when its raw scaled value divides evenly by Decimal4::Scale: 2 passes and
// 2.5 does not.
bool esEntera(Decimal4 cantidad)
{
    return cantidad.raw() % Decimal4::Scale == 0;
}

// usuario stays -1 when the received master names no user.
struct Encabezado
{
    qint64 empleado = 0;
    QDate fecha;
    QDate limite;
    QString referencia;
    QString observacion;
    qint64 usuario = -1;
};

// Only the custody save passes conLimite, so FECHA_LIMITE of a return is never read.
Encabezado leeEncabezado(Database& db, const RecordSet& master, bool conLimite)
{
    const FilasRecibidas fila(master, FilasRecibidas::Alcance::Actual);
    // An empty master or a missing employee gives 2254; an employee not in the catalog gives 2255.
    if (fila.isEmpty()) throw ServiceError(2254);
    Encabezado e;
    e.empleado = fila.value(0, u"ID_EMPLEADO").toInt64();
    if (e.empleado <= 0) throw ServiceError(2254);
    if (db.scalar(QStringLiteral("SELECT count(*) FROM CatHerrEmpleados WHERE ID_EMPLEADO = ?"), {e.empleado},
                  ColumnType::Integer)
            .toInt64() == 0)
        throw ServiceError(2255, {QString::number(e.empleado)});
    e.fecha = fila.value(0, u"FECHA").toDate();
    if (!e.fecha.isValid()) throw ServiceError(2256);
    // After its own validity check, the date also goes through FechasDocumento::revisa.
    FechasDocumento::revisa(db, e.fecha);
    if (conLimite) {
        e.limite = fila.value(0, u"FECHA_LIMITE").toDate();
        // A missing or invalid limit is accepted; a limit before the document date gives 2258 with
        // both dates.
        if (e.limite.isValid() && e.limite < e.fecha)
            throw ServiceError(2258, {FechasDocumento::texto(e.limite), FechasDocumento::texto(e.fecha)});
    }
    e.referencia = fila.value(0, u"REFERENCIA").toString().trimmed();
    // The length is checked after trimming; anything over LargoReferencia (100) gives 2271.
    if (e.referencia.size() > LargoReferencia) throw ServiceError(2271, {QString::number(LargoReferencia)});
    e.observacion = fila.value(0, u"OBSERVACION").toString();
    const Value usuario = fila.value(0, u"ID_USUARIO");
    if (!usuario.isNull()) e.usuario = usuario.toInt64();
    return e;
}

// MONTO starts at 0, and an empty observation is stored as NULL. The status is Vigente for custody
// and EstatusDevolucion for returns. FOLIO is left for the caller to write last.
qint64 insertaMaster(Database& db, int tipo, const Encabezado& e)
{
    return db.insert(
        QStringLiteral("INSERT INTO ResguardosMaster (TIPO, FECHA, ID_EMPLEADO, REFERENCIA, FECHA_LIMITE, "
                       "ID_USUARIO, MONTO, OBSERVACION, ESTATUS) VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?)"),
        {qint64(tipo), e.fecha, e.empleado, e.referencia, e.limite, e.usuario,
         e.observacion.isEmpty() ? Value() : Value(e.observacion),
         qint64(tipo == Resguardo ? Vigente : EstatusDevolucion)},
        QStringLiteral("DOCUMENTO"));
}

// clave and serie are filled from the locked tool, not from the grid.
struct LineaResguardo
{
    qint64 herramienta = 0;
    QString clave;
    bool serie = false;
    Decimal4 cantidad;
    std::vector<qint64> unidades;
};

} // namespace

ResguardosGuarda::ResguardosGuarda(Database& db) : m_db(db) {}

qint64 ResguardosGuarda::resguardo(const RecordSet& master, const RecordSet& detalle, const RecordSet& series)
{
    Transaction tx(m_db);
    const Encabezado encabezado = leeEncabezado(m_db, master, true);
    // The editor offers active employees only; one marked as gone since then receives nothing. The row lock
    // orders this save with a change to inactive, which looks for tools held under the same lock.
    if (m_db.scalar(QStringLiteral("SELECT INACTIVO FROM CatHerrEmpleados WHERE ID_EMPLEADO = ?") +
                        forUpdate(m_db.backend()),
                    {encabezado.empleado}, ColumnType::Integer)
            .toInt64() != 0)
        throw ServiceError(2709, {QString::number(encabezado.empleado)});

    std::vector<LineaResguardo> lineas;
    const FilasRecibidas filas(detalle, FilasRecibidas::Alcance::Todas);
    for (int fila = 0; fila < filas.count(); ++fila) {
        // The "*" line is skipped, and the line numbers in messages count only the lines that are
        // kept.
        if (filas.value(fila, u"PARTIDA").toString().trimmed() == u"*") continue;
        const QString numero = QString::number(lineas.size() + 1);
        LineaResguardo linea;
        linea.herramienta = filas.value(fila, u"ID_HERRAMIENTA").toInt64();
        if (linea.herramienta <= 0) throw ServiceError(2260, {numero});
        linea.cantidad = filas.value(fila, u"CANTIDAD").toDecimal();
        if (linea.cantidad <= Decimal4()) throw ServiceError(2261, {numero});
        LimitesCifras::revisaCantidad(linea.cantidad, int(lineas.size()) + 1);
        lineas.push_back(linea);
    }
    // A document with no line gives 2259.
    if (lineas.empty()) throw ServiceError(2259);

    // The tools locked in the ledger's order before SERIE is read: a tracking switch at another
    // workstation either happened before (and this save sees it) or waits for this one.
    std::map<qint64, std::optional<StockLedger::Tool>> herramientas;
    // Each tool gets a map entry; the map's ascending keys give the order in which tools are
    // locked.
    for (const LineaResguardo& linea : lineas)
        herramientas[linea.herramienta];
    StockLedger ledger(m_db);
    for (auto& [id, herramienta] : herramientas)
        herramienta = ledger.lockTool(id);
    std::set<qint64> enLineas;
    for (LineaResguardo& linea : lineas) {
        const std::optional<StockLedger::Tool>& herramienta = herramientas[linea.herramienta];
        // lockTool gives nothing for an unknown tool, which is reported as 2205.
        if (!herramienta) throw ServiceError(2205, {QString::number(linea.herramienta)});
        linea.clave = herramienta->key;
        linea.serie = herramienta->tracked;
        // One line per tool: a second line of the same tool gives 2262 with its key.
        if (!enLineas.insert(linea.herramienta).second) throw ServiceError(2262, {linea.clave});
    }

    // The chosen units of each line's tool; rows of tools on no line are leftovers and count for nothing.
    const SeriesElegidas elegidas(m_db, series, SeriesElegidas::Eleccion::Marcadas, enLineas);
    for (size_t i = 0; i < lineas.size(); ++i) {
        LineaResguardo& linea = lineas[i];
        linea.unidades = elegidas.unidades(linea.herramienta, linea.clave);
        // A tool without serial tracking must have no chosen units (2273).
        if (!linea.serie) {
            if (!linea.unidades.empty()) throw ServiceError(2273, {linea.clave});
            continue;
        }
        // A tracked tool needs a whole quantity equal to its chosen units: 3 with two units chosen
        // gives 2263 with "3" and "2".
        if (!esEntera(linea.cantidad)) throw ServiceError(2272, {QString::number(i + 1), linea.clave});
        if (Decimal4::fromInt(qint64(linea.unidades.size())) != linea.cantidad)
            throw ServiceError(2263, {QString::number(i + 1), linea.clave, linea.cantidad.toPlainString(),
                                      QString::number(linea.unidades.size())});
    }

    // The master is inserted only after every check has passed.
    const qint64 documento = insertaMaster(m_db, Resguardo, encabezado);
    std::map<qint64, Decimal4> cantidades;
    std::vector<qint64> unidades;
    for (size_t i = 0; i < lineas.size(); ++i) {
        const LineaResguardo& linea = lineas[i];
        // PARTIDA numbers the kept lines from 1 in order; CANTIDAD_DEVUELTA starts at 0.
        const qint64 id = m_db.insert(
            QStringLiteral("INSERT INTO ResguardosDetalle (DOCUMENTO, TIPO, PARTIDA, ID_HERRAMIENTA, "
                           "CANTIDAD_RESGUARDO, CANTIDAD_DEVUELTA) VALUES (?, 1, ?, ?, ?, 0)"),
            {documento, qint64(i + 1), linea.herramienta, linea.cantidad}, QStringLiteral("ID_DETALLERESG"));
        for (qint64 unidad : linea.unidades) {
            m_db.execute(
                QStringLiteral("INSERT INTO ResguardosSeries (ID_DETALLERESG, ID_SERIE) VALUES (?, ?)"),
                {id, unidad});
            unidades.push_back(unidad);
        }
        cantidades[linea.herramienta] += linea.cantidad;
    }
    for (const auto& [herramienta, cantidad] : cantidades)
        ledger.lendToEmployee(herramienta, encabezado.empleado, cantidad);
    // Units are moved in ascending id order, the same order the cancellation reads them back in.
    std::sort(unidades.begin(), unidades.end());
    for (qint64 unidad : unidades)
        ledger.unitToEmployee(unidad, encabezado.empleado);

    // The folio is the last thing drawn, then written onto the master inserted above.
    const qint64 folio = siguienteFolio(m_db, Resguardo);
    m_db.execute(QStringLiteral("UPDATE ResguardosMaster SET FOLIO = ? WHERE DOCUMENTO = ?"),
                 {folio, documento});
    tx.commit();
    return folio;
}

namespace {

// One row marked DEVOLVER.
struct Fila
{
    // linea is the custody line id (ID_DETALLERESG). estado defaults to 1 when the row sends none.
    // unidad is the serial unit, or 0.
    qint64 linea = 0;
    Decimal4 cantidad;
    qint64 unidad = 0;
    int estado = 1;
    QString observacion;
};

// The custody line a row comes back against, as it stands once its document is locked.
struct LineaPendiente
{
    qint64 documento = 0;
    qint64 folio = 0;
    qint64 herramienta = 0;
    QString clave;
    bool serie = false;
    Decimal4 pendiente;
};

// Tells whether the exit carries any line that is not blank and names a tool; a null exit has
// none.
bool tieneLineas(const BajaDevolucion* baja)
{
    if (!baja) return false;
    const FilasRecibidas detalle(baja->detalle, FilasRecibidas::Alcance::Todas);
    for (int fila = 0; fila < detalle.count(); ++fila)
        if (detalle.value(fila, u"PARTIDA").toString().trimmed() != u"*" &&
            detalle.value(fila, u"ID_HERRAMIENTA").toInt64() > 0)
            return true;
    return false;
}

} // namespace

qint64 ResguardosGuarda::devolucion(const RecordSet& master, const RecordSet& detalle,
                                    const BajaDevolucion* baja)
{
    Transaction tx(m_db);
    const Encabezado encabezado = leeEncabezado(m_db, master, false);

    std::vector<Fila> filas;
    const FilasRecibidas marcadas(detalle, FilasRecibidas::Alcance::Todas);
    // Without a DEVOLVER column no row counts, and the save is refused with 2265.
    if (marcadas.has(u"DEVOLVER")) {
        for (int i = 0; i < marcadas.count(); ++i) {
            if (!marcadas.value(i, u"DEVOLVER").toBool()) continue;
            Fila fila;
            fila.linea = marcadas.value(i, u"ID_DETALLERESG").toInt64();
            const Value cantidad = marcadas.value(i, u"CANTIDAD");
            // A null CANTIDAD counts as 1, one unit per row.
            fila.cantidad = cantidad.isNull() ? Decimal4::fromInt(1) : cantidad.toDecimal();
            if (fila.cantidad <= Decimal4()) throw ServiceError(2261, {QString::number(filas.size() + 1)});
            LimitesCifras::revisaCantidad(fila.cantidad, int(filas.size()) + 1);
            fila.unidad = marcadas.value(i, u"ID_SERIE").toInt64();
            const Value estado = marcadas.value(i, u"ESTADO_DEVOLUCION");
            // The state must read as an integer from 1 to 5 after trimming: " 3" gives 3, while
            // "x" or "6" give 2269.
            if (!estado.isNull()) {
                const QString texto = estado.toString().trimmed();
                bool ok = false;
                fila.estado = texto.toInt(&ok);
                if (!ok || fila.estado < 1 || fila.estado > 5) throw ServiceError(2269, {texto});
            }
            fila.observacion = marcadas.value(i, u"OBSERVACION").toString();
            filas.push_back(fila);
        }
    }
    if (filas.empty()) throw ServiceError(2265);

    // Lock the custody documents (in key order), then read their lines as they stand.
    std::map<qint64, qint64> documentoDe; // custody line -> custody document
    // Each custody line is mapped to its document once; an unknown line gives 2266.
    for (const Fila& fila : filas) {
        if (documentoDe.contains(fila.linea)) continue;
        const Value documento =
            m_db.scalar(QStringLiteral("SELECT DOCUMENTO FROM ResguardosDetalle WHERE ID_DETALLERESG = ?"),
                        {fila.linea}, ColumnType::Integer);
        if (documento.isNull()) throw ServiceError(2266, {QString::number(fila.linea)});
        documentoDe[fila.linea] = documento.toInt64();
    }
    std::set<qint64> documentos;
    for (const auto& [linea, documento] : documentoDe)
        documentos.insert(documento);
    // Documents are locked in ascending key order. Each update must match one row that is a
    // custody document, standing, and held by the return's employee; otherwise 2266 names its
    // folio.
    for (qint64 documento : documentos) {
        if (m_db.execute(QStringLiteral(
                             "UPDATE ResguardosMaster SET ESTATUS = ESTATUS WHERE DOCUMENTO = ? AND TIPO = 1 "
                             "AND CANCELADO = 0 AND ID_EMPLEADO = ?"),
                         {documento, encabezado.empleado}) != 1) {
            const Value folio =
                m_db.scalar(QStringLiteral("SELECT FOLIO FROM ResguardosMaster WHERE DOCUMENTO = ?"),
                            {documento}, ColumnType::Integer);
            throw ServiceError(2266, {folio.toString()});
        }
    }
    std::map<qint64, LineaPendiente> lineas;
    // The lines are read only after their documents are locked, so the pending quantity includes
    // every return already committed.
    for (const auto& [linea, documento] : documentoDe) {
        LineaPendiente& l = lineas[linea];
        m_db.forEach(
            QStringLiteral(
                "SELECT m.FOLIO, d.ID_HERRAMIENTA, t.CLAVE_HERRAMIENTA, "
                "d.CANTIDAD_RESGUARDO - d.CANTIDAD_DEVUELTA, "
                "CASE WHEN EXISTS (SELECT 1 FROM ResguardosSeries s WHERE s.ID_DETALLERESG = "
                "d.ID_DETALLERESG) "
                "THEN -1 ELSE 0 END "
                "FROM ResguardosDetalle d JOIN ResguardosMaster m ON m.DOCUMENTO = d.DOCUMENTO "
                "JOIN CatHerramientas t ON t.ID_HERRAMIENTA = d.ID_HERRAMIENTA WHERE d.ID_DETALLERESG = ?"),
            {linea},
            {{QStringLiteral("FOLIO"), ColumnType::Integer, 0},
             {QStringLiteral("ID_HERRAMIENTA"), ColumnType::Integer, 0},
             {QStringLiteral("CLAVE_HERRAMIENTA"), ColumnType::Text, 0},
             {QStringLiteral("PENDIENTE"), ColumnType::Decimal, 0},
             {QStringLiteral("SERIE"), ColumnType::Boolean, 0}},
            [&](const Value* v) {
                l.folio = v[0].toInt64();
                l.herramienta = v[1].toInt64();
                l.clave = v[2].toString();
                l.pendiente = v[3].toDecimal();
                l.serie = v[4].toBool();
            });
        l.documento = documento;
    }

    // Each row against what its line still holds; the units and quantities written off.
    std::map<qint64, Decimal4> porLinea;
    std::set<qint64> unidadesVistas;
    Inservibles inservibles;
    for (Fila& fila : filas) {
        const LineaPendiente& linea = lineas[fila.linea];
        // A serial unit must be on that custody line and on no standing return line, must come
        // with quantity 1, and must not repeat within this return. Otherwise 2268 gives its serial
        // text, or the tool key when the unit is unknown, and the custody folio.
        if (linea.serie) {
            const Value nombre =
                m_db.scalar(QStringLiteral("SELECT SERIE_DESC FROM SeriesHerramienta WHERE ID_SERIE = ?"),
                            {fila.unidad}, ColumnType::Text);
            const QString unidad = nombre.isNull() ? linea.clave : nombre.toString();
            const qint64 pendiente =
                m_db.scalar(QStringLiteral("SELECT count(*) FROM ResguardosSeries s WHERE s.ID_DETALLERESG = "
                                           "? AND s.ID_SERIE = ? "
                                           "AND NOT EXISTS (SELECT 1 FROM DevolucionesDetalle v WHERE "
                                           "v.ID_DETALLERESG = s.ID_DETALLERESG "
                                           "AND v.ID_SERIE = s.ID_SERIE AND v.CANCELADO = 0)"),
                            {fila.linea, fila.unidad}, ColumnType::Integer)
                    .toInt64();
            if (fila.unidad <= 0 || pendiente != 1 || fila.cantidad != Decimal4::fromInt(1) ||
                !unidadesVistas.insert(fila.unidad).second)
                throw ServiceError(2268, {unidad, QString::number(linea.folio)});
        } else {
            // For a tool without serial units, any ID_SERIE the row sent is dropped.
            fila.unidad = 0;
        }
        // The running sum per line catches a line split over rows: with 5 pending, rows of 3 and 3
        // reach 6 and give 2267.
        porLinea[fila.linea] += fila.cantidad;
        if (porLinea[fila.linea] > linea.pendiente)
            throw ServiceError(2267, {linea.clave, QString::number(linea.folio)});
        // State 3 rows are gathered per tool, along with their units, for the write-off check.
        if (fila.estado == EstadoInservible) {
            inservibles.cantidades[linea.herramienta] += fila.cantidad;
            inservibles.claves[linea.herramienta] = linea.clave;
            if (fila.unidad > 0) inservibles.unidades[linea.herramienta].insert(fila.unidad);
        }
    }

    // Return lines: one per unit; other tools grouped by custody line, state and notes.
    struct LineaDevolucion
    {
        Fila fila;
        qint64 herramienta = 0;
    };
    std::vector<LineaDevolucion> grupos;
    for (const Fila& fila : filas) {
        // Rows of a tool without serial units merge when they share custody line, state and notes:
        // rows of 2 and 1 in state 1 without notes become one line of 3. Rows with a unit always
        // stay separate, and groups keep the order in which they first appear.
        auto igual = [&](const LineaDevolucion& g) {
            return fila.unidad == 0 && g.fila.unidad == 0 && g.fila.linea == fila.linea &&
                   g.fila.estado == fila.estado && g.fila.observacion == fila.observacion;
        };
        auto it = std::find_if(grupos.begin(), grupos.end(), igual);
        if (it != grupos.end())
            it->fila.cantidad += fila.cantidad;
        else
            grupos.push_back({fila, lineas[fila.linea].herramienta});
    }

    // The return's master is inserted only after every row has passed.
    const qint64 documento = insertaMaster(m_db, Devolucion, encabezado);
    for (size_t i = 0; i < grupos.size(); ++i) {
        const Fila& f = grupos[i].fila;
        // PARTIDA numbers the groups from 1. A missing unit and an empty observation are stored as
        // NULL.
        m_db.execute(
            QStringLiteral(
                "INSERT INTO DevolucionesDetalle (DOCUMENTO, TIPO, PARTIDA, ID_DETALLERESG, ID_HERRAMIENTA, "
                "CANTIDAD, ID_SERIE, ESTADO_DEVOLUCION, OBSERVACION) VALUES (?, 2, ?, ?, ?, ?, ?, ?, ?)"),
            {documento, qint64(i + 1), f.linea, grupos[i].herramienta, f.cantidad,
             f.unidad > 0 ? Value(f.unidad) : Value(), qint64(f.estado),
             f.observacion.isEmpty() ? Value() : Value(f.observacion)});
    }
    std::map<qint64, Decimal4> cantidades;
    for (const auto& [linea, cantidad] : porLinea) {
        // The guard keeps CANTIDAD_DEVUELTA within CANTIDAD_RESGUARDO; a line that would go past
        // it gives 2267.
        if (m_db.execute(
                QStringLiteral("UPDATE ResguardosDetalle SET CANTIDAD_DEVUELTA = CANTIDAD_DEVUELTA + ? "
                               "WHERE ID_DETALLERESG = ? AND CANTIDAD_DEVUELTA + ? <= CANTIDAD_RESGUARDO"),
                {cantidad, linea, cantidad}) != 1)
            throw ServiceError(2267, {lineas[linea].clave, QString::number(lineas[linea].folio)});
        // Quantities are summed per tool, so each tool needs one ledger call.
        cantidades[lineas[linea].herramienta] += cantidad;
    }
    StockLedger ledger(m_db);
    for (const auto& [herramienta, cantidad] : cantidades)
        ledger.returnFromEmployee(herramienta, encabezado.empleado, cantidad);
    // unidadesVistas is a std::set, so units go back in ascending id order.
    for (qint64 unidad : unidadesVistas)
        ledger.unitToStoreFromEmployee(unidad, encabezado.empleado);
    // Statuses are recomputed only after every CANTIDAD_DEVUELTA has changed.
    for (qint64 d : documentos)
        recalculaEstatus(m_db, d);

    // The folio is drawn before the write-off, whose "<?>" reference is replaced by it.
    const qint64 folio = siguienteFolio(m_db, Devolucion);
    Value movimiento;
    // A write-off is saved when something comes back in state 3 or the screen built an exit with
    // lines. With a null exit, an empty BajaDevolucion is checked, so rows in state 3 without an
    // exit fail with 2270.
    if (!inservibles.vacio() || tieneLineas(baja)) {
        const BajaDevolucion ninguna;
        movimiento = ResguardosBaja(m_db).guarda(tx, baja ? *baja : ninguna, inservibles, encabezado.fecha,
                                                 encabezado.usuario, folio);
    }
    // movimiento stays null when there is no write-off. ID_MOVIMIENTO_BAJA is what a cancellation
    // of this return reads to undo the write-off.
    m_db.execute(
        QStringLiteral("UPDATE ResguardosMaster SET FOLIO = ?, ID_MOVIMIENTO_BAJA = ? WHERE DOCUMENTO = ?"),
        {folio, movimiento, documento});
    tx.commit();
    return folio;
}
