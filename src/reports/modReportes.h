#pragma once
// modReportes: the one procedure screens print through, and the pieces of printing that several
// screens share — the "Reportes" menu of catalogue reports, the status formulas of custody documents,
// the receipt of a custody or return document.

#include "RecordSet.h"
#include "ReportServices.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

class QMenu;

namespace modReportes {

// Creates a clsDatosReporte, prints with it and releases it; errors go to the caller's error trap.
bool ImprimeReporte(const ReportServices& services, int TipoReporte, const RecordSet* rsRepSel = nullptr,
                    bool ImpAutomatica = false, int Impresion = 0, const QString& EMail = {},
                    const QString& Asunto = {}, const QString& Mensaje = {},
                    const QList<Value>& Parametros = {});

// The status formula of the custody list reports (document status, codes 0 to 4).
QString FormulaEstatusDocumento(const MessageCatalog& catalog);
// The status formula of the receipts (the return state of each line, codes 1 to 5).
QString FormulaEstadoDevolucion(const MessageCatalog& catalog);

// What the receipt step of the custody screens is given.
struct DatosRecibo
{
    qint64 documento = 0;
    int tipo = 1; // 1 custody (report 18), 2 return (report 19)
    QDate fecha;
    QString empleado;
    QString referencia;
    QString comentario;
    QString correo;
    QString almacenista;
};

// A date as the documents show it: in the general date format `formatoFecha`, trimmed, or as the
// system's short date when that format is empty.
QString FechaTexto(const QDate& fecha, const QString& formatoFecha);

// The parameters "1" to "8" of a receipt, in order: number, date (general date format, or the short
// date when it is empty), employee, reference, e-mail, status formula, store keeper, the notes cut to
// 254 characters.
QList<Value> ParametrosRecibo(const DatosRecibo& datos, const QString& formatoFecha,
                              const MessageCatalog& catalog);
// Reads the document's lines (clsSrvResguardos::ObtenDetalleDocumento) and prints report 18 or 19.
bool ImprimeRecibo(const ReportServices& services, const DatosRecibo& datos);

// Fills the "Reportes" menu with the catalogue reports of `modulo` (clsCatalogoReportes::
// ObtenReportesModulo); choosing one calls `imprime` with its kind. Returns how many were added.
int LlenaMenuReportes(QMenu& menu, Database& database, int modulo,
                      const std::function<void(int tipo)>& imprime);

} // namespace modReportes
