/*
 * Builds a movement document for tests in three record sets: master, detail and unit selection.
 * The constructor writes the one master row, and chained calls add detail lines and unit choices.
 * guarda() appends a blank line and hands all three sets to GuardaMovimiento. linea numbers lines
 * from its own counter, and its unit rows carry that number as PARTIDA. The selection methods add
 * rows without touching the detail.
 */
#include "DocumentoMovimiento.h"

#include "ServiceError.h"

DocumentoMovimiento::DocumentoMovimiento(clsSrvMovimientos& servicio, int tipo, int concepto, QDate fecha)
    : master(servicio.ObtenMasterVacio()), detalle(servicio.ObtenDetalleVacio()),
      series(servicio.ObtenSeriesVacias()), m_servicio(servicio)
{
    master.addNew();
    master.setValue(u"TIPO", tipo);
    // With concept 0, the concept is chosen by whether the type is an entry.
    master.setValue(u"ID_CONCEPTO", concepto ? concepto : tipo == Entrada ? 1 : 5);
    master.setValue(u"ID_USUARIO", -1);
    master.setValue(u"FECHA", fecha);
    master.setValue(u"REFERENCIA", QStringLiteral("prueba"));
    master.setValue(u"MONTO", 0);
    master.update();
}

DocumentoMovimiento& DocumentoMovimiento::linea(qint64 herramienta, const QString& cantidad,
                                                const QString& costo, const QStringList& numeros)
{
    // The counter starts at 0, so the first line is "1". Units named below are tied to that same
    // number.
    ++m_partidas;
    detalle.addNew();
    detalle.setValue(u"PARTIDA", QString::number(m_partidas));
    detalle.setValue(u"ID_HERRAMIENTA", herramienta);
    detalle.setValue(u"CANTIDAD", cantidad);
    detalle.setValue(u"COSTO", costo);
    detalle.update();
    for (const QString& n : numeros) {
        series.addNew();
        series.setValue(u"ID_HERRAMIENTA", herramienta);
        series.setValue(u"PARTIDA", m_partidas);
        series.setValue(u"SERIE_DESC", n);
        series.setValue(u"Ubicacion", 1);
        series.update();
    }
    return *this;
}

DocumentoMovimiento& DocumentoMovimiento::lineaConUnidad(qint64 herramienta, qint64 idSerie)
{
    // The line made by linea is renumbered "1" whatever its count was, and is given the chosen
    // unit.
    linea(herramienta, QStringLiteral("1"));
    detalle.moveLast();
    detalle.setValue(u"PARTIDA", QStringLiteral("1"));
    detalle.setValue(u"ID_SERIE", idSerie);
    detalle.update();
    return *this;
}

DocumentoMovimiento& DocumentoMovimiento::elige(qint64 herramienta, const QStringList& numeros)
{
    RecordSet disponibles = m_servicio.ObtenSeriesDisponibles(herramienta, 0);
    for (disponibles.moveFirst(); !disponibles.isEof(); disponibles.moveNext()) {
        series.addNew();
        for (const char* campo : {"ID_SERIE", "ID_HERRAMIENTA", "SERIE_DESC", "Ubicacion"})
            series.setValue(QString::fromLatin1(campo), disponibles.value(QString::fromLatin1(campo)));
        // Every available unit is added, but only those whose number is in the list are selected.
        // The others go in unselected.
        series.setValue(u"SELECCION", numeros.contains(disponibles.value(u"SERIE_DESC").toString()));
        series.update();
    }
    return *this;
}

DocumentoMovimiento& DocumentoMovimiento::eligePorNumero(qint64 herramienta, const QStringList& numeros)
{
    // Rows carry only the unit number and no ID_SERIE.
    for (const QString& n : numeros) {
        series.addNew();
        series.setValue(u"ID_HERRAMIENTA", herramienta);
        series.setValue(u"SERIE_DESC", n);
        series.setValue(u"SELECCION", true);
        series.update();
    }
    return *this;
}

DocumentoMovimiento& DocumentoMovimiento::eligeUnidad(qint64 herramienta, qint64 idSerie)
{
    series.addNew();
    series.setValue(u"ID_HERRAMIENTA", herramienta);
    series.setValue(u"ID_SERIE", idSerie);
    series.setValue(u"SELECCION", true);
    series.update();
    return *this;
}

DocumentoMovimiento& DocumentoMovimiento::referencia(const QString& texto)
{
    // The master has a single row, and moving to it makes sure the edit lands there.
    master.moveFirst();
    master.setValue(u"REFERENCIA", texto);
    master.update();
    return *this;
}

qint64 DocumentoMovimiento::guarda()
{
    // Every document saved through this class ends with this blank line: "*" with tool -1, the
    // same shape as the blank custody line.
    detalle.addNew();
    detalle.setValue(u"PARTIDA", QStringLiteral("*"));
    detalle.setValue(u"ID_HERRAMIENTA", -1);
    detalle.setValue(u"CANTIDAD", 0);
    detalle.update();
    const qint64 id = m_servicio.GuardaMovimiento(master, detalle, series);
    return id;
}
