#include "ResguardosBaja.h"

#include "ResguardosCampos.h"
#include "ServiceError.h"
#include "StockLedger.h"
#include "clsSrvResguardos.h"

#include <vector>

using namespace ResguardosCampos;

namespace {

struct LineaBaja
{
    qint64 herramienta = 0;
    Decimal4 cantidad;
    Decimal4 costo;
    qint64 unidad = 0; // the unit the line names, or 0
    std::vector<qint64> unidades;
};

[[noreturn]] void difiere(const QString& que)
{
    throw ServiceError(2270, {que});
}

bool esLineaEnBlanco(const RecordSet& set)
{
    if (campo(set, u"PARTIDA").toString().trimmed() == u"*") return true;
    return campo(set, u"ID_HERRAMIENTA").toInt64() <= 0;
}

QString claveDe(const Inservibles& inservibles, Database& db, qint64 herramienta)
{
    if (auto it = inservibles.claves.find(herramienta); it != inservibles.claves.end()) return it->second;
    const Value clave =
        db.scalar(QStringLiteral("SELECT CLAVE_HERRAMIENTA FROM CatHerramientas WHERE ID_HERRAMIENTA = ?"),
                  {herramienta}, ColumnType::Text);
    return clave.isNull() ? QString::number(herramienta) : clave.toString();
}

} // namespace

ResguardosBaja::ResguardosBaja(Database& db) : m_db(db) {}

qint64 ResguardosBaja::guarda(const BajaDevolucion& baja, const Inservibles& inservibles, const QDate& fecha,
                              qint64 usuario, qint64 folioDevolucion)
{
    // Lines, in the order received.
    std::vector<LineaBaja> lineas;
    std::map<qint64, Decimal4> cantidades;
    RecordSet detalle = baja.detalle;
    detalle.setFilter(QString());
    for (detalle.moveFirst(); !detalle.isEof(); detalle.moveNext()) {
        if (esLineaEnBlanco(detalle)) continue;
        LineaBaja linea;
        linea.herramienta = campo(detalle, u"ID_HERRAMIENTA").toInt64();
        linea.cantidad = campo(detalle, u"CANTIDAD").toDecimal();
        linea.costo = campo(detalle, u"COSTO").toDecimal();
        linea.unidad = campo(detalle, u"ID_SERIE").toInt64();
        if (linea.cantidad <= Decimal4()) throw ServiceError(2261, {QString::number(lineas.size() + 1)});
        if (linea.costo < Decimal4()) linea.costo = Decimal4();
        cantidades[linea.herramienta] += linea.cantidad;
        lineas.push_back(linea);
    }
    for (const auto& [herramienta, cantidad] : inservibles.cantidades)
        if (cantidades[herramienta] != cantidad) difiere(claveDe(inservibles, m_db, herramienta));
    for (const auto& [herramienta, cantidad] : cantidades)
        if (!inservibles.cantidades.contains(herramienta)) difiere(claveDe(inservibles, m_db, herramienta));

    // Serial rows: each names a unit written off now, and together they name all of them.
    std::map<qint64, std::set<qint64>> nombradas;
    RecordSet series = baja.series;
    series.setFilter(QString());
    const bool conSeleccion = series.fieldIndex(u"SELECCION") >= 0;
    for (series.moveFirst(); !series.isEof(); series.moveNext()) {
        if (conSeleccion && !series.value(u"SELECCION").toBool()) continue;
        qint64 unidad = campo(series, u"ID_SERIE").toInt64();
        const QString serie = campo(series, u"SERIE_DESC").toString().trimmed();
        if (unidad <= 0) {
            const qint64 herramienta = campo(series, u"ID_HERRAMIENTA").toInt64();
            unidad =
                m_db.scalar(QStringLiteral("SELECT ID_SERIE FROM SeriesHerramienta WHERE ID_HERRAMIENTA = ? "
                                           "AND tc_fold(SERIE_DESC) = tc_fold(?)"),
                            {herramienta, serie}, ColumnType::Integer)
                    .toInt64();
        }
        bool encontrada = false;
        for (const auto& [herramienta, unidades] : inservibles.unidades) {
            if (unidades.contains(unidad)) {
                nombradas[herramienta].insert(unidad);
                encontrada = true;
            }
        }
        if (!encontrada) difiere(serie.isEmpty() ? QString::number(unidad) : serie);
    }
    for (const auto& [herramienta, unidades] : inservibles.unidades)
        if (nombradas[herramienta] != unidades) difiere(claveDe(inservibles, m_db, herramienta));

    // Units to lines: the unit a line names, then the rest in order.
    for (LineaBaja& linea : lineas) {
        if (linea.unidad <= 0) continue;
        auto it = nombradas.find(linea.herramienta);
        if (it == nombradas.end() || !it->second.contains(linea.unidad))
            difiere(QString::number(linea.unidad));
        if (linea.cantidad != Decimal4::fromInt(1)) difiere(claveDe(inservibles, m_db, linea.herramienta));
        linea.unidades.push_back(linea.unidad);
        it->second.erase(linea.unidad);
    }
    for (LineaBaja& linea : lineas) {
        auto it = nombradas.find(linea.herramienta);
        if (it == nombradas.end()) continue;
        while (!it->second.empty() && Decimal4::fromInt(qint64(linea.unidades.size())) < linea.cantidad) {
            linea.unidades.push_back(*it->second.begin());
            it->second.erase(it->second.begin());
        }
        if (Decimal4::fromInt(qint64(linea.unidades.size())) != linea.cantidad)
            difiere(claveDe(inservibles, m_db, linea.herramienta));
    }

    const std::optional<RecordSet> master = filaRecibida(baja.master);
    QString referencia = master ? campo(*master, u"REFERENCIA").toString() : QString();
    referencia.replace(QStringLiteral("<?>"), QString::number(folioDevolucion));
    referencia = referencia.trimmed().left(LargoReferencia);
    const Value observacion = master ? campo(*master, u"OBSERVACION") : Value();
    const Value usuarioBaja = master ? campo(*master, u"ID_USUARIO") : Value();

    Decimal4 monto;
    std::vector<Decimal4> subtotales;
    for (const LineaBaja& linea : lineas) {
        subtotales.push_back(linea.costo * linea.cantidad);
        monto += subtotales.back();
    }
    const qint64 id =
        m_db.insert(QStringLiteral("INSERT INTO MovimientosMaster (TIPO, ID_CONCEPTO, ID_USUARIO, "
                                   "REFERENCIA, FECHA, OBSERVACION, MONTO) "
                                   "VALUES (2, ?, ?, ?, ?, ?, ?)"),
                    {qint64(ConceptoBaja), usuarioBaja.isNull() ? usuario : usuarioBaja.toInt64(), referencia,
                     fecha, observacion.toString(), monto},
                    QStringLiteral("ID_MASTERMOVIMIENTO"));

    StockLedger ledger(m_db);
    for (size_t i = 0; i < lineas.size(); ++i) {
        const LineaBaja& linea = lineas[i];
        const qint64 idLinea =
            m_db.insert(QStringLiteral("INSERT INTO MovimientosDetalle (ID_MASTERMOVIMIENTO, PARTIDA, "
                                       "ID_HERRAMIENTA, CANTIDAD, COSTO, SUBTOTAL) "
                                       "VALUES (?, ?, ?, ?, ?, ?)"),
                        {id, qint64(i + 1), linea.herramienta, linea.cantidad, linea.costo, subtotales[i]},
                        QStringLiteral("ID_DETALLEMOV"));
        for (qint64 unidad : linea.unidades) {
            m_db.execute(
                QStringLiteral("INSERT INTO MovimientosSeries (ID_DETALLEMOV, ID_SERIE) VALUES (?, ?)"),
                {idLinea, unidad});
            ledger.unitOut(unidad);
        }
    }
    for (const auto& [herramienta, cantidad] : cantidades)
        ledger.takeFromStore(herramienta, cantidad);
    return id;
}

void ResguardosBaja::cancela(qint64 idMovimiento)
{
    if (m_db.execute(QStringLiteral("UPDATE MovimientosMaster SET CANCELADO = -1 WHERE ID_MASTERMOVIMIENTO = "
                                    "? AND CANCELADO = 0"),
                     {idMovimiento}) != 1)
        return; // already undone with its own document
    StockLedger ledger(m_db);
    std::map<qint64, Decimal4> cantidades;
    m_db.forEach(QStringLiteral(
                     "SELECT ID_HERRAMIENTA, CANTIDAD FROM MovimientosDetalle WHERE ID_MASTERMOVIMIENTO = ?"),
                 {idMovimiento},
                 {{QStringLiteral("ID_HERRAMIENTA"), ColumnType::Integer, 0},
                  {QStringLiteral("CANTIDAD"), ColumnType::Decimal, 0}},
                 [&](const Value* v) { cantidades[v[0].toInt64()] += v[1].toDecimal(); });
    for (const auto& [herramienta, cantidad] : cantidades)
        ledger.addToStore(herramienta, cantidad);
    std::vector<qint64> unidades;
    m_db.forEach(
        QStringLiteral(
            "SELECT s.ID_SERIE FROM MovimientosSeries s JOIN MovimientosDetalle d "
            "ON d.ID_DETALLEMOV = s.ID_DETALLEMOV WHERE d.ID_MASTERMOVIMIENTO = ? ORDER BY s.ID_SERIE"),
        {idMovimiento}, {{QStringLiteral("ID_SERIE"), ColumnType::Integer, 0}},
        [&](const Value* v) { unidades.push_back(v[0].toInt64()); });
    for (qint64 unidad : unidades)
        ledger.unitBackIn(unidad);
}
