/*
 * Implements the rules without widgets that the custody editor and the returns screen share, as
 * passes over RecordSets and PartidasDocumento lines held by the screens. On the custody side it
 * checks chosen serial units against line quantities and imports tool packages onto the lines. On
 * the return side it expands pending balances into one row per unit and keeps every state-3 row
 * marked. It also finds rows by scanned or named text and builds the write-off movement from the
 * state-3 returns. Fields are looked up by name each time, and several functions skip a field
 * whose index is negative.
 */
#include "ReglasResguardo.h"

#include "ResguardosCampos.h"
#include "clsSrvResguardos.h"

#include <set>

namespace ReglasResguardo {

namespace {
constexpr int MsgSinSeries = 686;
constexpr int MsgUnidadRepetida = 2805;

// Only the stored value is trimmed here; callers trim the searched text, and case is ignored, so "
// AB12 " matches "ab12".
bool mismoTexto(const Value& valor, const QString& texto)
{
    return valor.toString().trimmed().compare(texto, Qt::CaseInsensitive) == 0;
}
} // namespace

PartidasDocumento::Mensajes mensajes()
{
    PartidasDocumento::Mensajes m;
    m.sinPartidas = 709;
    m.sinClave = 712;
    m.sinCantidad = 581;
    m.excede = 575;
    return m;
}

int elegidas(const RecordSet& series, qint64 idHerramienta)
{
    const int herramienta = series.fieldIndex(u"ID_HERRAMIENTA");
    const int seleccion = series.fieldIndex(u"SELECCION");
    int n = 0;
    // If either field is absent, the loop does not run and the count is 0.
    for (int fila = 0; herramienta >= 0 && seleccion >= 0 && fila < series.recordCount(); ++fila)
        if (series.valueAt(fila, herramienta).toInt64() == idHerramienta &&
            series.valueAt(fila, seleccion).toBool())
            ++n;
    return n;
}

void quitaSeries(RecordSet& series, qint64 idHerramienta)
{
    const int herramienta = series.fieldIndex(u"ID_HERRAMIENTA");
    // The walk goes backwards so a deletion does not shift rows still to be visited; deleteRecord
    // works on the current row, so the row is made current first.
    for (int fila = series.recordCount() - 1; herramienta >= 0 && fila >= 0; --fila) {
        if (series.valueAt(fila, herramienta).toInt64() != idHerramienta) continue;
        series.setAbsolutePosition(fila);
        series.deleteRecord();
    }
}

QList<PartidasDocumento::Falla> revisaSeries(const PartidasDocumento& partidas, const RecordSet& series)
{
    QList<PartidasDocumento::Falla> fallas;
    const int herramienta = series.fieldIndex(u"ID_HERRAMIENTA");
    const int seleccion = series.fieldIndex(u"SELECCION");
    const int idSerie = series.fieldIndex(u"ID_SERIE");
    const int texto = series.fieldIndex(u"SERIE_DESC");
    for (int fila = 0; fila < partidas.filas(); ++fila) {
        // Blank lines and lines whose tool has no serial numbers are not checked.
        if (partidas.esBlanco(fila) || !partidas.valor(fila, u"SERIE").toBool()) continue;
        const qint64 id = partidas.valor(fila, u"ID_HERRAMIENTA").toInt64();
        const QString numero = QString::number(partidas.partida(fila));
        const QString campo = QStringLiteral("CANTIDAD");
        // vistas collects the unit ids chosen for this line's tool; the first id seen twice
        // supplies the repeated unit's text for message 2805.
        std::set<qint64> vistas;
        QString repetida;
        int cuenta = 0;
        for (int s = 0; s < series.recordCount(); ++s) {
            if (series.valueAt(s, herramienta).toInt64() != id || !series.valueAt(s, seleccion).toBool())
                continue;
            ++cuenta;
            // Without an ID_SERIE field no duplicate can be found, and only the count is checked.
            if (idSerie >= 0 && !vistas.insert(series.valueAt(s, idSerie).toInt64()).second &&
                repetida.isEmpty())
                repetida = texto >= 0 ? series.valueAt(s, texto).toString() : QString();
        }
        // A duplicate takes precedence over the count check, so each line gives at most one
        // failure, always on field CANTIDAD. For example, quantity 3 with two chosen units gives
        // 686, while quantity 2 with one unit chosen twice gives 2805. If the repeated unit's text
        // is empty, the line falls through to the count check.
        if (!repetida.isEmpty())
            fallas.append({MsgUnidadRepetida, fila, campo, {repetida, numero}});
        else if (cuenta == 0 || Decimal4::fromInt(cuenta) != partidas.valor(fila, u"CANTIDAD").toDecimal())
            fallas.append({MsgSinSeries, fila, campo, {numero}});
    }
    return fallas;
}

Importacion importaPaquete(PartidasDocumento& partidas, RecordSet& herramientas, const RecordSet& paquete)
{
    Importacion hecho;
    for (int p = 0; p < paquete.recordCount(); ++p) {
        const qint64 id = paquete.valueAt(p, paquete.fieldIndex(u"ID_HERRAMIENTA")).toInt64();
        const Decimal4 cantidad = paquete.valueAt(p, paquete.fieldIndex(u"CANTIDAD")).toDecimal();
        const QString descripcion = paquete.valueAt(p, paquete.fieldIndex(u"DESCRIPCION")).toString();
        // The tool cursor returns to the first row before each search.
        herramientas.moveFirst();
        // An empty tool set or a tool that is not found leaves the package line out.
        if (herramientas.recordCount() == 0 ||
            !herramientas.find(QStringLiteral("ID_HERRAMIENTA = %1").arg(id))) {
            hecho.omitidas.append(descripcion);
            continue;
        }
        const Decimal4 existencia = herramientas.value(u"EXISTENCIAS").toDecimal();
        const int linea = partidas.filaConHerramienta(id, -1);
        if (linea >= 0) {
            // Example: the line holds 4, the package adds 3 and the stock is 6; the total of 7
            // exceeds 6, so the tool is left out and the line keeps 4.
            const Decimal4 total = partidas.valor(linea, u"CANTIDAD").toDecimal() + cantidad;
            if (total > existencia) {
                hecho.omitidas.append(descripcion);
                continue;
            }
            partidas.ponValor(linea, u"CANTIDAD", total);
            ++hecho.sumadas;
            continue;
        }
        // A new line also needs a positive package quantity.
        if (cantidad > existencia || cantidad <= Decimal4()) {
            hecho.omitidas.append(descripcion);
            continue;
        }
        // The tool row that find landed on is current, so ponHerramienta takes that tool for the
        // new line.
        const int fila = partidas.agregaBlanco();
        partidas.ponHerramienta(fila, herramientas);
        partidas.ponValor(fila, u"CANTIDAD", cantidad);
        partidas.ponValor(fila, u"SUBTOTAL", Decimal4());
        ++hecho.agregadas;
    }
    // A blank line is appended after the import, including when the package is empty.
    partidas.agregaBlanco();
    return hecho;
}

QHash<qint64, int> ultimoEstado(const RecordSet& historia)
{
    QHash<qint64, int> estados;
    const int tipo = historia.fieldIndex(u"TIPO");
    const int serie = historia.fieldIndex(u"ID_SERIE");
    const int estado = historia.fieldIndex(u"ESTADO_DEVOLUCION");
    for (int fila = 0; fila < historia.recordCount(); ++fila) {
        const Value unidad = historia.valueAt(fila, serie);
        const Value llego = historia.valueAt(fila, estado);
        // Only kind-2 rows that have both a unit and a state count.
        if (historia.valueAt(fila, tipo).toInt64() != 2 || unidad.isNull() || llego.isNull()) continue;
        estados.insert(unidad.toInt64(), int(llego.toInt64())); // later rows are later returns
    }
    return estados;
}

void llenaDevolucion(RecordSet& filas, const RecordSet& pendientes, const QString& empleado)
{
    // The filter is cleared first, so the row count and the deletions cover the whole set.
    filas.setFilter({});
    while (filas.recordCount() > 0) {
        filas.moveFirst();
        filas.deleteRecord();
    }
    static const QStringView copiados[] = {u"DOCUMENTO",   u"ID_HERRAMIENTA", u"CLAVE_HERRAMIENTA",
                                           u"DESCRIPCION", u"ID_DETALLERESG", u"ID_IMAGEN",
                                           u"ID_SERIE",    u"UNIDAD",         u"TIENE_OBSERVACIONES",
                                           u"OBSERVACION"};
    const Decimal4 uno = Decimal4::fromInt(1);
    for (int p = 0; p < pendientes.recordCount(); ++p) {
        auto leido = [&](QStringView campo) {
            const int c = pendientes.fieldIndex(campo);
            return c < 0 ? Value() : pendientes.valueAt(p, c);
        };
        // Example: a balance of 2.5 gives rows of 1, 1 and 0.5; a zero or negative balance gives
        // no row.
        Decimal4 resta = leido(u"BALANCE").toDecimal();
        while (resta > Decimal4()) {
            const Decimal4 cantidad = resta < uno ? resta : uno;
            resta -= cantidad;
            filas.addNew();
            // Fields missing from the source read as an empty Value, and fields missing from filas
            // are skipped; the source's SERIE_DESC becomes SERIE_DESCRIP.
            for (QStringView campo : copiados)
                if (filas.fieldIndex(campo) >= 0) filas.setValue(campo, leido(campo));
            filas.setValue(u"SERIE_DESCRIP", leido(u"SERIE_DESC"));
            filas.setValue(u"CANTIDAD", cantidad);
            // The state is stored as text, which estado() parses back.
            filas.setValue(u"ESTADO_DEVOLUCION", QString::number(EstadoBueno));
            filas.setValue(u"DEVOLVER", false);
            filas.setValue(u"NOMBRE_EMPLEADO", empleado);
            filas.update();
        }
    }
}

int estado(const RecordSet& filas, int fila)
{
    // A text that is not a number gives 0, which lies outside the states 1 to 5.
    return int(filas.valueAt(fila, filas.fieldIndex(u"ESTADO_DEVOLUCION")).toString().toInt());
}

void marca(RecordSet& filas, int fila, bool devolver)
{
    // Rows out of range are ignored.
    if (fila < 0 || fila >= filas.recordCount()) return;
    const bool inservible = estado(filas, fila) == EstadoInservible;
    // setValue and update work on the current row, so the cursor moves to fila first.
    filas.setAbsolutePosition(fila);
    filas.setValue(u"DEVOLVER", devolver);
    if (!devolver && inservible) filas.setValue(u"ESTADO_DEVOLUCION", QString::number(EstadoBueno));
    filas.update();
}

void ponEstado(RecordSet& filas, int fila, int nuevo)
{
    // States outside EstadoBueno to EstadoMaximo are ignored, so a 0 from an empty combo changes
    // nothing.
    if (fila < 0 || fila >= filas.recordCount() || nuevo < EstadoBueno || nuevo > EstadoMaximo) return;
    filas.setAbsolutePosition(fila);
    filas.setValue(u"ESTADO_DEVOLUCION", QString::number(nuevo));
    // Choosing state 3 marks the row; any other state leaves the mark as it was.
    if (nuevo == EstadoInservible) filas.setValue(u"DEVOLVER", true);
    filas.update();
}

int filaEscaneada(const RecordSet& filas, const QString& texto)
{
    const QString buscado = texto.trimmed();
    if (buscado.isEmpty()) return -1;
    const int devolver = filas.fieldIndex(u"DEVOLVER");
    // Every row's serial number is tried before any tool key, so a serial match wins even on a
    // later row.
    for (QStringView campo : {u"SERIE_DESCRIP", u"CLAVE_HERRAMIENTA"}) {
        const int c = filas.fieldIndex(campo);
        for (int fila = 0; fila < filas.recordCount(); ++fila)
            if (!filas.valueAt(fila, devolver).toBool() && mismoTexto(filas.valueAt(fila, c), buscado))
                return fila;
    }
    return -1;
}

int marcaDocumento(RecordSet& filas, qint64 documento)
{
    const int c = filas.fieldIndex(u"DOCUMENTO");
    const int devolver = filas.fieldIndex(u"DEVOLVER");
    int n = 0;
    for (int fila = 0; fila < filas.recordCount(); ++fila) {
        // Rows already marked are skipped and not counted; marca leaves their state as it is.
        if (filas.valueAt(fila, c).toInt64() != documento || filas.valueAt(fila, devolver).toBool()) continue;
        marca(filas, fila, true);
        ++n;
    }
    return n;
}

int marcadas(const RecordSet& filas)
{
    const int devolver = filas.fieldIndex(u"DEVOLVER");
    int n = 0;
    for (int fila = 0; fila < filas.recordCount(); ++fila)
        if (filas.valueAt(fila, devolver).toBool()) ++n;
    return n;
}

int filaNombrada(const RecordSet& filas, const QStringList& argumentos)
{
    // Unlike filaEscaneada, this search includes marked rows; each argument is trimmed and blank
    // ones are ignored.
    for (QStringView campo : {u"SERIE_DESCRIP", u"CLAVE_HERRAMIENTA"}) {
        const int c = filas.fieldIndex(campo);
        for (int fila = 0; fila < filas.recordCount(); ++fila)
            for (const QString& a : argumentos)
                if (!a.trimmed().isEmpty() && mismoTexto(filas.valueAt(fila, c), a.trimmed())) return fila;
    }
    return -1;
}

std::optional<BajaDevolucion> baja(const RecordSet& filas, RecordSet master, RecordSet detalle,
                                   RecordSet series, const QString& referencia, qint64 usuario,
                                   const QDate& fecha)
{
    bool alguna = false;
    auto valor = [&](int fila, QStringView campo) { return filas.valueAt(fila, filas.fieldIndex(campo)); };
    for (int fila = 0; fila < filas.recordCount(); ++fila) {
        // Only rows that are both marked and in state 3 go into the write-off.
        if (!valor(fila, u"DEVOLVER").toBool() || estado(filas, fila) != EstadoInservible) continue;
        alguna = true;
        detalle.addNew();
        detalle.setValue(u"PARTIDA", QStringLiteral("1"));
        for (QStringView campo : {u"ID_HERRAMIENTA", u"CLAVE_HERRAMIENTA", u"DESCRIPCION", u"ID_SERIE"})
            if (detalle.fieldIndex(campo) >= 0) detalle.setValue(campo, valor(fila, campo));
        detalle.setValue(u"CANTIDAD", valor(fila, u"CANTIDAD").toDecimal());
        // Cost, subtotal and stock are set to zero where the detail set has those fields.
        for (QStringView campo : {u"COSTO", u"SUBTOTAL", u"EXISTENCIAS"})
            if (detalle.fieldIndex(campo) >= 0) detalle.setValue(campo, Decimal4());
        detalle.update();
        const QString serie = valor(fila, u"SERIE_DESCRIP").toString();
        // A row without a serial number adds no series row.
        if (serie.isEmpty()) continue;
        series.addNew();
        series.setValue(u"ID_HERRAMIENTA", valor(fila, u"ID_HERRAMIENTA"));
        if (series.fieldIndex(u"ID_SERIE") >= 0) series.setValue(u"ID_SERIE", valor(fila, u"ID_SERIE"));
        series.setValue(u"SERIE_DESC", serie);
        series.setValue(u"SELECCION", true);
        if (series.fieldIndex(u"NOMBRE_EMPLEADO") >= 0)
            series.setValue(u"NOMBRE_EMPLEADO", valor(fila, u"NOMBRE_EMPLEADO"));
        series.update();
    }
    // With no qualifying row, nothing is returned and the header set gets no row.
    if (!alguna) return std::nullopt;
    master.addNew();
    // The header is a movement with TIPO 2 and concept ResguardosCampos::ConceptoBaja, with empty
    // notes and an amount of zero.
    master.setValue(u"TIPO", qint64(2));
    master.setValue(u"ID_CONCEPTO", qint64(ResguardosCampos::ConceptoBaja));
    master.setValue(u"ID_USUARIO", usuario);
    master.setValue(u"REFERENCIA", referencia);
    master.setValue(u"FECHA", fecha);
    master.setValue(u"OBSERVACION", QString());
    master.setValue(u"MONTO", Decimal4());
    master.update();
    return BajaDevolucion{std::move(master), std::move(detalle), std::move(series)};
}

} // namespace ReglasResguardo
