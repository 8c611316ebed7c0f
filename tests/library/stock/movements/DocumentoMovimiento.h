#pragma once
// DocumentoMovimiento: builds the three record sets of a movement document the way the editor does
// (empty sets from the service, a blank "*" line at the end) and saves them.
//
//   DocumentoMovimiento(mov, Salida).linea(t, "2").elige(s, {"A-1"}).guarda();

#include "ErrorCapture.h"
#include "RecordSet.h"
#include "clsSrvMovimientos.h"

#include <QDate>
#include <QStringList>

constexpr int Entrada = 1;
constexpr int Salida = 2;

class DocumentoMovimiento
{
public:
    // Concept 1 for entries and 5 for exits unless told; dated 2024-03-01 unless told.
    DocumentoMovimiento(clsSrvMovimientos& servicio, int tipo, int concepto = 0,
                        QDate fecha = QDate(2024, 3, 1));

    // A line of `cantidad` pieces at `costo`; for an entry, one serial row per number given.
    DocumentoMovimiento& linea(qint64 herramienta, const QString& cantidad,
                               const QString& costo = QStringLiteral("0"), const QStringList& series = {});
    // A line naming its own unit, as the write-off of a return builds it.
    DocumentoMovimiento& lineaConUnidad(qint64 herramienta, qint64 idSerie);
    // Exit: the tool's units in the store (ObtenSeriesDisponibles), those named chosen.
    DocumentoMovimiento& elige(qint64 herramienta, const QStringList& series);
    // Exit: serial rows with only the tool and the number, chosen.
    DocumentoMovimiento& eligePorNumero(qint64 herramienta, const QStringList& series);
    // Exit: a chosen row naming unit `idSerie` of tool `herramienta`.
    DocumentoMovimiento& eligeUnidad(qint64 herramienta, qint64 idSerie);
    DocumentoMovimiento& referencia(const QString& texto);

    // Appends the blank line and saves; returns the document number.
    qint64 guarda();

    RecordSet master, detalle, series;

private:
    clsSrvMovimientos& m_servicio;
    int m_partidas = 0;
};
