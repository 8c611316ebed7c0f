#pragma once
// ReglasMovimiento: the rules of a movement document in capture that need no widget — the date the
// document may carry, the characters a reference refuses, the serial-number rows of an entry line, and
// the checks before saving with the message and line each failure names.
//
// Serial rows live in the document's series set, matched to lines by tool (ID_HERRAMIENTA): an entry
// has one row per unit with its typed SERIE_DESC; an exit has the tool's units in the store, those going
// out marked SELECCION. Functions that filter the series set leave it unfiltered when they return.

#include "FechaDocumento.h"
#include "PartidasDocumento.h"
#include "RecordSet.h"

#include <QDate>
#include <QList>
#include <functional>

namespace ReglasMovimiento {

constexpr int Entrada = 1;
constexpr int Salida = 2;

// The dates a new document may carry, as every document's (FechaDocumento.h).
using RangoFecha = FechaDocumento::RangoFecha;
inline RangoFecha rangoFecha(const QDate& hoy, const QDate& minimaServicio)
{
    return FechaDocumento::rango(hoy, minimaServicio);
}

// Characters a reference refuses at typing: / , * . # @ \ and the single quote.
bool caracterReferenciaValido(QChar c);
// `texto` without the refused characters, cut to 20 characters.
QString limpiaReferencia(const QString& texto);
constexpr int LargoReferencia = 20;

// The messages of the common line checks for a document of type `tipo`.
PartidasDocumento::Mensajes mensajes(int tipo);

// The series rows of tool `idHerramienta`, and of those the chosen ones.
int cuentaSeries(const RecordSet& series, qint64 idHerramienta, bool soloElegidas);
// Entry: makes the rows of tool `idHerramienta` number `cantidad` (deleting the last ones, or adding rows
// with PARTIDA `partida`, the tool and Ubicacion 1 for the store).
void ajustaSeriesEntrada(RecordSet& series, qint64 idHerramienta, int partida, int cantidad);
// Deletes every row of tool `idHerramienta`.
void quitaSeries(RecordSet& series, qint64 idHerramienta);

// Checks the serial numbers of every serial-numbered line: entries need one row per unit, none blank,
// and `valida` (the service's ValidaSeries over the line's rows) answering empty; exits need as many
// chosen units as the quantity. Every failing line gives its failure (686, 687 or 1060 with the number).
using Validador = std::function<QString(const RecordSet& filasDeLaLinea)>;
QList<PartidasDocumento::Falla> revisaSeries(const PartidasDocumento& partidas, RecordSet& series, int tipo,
                                             const Validador& valida);

} // namespace ReglasMovimiento
