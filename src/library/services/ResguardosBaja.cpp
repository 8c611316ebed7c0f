/*
 * Checks a return's write-off exit against what the return brings back unusable, and saves it as
 * an exit movement. guarda reads the exit's lines and serial rows, and compares the per-tool
 * quantities and the named units with Inservibles. It throws 2270 for the first tool or unit that
 * differs. Only when everything matches does it build a master record of kind 2 and concept
 * ConceptoBaja, and hand it with the screen's detail and serial sets to clsSrvMovimientos inside
 * the caller's open transaction. cancela passes the undoing to the same service.
 */
#include "ResguardosBaja.h"

#include "FilasRecibidas.h"
#include "ResguardosCampos.h"
#include "ServiceError.h"
#include "clsSrvMovimientos.h"
#include "clsSrvResguardos.h"

#include <vector>

using namespace ResguardosCampos;

namespace {

struct LineaBaja
{
    qint64 herramienta = 0;
    Decimal4 cantidad;
    qint64 unidad = 0; // the unit the line names, or 0
};

// Every mismatch uses the same message 2270; its argument is a tool key, a serial text or a unit
// id.
[[noreturn]] void difiere(const QString& que)
{
    throw ServiceError(2270, {que});
}

// The grid's "*" line and any line without a tool are skipped, both when collecting lines and when
// numbering them for messages.
bool esLineaEnBlanco(const FilasRecibidas& filas, int fila)
{
    if (filas.value(fila, u"PARTIDA").toString().trimmed() == u"*") return true;
    return filas.value(fila, u"ID_HERRAMIENTA").toInt64() <= 0;
}

// The key comes from Inservibles first, then from the catalog. A tool missing from both is named
// by its id.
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

qint64 ResguardosBaja::guarda(Transaction& abierta, const BajaDevolucion& baja,
                              const Inservibles& inservibles, const QDate& fecha, qint64 usuario,
                              qint64 folioDevolucion)
{
    // Lines, in the order received.
    std::vector<LineaBaja> lineas;
    std::map<qint64, Decimal4> cantidades;
    const FilasRecibidas detalle(baja.detalle, FilasRecibidas::Alcance::Todas);
    for (int fila = 0; fila < detalle.count(); ++fila) {
        if (esLineaEnBlanco(detalle, fila)) continue;
        LineaBaja linea;
        linea.herramienta = detalle.value(fila, u"ID_HERRAMIENTA").toInt64();
        linea.cantidad = detalle.value(fila, u"CANTIDAD").toDecimal();
        linea.unidad = detalle.value(fila, u"ID_SERIE").toInt64();
        // The line number in 2261 counts only the lines that are not blank.
        if (linea.cantidad <= Decimal4()) throw ServiceError(2261, {QString::number(lineas.size() + 1)});
        // Lines are summed by tool, so a tool split over lines of 2 and 1 is compared as 3 against
        // its unusable quantity.
        cantidades[linea.herramienta] += linea.cantidad;
        lineas.push_back(linea);
    }
    // The first loop catches tools whose total differs; operator[] gives a tool with no line a
    // zero total, which cannot match a positive quantity. The second loop catches tools on the
    // exit that bring nothing unusable.
    for (const auto& [herramienta, cantidad] : inservibles.cantidades)
        if (cantidades[herramienta] != cantidad) difiere(claveDe(inservibles, m_db, herramienta));
    for (const auto& [herramienta, cantidad] : cantidades)
        if (!inservibles.cantidades.contains(herramienta)) difiere(claveDe(inservibles, m_db, herramienta));

    // Serial rows: each names a unit written off now, and together they name all of them.
    std::map<qint64, std::set<qint64>> nombradas;
    const FilasRecibidas series(baja.series, FilasRecibidas::Alcance::Todas);
    // When the set has a SELECCION column only marked rows count; without it every row counts.
    const bool conSeleccion = series.has(u"SELECCION");
    for (int fila = 0; fila < series.count(); ++fila) {
        if (conSeleccion && !series.value(fila, u"SELECCION").toBool()) continue;
        qint64 unidad = series.value(fila, u"ID_SERIE").toInt64();
        const QString serie = series.value(fila, u"SERIE_DESC").toString().trimmed();
        // A row without a unit id is looked up by its serial text within its tool, with both sides
        // compared through tc_fold.
        if (unidad <= 0) {
            const qint64 herramienta = series.value(fila, u"ID_HERRAMIENTA").toInt64();
            unidad =
                m_db.scalar(QStringLiteral("SELECT ID_SERIE FROM SeriesHerramienta WHERE ID_HERRAMIENTA = ? "
                                           "AND tc_fold(SERIE_DESC) = tc_fold(?)"),
                            {herramienta, serie}, ColumnType::Integer)
                    .toInt64();
        }
        bool encontrada = false;
        // The unit is searched among the written-off units of every tool, not only the row's own
        // tool. A unit found nowhere is reported by its serial text, or by its id when the text is
        // empty.
        for (const auto& [herramienta, unidades] : inservibles.unidades) {
            if (unidades.contains(unidad)) {
                nombradas[herramienta].insert(unidad);
                encontrada = true;
            }
        }
        if (!encontrada) difiere(serie.isEmpty() ? QString::number(unidad) : serie);
    }
    // Set equality per tool: a written-off unit that no row names leaves the sets different, and
    // the tool is reported.
    for (const auto& [herramienta, unidades] : inservibles.unidades)
        if (nombradas[herramienta] != unidades) difiere(claveDe(inservibles, m_db, herramienta));

    // A line that names its unit names one written off now, of its own tool, alone.
    for (const LineaBaja& linea : lineas) {
        // Lines that name no unit were already covered by the quantity check above.
        if (linea.unidad <= 0) continue;
        auto it = nombradas.find(linea.herramienta);
        if (it == nombradas.end() || !it->second.contains(linea.unidad))
            difiere(QString::number(linea.unidad));
        // A line that names a unit must carry exactly 1 of it.
        if (linea.cantidad != Decimal4::fromInt(1)) difiere(claveDe(inservibles, m_db, linea.herramienta));
    }

    // The exit itself, with the kind, concept and date the library decides.
    const FilasRecibidas recibido(baja.master, FilasRecibidas::Alcance::Actual);
    QString referencia = recibido.value(0, u"REFERENCIA").toString();
    // The return's folio replaces the placeholder: "Dev <?>" with folio 15 becomes "Dev 15".
    referencia.replace(QStringLiteral("<?>"), QString::number(folioDevolucion));
    const Value usuarioBaja = recibido.value(0, u"ID_USUARIO");
    RecordSet master({{QStringLiteral("TIPO"), ColumnType::Integer, 0},
                      {QStringLiteral("ID_CONCEPTO"), ColumnType::Integer, 0},
                      {QStringLiteral("ID_USUARIO"), ColumnType::Integer, 0},
                      {QStringLiteral("REFERENCIA"), ColumnType::Text, 0},
                      {QStringLiteral("FECHA"), ColumnType::Date, 0},
                      {QStringLiteral("OBSERVACION"), ColumnType::Text, 0}});
    master.addNew();
    master.setValue(u"TIPO", qint64(2));
    master.setValue(u"ID_CONCEPTO", qint64(ConceptoBaja));
    // A null ID_USUARIO on the received master falls back to the caller's user.
    master.setValue(u"ID_USUARIO", usuarioBaja.isNull() ? usuario : usuarioBaja.toInt64());
    master.setValue(u"REFERENCIA", referencia.trimmed());
    master.setValue(u"FECHA", fecha);
    master.setValue(u"OBSERVACION", recibido.value(0, u"OBSERVACION"));
    master.update();
    // Only the master is built here; the detail and serial sets go to the movements service as
    // received, and its movement id is returned.
    return clsSrvMovimientos::guardaMovimientoEn(abierta, master, baja.detalle, baja.series);
}

void ResguardosBaja::cancela(Transaction& abierta, qint64 idMovimiento)
{
    clsSrvMovimientos::cancelaSalidaEn(abierta, idMovimiento);
}
