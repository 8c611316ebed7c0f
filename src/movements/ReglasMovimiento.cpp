/*
 * Implements the movement rules that need no widget: cleaning a reference, choosing the check
 * messages for an entry or an exit, and counting, resizing and checking a document's serial rows.
 * The serial functions narrow the set to one tool through FiltroSeries, whose destructor clears
 * the filter. Because of that, each function returns the set unfiltered, even when it leaves a
 * loop pass early with continue.
 */
#include "ReglasMovimiento.h"

namespace ReglasMovimiento {

namespace {
constexpr int MsgSinSeries = 686;
constexpr int MsgSerieVacia = 687;
constexpr int MsgSeriesInvalidas = 1060;

QString filtroHerramienta(qint64 idHerramienta)
{
    return QStringLiteral("ID_HERRAMIENTA = %1").arg(idHerramienta);
}

// Filters `series` to one tool for the life of the scope.
class FiltroSeries
{
public:
    // The filter is set in the constructor and cleared in the destructor, so copying is deleted. A
    // copy would clear the filter a second time, while the original is still in scope.
    FiltroSeries(RecordSet& series, const QString& filtro) : m_series(series) { m_series.setFilter(filtro); }
    ~FiltroSeries() { m_series.setFilter({}); }
    FiltroSeries(const FiltroSeries&) = delete;
    FiltroSeries& operator=(const FiltroSeries&) = delete;

private:
    RecordSet& m_series;
};
} // namespace

bool caracterReferenciaValido(QChar c)
{
    return !QStringView(u"/,*.#@\\'").contains(c);
}

// The refused characters are dropped first and the text is cut afterwards. For example, "A/B.C"
// becomes "ABC", and a 25-character text that keeps all its characters is cut to its first 20.
QString limpiaReferencia(const QString& texto)
{
    QString limpio;
    for (QChar c : texto)
        if (caracterReferenciaValido(c)) limpio.append(c);
    return limpio.left(LargoReferencia);
}

PartidasDocumento::Mensajes mensajes(int tipo)
{
    PartidasDocumento::Mensajes m;
    m.sinPartidas = 715;
    m.sinClave = 712;
    m.sinCantidad = 581;
    m.fraccionSerie = 2750;
    // Only an entry carries costoNegativo; any other type gets excede instead.
    if (tipo == Entrada)
        m.costoNegativo = 2751;
    else
        m.excede = 2753;
    return m;
}

int cuentaSeries(const RecordSet& series, qint64 idHerramienta, bool soloElegidas)
{
    const int herramienta = series.fieldIndex(u"ID_HERRAMIENTA");
    const int seleccion = series.fieldIndex(u"SELECCION");
    int n = 0;
    for (int fila = 0; fila < series.recordCount(); ++fila) {
        if (series.valueAt(fila, herramienta).toInt64() != idHerramienta) continue;
        // A set with no SELECCION field counts nothing when only chosen rows are asked for.
        if (soloElegidas && (seleccion < 0 || !series.valueAt(fila, seleccion).toBool())) continue;
        ++n;
    }
    return n;
}

void ajustaSeriesEntrada(RecordSet& series, qint64 idHerramienta, int partida, int cantidad)
{
    // While the filter is in place, recordCount and moveLast see only this tool's rows. For
    // example, 5 rows with cantidad 3 lose the last two.
    FiltroSeries filtro(series, filtroHerramienta(idHerramienta));
    // qMax makes a negative cantidad delete every row of the tool, and the adding loop below then
    // does nothing.
    while (series.recordCount() > qMax(0, cantidad)) {
        series.moveLast();
        series.deleteRecord();
    }
    while (series.recordCount() < cantidad) {
        series.addNew();
        series.setValue(u"PARTIDA", qint64(partida));
        series.setValue(u"ID_HERRAMIENTA", idHerramienta);
        series.setValue(u"Ubicacion", qint64(1));
        series.setValue(u"SELECCION", false);
        series.setValue(u"SERIE_DESC", QString());
        series.update();
    }
}

// A quantity of zero runs only the deleting loop, so the partida value passed is never written.
void quitaSeries(RecordSet& series, qint64 idHerramienta)
{
    ajustaSeriesEntrada(series, idHerramienta, 0, 0);
}

QList<PartidasDocumento::Falla> revisaSeries(const PartidasDocumento& partidas, RecordSet& series, int tipo,
                                             const Validador& valida)
{
    QList<PartidasDocumento::Falla> fallas;
    for (int fila = 0; fila < partidas.filas(); ++fila) {
        // Blank lines and lines without SERIE are skipped.
        if (partidas.esBlanco(fila) || !partidas.valor(fila, u"SERIE").toBool()) continue;
        const qint64 id = partidas.valor(fila, u"ID_HERRAMIENTA").toInt64();
        const QString numero = QString::number(partidas.partida(fila));
        const Decimal4 cantidad = partidas.valor(fila, u"CANTIDAD").toDecimal();
        // An exit counts only the units marked SELECCION, while an entry counts every row of the
        // tool.
        const int cuenta = cuentaSeries(series, id, tipo == Salida);
        const QString campo = QStringLiteral("CANTIDAD");
        // The comparison is done in Decimal4, so a fractional quantity such as 2.5 can never match
        // a count. A line with 3 units and 2 rows fails with MsgSinSeries.
        if (cuenta == 0 || Decimal4::fromInt(cuenta) != cantidad) {
            fallas.append({MsgSinSeries, fila, campo, {numero}});
            continue;
        }
        // An exit needs only the count to match; the blank and validator checks apply to entries.
        if (tipo == Salida) continue;
        FiltroSeries filtro(series, filtroHerramienta(id));
        bool vacia = false;
        // Once a blank row is found, the || skips reading SERIE_DESC on the remaining rows.
        for (series.moveFirst(); !series.isEof(); series.moveNext())
            vacia = vacia || series.value(u"SERIE_DESC").toString().trimmed().isEmpty();
        if (vacia) {
            fallas.append({MsgSerieVacia, fila, campo, {numero}});
            continue;
        }
        // The filter is still active here, so the validator sees only this line's rows. With no
        // validator set, this check is skipped.
        const QString invalida = valida ? valida(series) : QString();
        if (!invalida.isEmpty()) fallas.append({MsgSeriesInvalidas, fila, campo, {invalida}});
    }
    return fallas;
}

} // namespace ReglasMovimiento
