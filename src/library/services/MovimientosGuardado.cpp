/*
 * Saves one movement document and its stock changes inside a transaction the caller already holds.
 * guarda first validates the master and the lines, then groups the lines by tool in ascending id
 * and reads the serial rows. It inserts the master with MONTO 0, then locks each tool in turn,
 * assigns its units, moves its stock, writes its lines and unit links, and updates its average
 * cost. It takes the folio last and writes it with the total. cancelaSalida reverses a saved exit,
 * and promedioPonderado is the exact 128-bit weighted-average cost used by entries.
 */
#include "MovimientosGuardado.h"

#include "BloqueoFilas.h"
#include "FechasDocumento.h"
#include "FilasRecibidas.h"
#include "FoliosDocumento.h"
#include "LimitesCifras.h"
#include "MovimientosCampos.h"
#include "SeriesElegidas.h"
#include "ServiceError.h"
#include "StockLedger.h"
#include "TextFold.h"

#include <QHash>
#include <QSet>
#include <map>
#include <set>
#include <vector>

namespace {

// A product of two raw Decimal4 values can exceed qint64, so the averaging arithmetic runs in a
// 128-bit integer; __extension__ keeps GCC and Clang from warning about the non-standard type.
__extension__ typedef __int128 Int128;

// The two accepted values of the master's TIPO; any other is refused with 2210.
constexpr int Entrada = 1;
constexpr int Salida = 2;

// One accepted line: partida is its position among the real lines received, not the PARTIDA the
// caller sent.
struct Linea
{
    int partida = 0;
    qint64 herramienta = 0;
    Decimal4 cantidad;
    Decimal4 costo;
    qint64 idSerie = 0; // the unit a write-off line names, or 0
};

// With raw values in 1e-4 units, 3 is raw 30000 and passes while 2.5 is raw 25000 and fails.
bool esEntera(Decimal4 d)
{
    return d.raw() % Decimal4::Scale == 0;
}

} // namespace

MovimientosGuardado::MovimientosGuardado(Database& db) : m_db(db) {}

// Example: 3 pieces at 10 plus 1 at 20. valor = 100000×30000 + 200000×10000 = 5e9, piezas = 40000,
// cociente = 125000, giving 12.5000. For 2 at 1 plus 1 at 2, valor = 4e8 and piezas = 30000,
// giving 13333 with resto 10000; 20000 < 30000, so the result stays 1.3333.
Decimal4 MovimientosGuardado::promedioPonderado(Decimal4 precio, Decimal4 existencia, Decimal4 costo,
                                                Decimal4 cantidad)
{
    const Int128 piezas = Int128(existencia.raw()) + cantidad.raw();
    // With no stock before, or stock already zero or negative, the incoming cost stands alone. The
    // check on piezas also keeps the division below from dividing by zero or by a negative number.
    if (existencia.raw() <= 0 || piezas <= 0) return costo;
    // Both products are in 1e-8 units; dividing by pieces in 1e-4 units leaves a cost in 1e-4 units.
    const Int128 valor = Int128(precio.raw()) * existencia.raw() + Int128(costo.raw()) * cantidad.raw();
    Int128 cociente = valor / piezas;
    const Int128 resto = valor % piezas;
    if (resto * 2 >= piezas) ++cociente; // every term is positive: half rounds up, away from zero
    return Decimal4::fromRaw(qint64(cociente));
}

MovimientosGuardado::Guardado MovimientosGuardado::guarda(const RecordSet& master, const RecordSet& detalle,
                                                          const RecordSet& series)
{
    // Refuses before reading anything, so no row is ever written outside a transaction that could
    // be rolled back.
    if (m_db.transactionDepth() == 0)
        throw ServiceError(2000, {QStringLiteral("movement saved outside a transaction")});

    // Master.
    const FilasRecibidas m(master, FilasRecibidas::Alcance::Actual);
    if (m.isEmpty()) throw ServiceError(2225);
    const qint64 tipo = m.value(0, m.requiredColumn(u"TIPO")).toInt64();
    if (tipo != Entrada && tipo != Salida) throw ServiceError(2210, {QString::number(tipo)});
    const qint64 concepto = m.value(0, m.requiredColumn(u"ID_CONCEPTO")).toInt64();
    // The concept must exist and must be of the same type as the document, so an exit concept on
    // an entry is refused with 2211.
    if (m_db.scalar(QStringLiteral(
                        "SELECT ID_CONCEPTO FROM CatConceptosMovim WHERE ID_CONCEPTO = ? AND TIPO = ?"),
                    {concepto, tipo}, ColumnType::Integer)
            .isNull())
        throw ServiceError(2211, {QString::number(concepto)});
    const QDate fecha = m.value(0, m.requiredColumn(u"FECHA")).toDate();
    if (!fecha.isValid()) throw ServiceError(2223);
    FechasDocumento::revisa(m_db, fecha);
    const Value usuarioValor = m.value(0, u"ID_USUARIO");
    // A missing user is stored as -1, not as NULL.
    const qint64 usuario = usuarioValor.isNull() ? -1 : usuarioValor.toInt64();
    const QString referencia = m.value(0, u"REFERENCIA").toString();
    // The length is counted in QString code units, so a character outside the Basic Multilingual
    // Plane counts as two toward the 100.
    if (referencia.size() > MovimientosCampos::LargoReferencia)
        throw ServiceError(2271, {QString::number(MovimientosCampos::LargoReferencia)});
    const Value observacion = m.value(0, u"OBSERVACION");

    // Lines, every one whatever the caller's filter, numbered in the order received; the blank capture
    // line is not one.
    const FilasRecibidas d(detalle, FilasRecibidas::Alcance::Todas);
    const int cPartida = d.column(u"PARTIDA");
    const int cHerramienta = d.requiredColumn(u"ID_HERRAMIENTA");
    const int cCantidad = d.requiredColumn(u"CANTIDAD");
    const int cCosto = d.column(u"COSTO");
    const int cSerieLinea = d.column(u"ID_SERIE");
    std::vector<Linea> lineas;
    for (int fila = 0; fila < d.count(); ++fila) {
        if (d.value(fila, cPartida).toString().trimmed() == u"*") continue;
        Linea l;
        l.partida = int(lineas.size()) + 1;
        l.herramienta = d.value(fila, cHerramienta).toInt64();
        l.cantidad = d.value(fila, cCantidad).toDecimal();
        l.costo = d.value(fila, cCosto).toDecimal();
        l.idSerie = d.value(fila, cSerieLinea).toInt64();
        if (l.herramienta <= 0) throw ServiceError(2213, {QString::number(l.partida)});
        // A zero or negative quantity is refused before the upper limit is checked.
        if (l.cantidad <= Decimal4())
            throw ServiceError(2214, {QString::number(l.partida), l.cantidad.toPlainString()});
        LimitesCifras::revisaCantidad(l.cantidad, l.partida);
        // Cost is checked only for entries; an exit's sent COSTO is never used, because the line
        // is valued at the tool's PRECIO further down.
        if (tipo == Entrada && l.costo.isNegative())
            throw ServiceError(2215, {QString::number(l.partida), l.costo.toPlainString()});
        if (tipo == Entrada) LimitesCifras::revisaCosto(l.costo, l.partida);
        lineas.push_back(l);
    }
    // A document whose rows are all blank capture lines is refused with 2212.
    if (lineas.empty()) throw ServiceError(2212);

    // The map holds pointers into lineas, which stay valid because lineas is no longer changed.
    // Iterating the map walks the tools in ascending id, which is the order in which they are
    // locked.
    std::map<qint64, std::vector<const Linea*>> lineasPorHerramienta; // ascending tool id: the lock order
    std::set<qint64> herramientas;
    for (const Linea& l : lineas) {
        lineasPorHerramienta[l.herramienta].push_back(&l);
        herramientas.insert(l.herramienta);
    }
    // Serial rows: an entry brings a unit per row, an exit takes the rows marked.
    const SeriesElegidas elegidasPorHerramienta(
        m_db, series, tipo == Entrada ? SeriesElegidas::Eleccion::Todas : SeriesElegidas::Eleccion::Marcadas,
        herramientas);

    // The master goes in first, with MONTO 0, so that the lines can carry its id; MONTO and FOLIO
    // are filled in by the final update.
    const qint64 id = m_db.insert(
        QStringLiteral("INSERT INTO MovimientosMaster (TIPO, ID_CONCEPTO, ID_USUARIO, REFERENCIA, FECHA, "
                       "OBSERVACION, MONTO) VALUES (?, ?, ?, ?, ?, ?, 0)"),
        {tipo, concepto, usuario, referencia, fecha, observacion}, QStringLiteral("ID_MASTERMOVIMIENTO"));

    StockLedger ledger(m_db);
    Decimal4 monto;
    for (const auto& [idHerramienta, suyas] : lineasPorHerramienta) {
        const std::optional<StockLedger::Tool> h = ledger.lockTool(idHerramienta);
        // A tool the ledger cannot lock, shown by an empty optional, refuses the whole save with
        // 2205.
        if (!h) throw ServiceError(2205, {QString::number(idHerramienta)});

        // Units of a tracked tool: which ones go on which line.
        std::vector<std::vector<qint64>> unidadesLinea(suyas.size()); // exit: existing units
        std::vector<std::vector<QString>> seriesLinea(suyas.size());  // entry: new numbers
        // Tracking is decided from the locked tool row, not from the SERIE flag the line carries.
        if (h->tracked) {
            Decimal4 piezas;
            for (const Linea* l : suyas) {
                if (!esEntera(l->cantidad))
                    throw ServiceError(2217,
                                       {h->key, QString::number(l->partida), l->cantidad.toPlainString()});
                piezas += l->cantidad;
            }
            if (tipo == Entrada) {
                const std::vector<SeriesElegidas::Fila>& filas = elegidasPorHerramienta.de(idHerramienta);
                // The serial rows must match the tool's total pieces exactly; this also guarantees
                // the loop below never runs past the end of filas.
                if (Decimal4::fromInt(qint64(filas.size())) != piezas)
                    throw ServiceError(2216, {h->key, piezas.toPlainString(), QString::number(filas.size())});
                QSet<QString> vistas;
                size_t siguiente = 0;
                for (size_t i = 0; i < suyas.size(); ++i) {
                    // Rows are dealt out to the tool's lines in order. With lines of 2 and 1
                    // pieces and rows A, B, C, the first line gets A and B and the second gets C.
                    for (qint64 n = suyas[i]->cantidad.raw() / Decimal4::Scale; n > 0; --n) {
                        const QString& serie = filas[siguiente++].serie;
                        if (serie.isEmpty()) throw ServiceError(2218, {h->key});
                        if (serie.size() > MovimientosCampos::LargoSerie)
                            throw ServiceError(2219, {serie, QString::number(MovimientosCampos::LargoSerie)});
                        // Duplicates within the document are compared in folded form, so two
                        // spellings that fold alike are refused with 2220. A number that already
                        // exists as a unit of this tool is refused with 2221.
                        const QString plegada = foldText(serie);
                        if (vistas.contains(plegada)) throw ServiceError(2220, {serie, h->key});
                        vistas.insert(plegada);
                        if (!m_db.scalar(QStringLiteral(
                                             "SELECT ID_SERIE FROM SeriesHerramienta "
                                             "WHERE ID_HERRAMIENTA = ? AND tc_fold(SERIE_DESC) = tc_fold(?)"),
                                         {idHerramienta, serie}, ColumnType::Integer)
                                 .isNull())
                            throw ServiceError(2221, {serie, h->key});
                        seriesLinea[i].push_back(serie);
                    }
                }
            } else {
                // The chosen units of this tool; a line's own unit counts as chosen.
                std::vector<qint64> elegidas = elegidasPorHerramienta.unidades(idHerramienta, h->key);
                QSet<qint64> vistas(elegidas.begin(), elegidas.end());
                auto elige = [&](qint64 unidad, const QString& nombre) {
                    if (vistas.contains(unidad)) throw ServiceError(2220, {nombre, h->key});
                    vistas.insert(unidad);
                    elegidas.push_back(unidad);
                };
                for (const Linea* l : suyas) {
                    // A line's own unit is added only if it is not already chosen, so a unit both
                    // marked and named by a line, or named by two lines, is counted once.
                    if (l->idSerie > 0 && !vistas.contains(l->idSerie)) {
                        const Value suya = m_db.scalar(
                            QStringLiteral("SELECT ID_HERRAMIENTA FROM SeriesHerramienta WHERE ID_SERIE = ?"),
                            {l->idSerie}, ColumnType::Integer);
                        // The named unit must exist and must belong to this very tool, otherwise
                        // the save is refused with 2222.
                        if (suya.isNull() || suya.toInt64() != idHerramienta)
                            throw ServiceError(2222, {QString::number(l->idSerie), h->key});
                        elige(l->idSerie, QString::number(l->idSerie));
                    }
                }
                // The count is checked after the lines' own units have been added, so those units
                // count toward the tool's pieces.
                if (Decimal4::fromInt(qint64(elegidas.size())) != piezas)
                    throw ServiceError(2216,
                                       {h->key, piezas.toPlainString(), QString::number(elegidas.size())});
                // A line's own unit first, then the others in the order received.
                QSet<qint64> reservadas;
                // Each line first receives its own unit. If two lines name the same unit, only the
                // first one keeps it and the second fills up from the pool.
                for (size_t i = 0; i < suyas.size(); ++i) {
                    if (suyas[i]->idSerie > 0 && !reservadas.contains(suyas[i]->idSerie)) {
                        unidadesLinea[i].push_back(suyas[i]->idSerie);
                        reservadas.insert(suyas[i]->idSerie);
                    }
                }
                size_t siguiente = 0;
                for (size_t i = 0; i < suyas.size(); ++i) {
                    const size_t quiere = size_t(suyas[i]->cantidad.raw() / Decimal4::Scale);
                    while (unidadesLinea[i].size() < quiere) {
                        while (reservadas.contains(elegidas[siguiente]))
                            ++siguiente;
                        unidadesLinea[i].push_back(elegidas[siguiente++]);
                    }
                }
            }
        }

        // Stock, cost and the lines themselves.
        Decimal4 precio = h->price;
        Decimal4 total = h->inStore + h->inCustody;
        for (size_t i = 0; i < suyas.size(); ++i) {
            const Linea& l = *suyas[i];
            Decimal4 costo;
            if (tipo == Entrada) {
                ledger.addToStore(idHerramienta, l.cantidad);
                // A line with zero cost still adds to total without moving the price, so a later
                // costed line averages those pieces in at the current price.
                if (l.costo > Decimal4()) precio = promedioPonderado(precio, total, l.costo, l.cantidad);
                total += l.cantidad;
                costo = l.costo;
            } else {
                ledger.takeFromStore(idHerramienta, l.cantidad);
                // For an exit, precio is never recomputed, so every exit line of the tool is
                // valued at its stored PRECIO.
                costo = precio;
            }
            const Decimal4 subtotal = costo * l.cantidad;
            monto += subtotal;
            // The line is stored with its renumbered partida and the computed cost and subtotal,
            // not the caller's figures.
            const qint64 idLinea = m_db.insert(
                QStringLiteral("INSERT INTO MovimientosDetalle (ID_MASTERMOVIMIENTO, PARTIDA, "
                               "ID_HERRAMIENTA, CANTIDAD, COSTO, SUBTOTAL) VALUES (?, ?, ?, ?, ?, ?)"),
                {id, l.partida, idHerramienta, l.cantidad, costo, subtotal}, QStringLiteral("ID_DETALLEMOV"));
            auto anota = [&](qint64 unidad) {
                m_db.execute(
                    QStringLiteral("INSERT INTO MovimientosSeries (ID_DETALLEMOV, ID_SERIE) VALUES (?, ?)"),
                    {idLinea, unidad});
            };
            // An entry creates one unit per number and links it to the line; an exit takes each
            // assigned unit out and links it.
            for (const QString& serie : seriesLinea[i])
                anota(ledger.createUnit(idHerramienta, serie));
            for (qint64 unidad : unidadesLinea[i]) {
                ledger.unitOut(unidad);
                anota(unidad);
            }
        }
        // PRECIO is written only when an entry moved it, so an exit never updates the tool row.
        if (precio != h->price)
            m_db.execute(QStringLiteral("UPDATE CatHerramientas SET PRECIO = ? WHERE ID_HERRAMIENTA = ?"),
                         {precio, idHerramienta});
    }

    // The number last: a refused save never reaches it, and the series' lock is held the shortest time.
    const qint64 folio =
        siguienteFolio(m_db, tipo == Entrada ? QStringLiteral("ENTRADA") : QStringLiteral("SALIDA"));
    // MONTO is the sum of the subtotals just stored for every tool.
    m_db.execute(
        QStringLiteral("UPDATE MovimientosMaster SET MONTO = ?, FOLIO = ? WHERE ID_MASTERMOVIMIENTO = ?"),
        {monto, folio, id});
    return {id, folio};
}

void MovimientosGuardado::cancelaSalida(qint64 id)
{
    // Like guarda, it refuses to run without the caller's transaction.
    if (m_db.transactionDepth() == 0)
        throw ServiceError(2000, {QStringLiteral("movement cancelled outside a transaction")});
    std::optional<std::pair<qint64, bool>> documento;
    m_db.forEach(
        QStringLiteral("SELECT TIPO, CANCELADO FROM MovimientosMaster WHERE ID_MASTERMOVIMIENTO = ?") +
            forUpdate(m_db.backend()),
        {id},
        {{QStringLiteral("TIPO"), ColumnType::Integer, 0},
         {QStringLiteral("CANCELADO"), ColumnType::Boolean, 0}},
        [&](const Value* v) {
            documento = std::pair{v[0].toInt64(), v[1].toBool()};
        });
    // The checks run in this order: a missing document gives 2226, an already cancelled one 2227,
    // and an entry 2228.
    if (!documento) throw ServiceError(2226, {QString::number(id)});
    if (documento->second) throw ServiceError(2227, {QString::number(id)});
    if (documento->first != Salida) throw ServiceError(2228, {QString::number(id)});

    struct LineaGuardada
    {
        qint64 linea, herramienta;
        Decimal4 cantidad;
    };
    std::vector<LineaGuardada> lineas;
    // Lines are read ordered by tool id, the same ascending order in which guarda moves the stock.
    m_db.forEach(QStringLiteral("SELECT ID_DETALLEMOV, ID_HERRAMIENTA, CANTIDAD FROM MovimientosDetalle "
                                "WHERE ID_MASTERMOVIMIENTO = ? ORDER BY ID_HERRAMIENTA, PARTIDA"),
                 {id},
                 {{QStringLiteral("ID_DETALLEMOV"), ColumnType::Integer, 0},
                  {QStringLiteral("ID_HERRAMIENTA"), ColumnType::Integer, 0},
                  {QStringLiteral("CANTIDAD"), ColumnType::Decimal, 0}},
                 [&](const Value* v) {
                     lineas.push_back({v[0].toInt64(), v[1].toInt64(), v[2].toDecimal()});
                 });
    std::vector<qint64> unidades;
    // Every unit linked to any line of the document is collected, ordered by unit id.
    m_db.forEach(QStringLiteral(
                     "SELECT MovimientosSeries.ID_SERIE FROM MovimientosSeries JOIN MovimientosDetalle "
                     "ON MovimientosDetalle.ID_DETALLEMOV = MovimientosSeries.ID_DETALLEMOV "
                     "WHERE MovimientosDetalle.ID_MASTERMOVIMIENTO = ? ORDER BY MovimientosSeries.ID_SERIE"),
                 {id}, {{QStringLiteral("ID_SERIE"), ColumnType::Integer, 0}},
                 [&](const Value* v) { unidades.push_back(v[0].toInt64()); });

    StockLedger ledger(m_db);
    // Quantities go back to the store and units back in; PRECIO is not touched, because the exit
    // never changed it.
    for (const LineaGuardada& l : lineas)
        ledger.addToStore(l.herramienta, l.cantidad);
    for (qint64 unidad : unidades)
        ledger.unitBackIn(unidad);
    // The document is marked cancelled only after all of its stock and units have been restored in
    // this transaction.
    m_db.execute(QStringLiteral("UPDATE MovimientosMaster SET CANCELADO = -1 WHERE ID_MASTERMOVIMIENTO = ?"),
                 {id});
}
