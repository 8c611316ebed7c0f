/*
 * Builds and starts the printing of reports. ImprimeReporte hands a request to a clsDatosReporte
 * that exists only for that call. The two formula functions turn message catalog texts into
 * IF/else status expressions. ParametrosRecibo and ImprimeRecibo build the eight receipt
 * parameters and print them over the lines of one document. LlenaMenuReportes fills a menu with
 * the catalogue reports of a module and sends the user's choice back through a callback.
 */
#include "modReportes.h"

#include "AppState.h"
#include "MessageCatalog.h"
#include "Ui.h"
#include "clsCatalogoReportes.h"
#include "clsDatosReporte.h"
#include "clsSrvResguardos.h"

#include <QLocale>
#include <QMenu>

namespace modReportes {

namespace {
// Together with StatusSection, this picks the catalog texts used in the formulas: module
// MessageCatalog::ApplicationModule, section 9.
constexpr int Module = MessageCatalog::ApplicationModule;
constexpr int StatusSection = 9;
} // namespace

bool ImprimeReporte(const ReportServices& services, int TipoReporte, const RecordSet* rsRepSel,
                    bool ImpAutomatica, int Impresion, const QString& EMail, const QString& Asunto,
                    const QString& Mensaje, const QList<Value>& Parametros)
{
    // The report object lives only for this call, so no state carries over from one print to the
    // next.
    clsDatosReporte datos(services);
    return datos.sbImprimeRep(TipoReporte, rsRepSel, ImpAutomatica, Impresion, EMail, Asunto, Mensaje,
                              Parametros);
}

QString FormulaEstatusDocumento(const MessageCatalog& catalog)
{
    // t(n) returns text n of section 9, so each status code's wording comes from the catalog.
    const auto t = [&](int number) { return catalog.text(Module, StatusSection, number); };
    // The pieces as the list reports have always received them, blanks included.
    return QStringLiteral("IF {dao.ESTATUS} = 0 then ") + QStringLiteral(" ''") + QStringLiteral(" else ") +
           QStringLiteral("IF {dao.ESTATUS} = 1 then ") + QStringLiteral(" '") + t(7) + u'\'' +
           QStringLiteral(" else ") + QStringLiteral("IF {dao.ESTATUS} = 2 then ") + u'\'' + t(8) + u'\'' +
           QStringLiteral(" else ") + QStringLiteral("IF {dao.ESTATUS} = 3 then ") + u'\'' + t(9) +
           QStringLiteral("' ") + QStringLiteral(" else ") + QStringLiteral("IF {dao.ESTATUS} = 4 then ") +
           u'\'' + t(10) + u'\'';
}

QString FormulaEstadoDevolucion(const MessageCatalog& catalog)
{
    const auto t = [&](int number) { return catalog.text(Module, StatusSection, number); };
    // Codes 1 to 5 map to texts 31 to 35, each wrapped in single quotes. For example, status 2
    // yields '<text 32>'. A status outside 1 to 5 matches no branch.
    return QStringLiteral("IF {dao.ESTATUS} = 1 then ") + QStringLiteral(" '") + t(31) + u'\'' +
           QStringLiteral(" else ") + QStringLiteral("IF {dao.ESTATUS} = 2 then ") + u'\'' + t(32) + u'\'' +
           QStringLiteral(" else ") + QStringLiteral("IF {dao.ESTATUS} = 3 then ") + u'\'' + t(33) +
           QStringLiteral("' ") + QStringLiteral(" else ") + QStringLiteral("IF {dao.ESTATUS} = 4 then ") +
           u'\'' + t(34) + u'\'' + QStringLiteral(" else ") + QStringLiteral("IF {dao.ESTATUS} = 5 then ") +
           u'\'' + t(35) + u'\'';
}

// Both receipt parameter 2 and the documents use this date rule, so they show the same text.
QString FechaTexto(const QDate& fecha, const QString& formatoFecha)
{
    // A blank format, even spaces only, falls back to the locale's short date. A format such as
    // "dd/MM/yyyy" is applied and the result is trimmed.
    return formatoFecha.trimmed().isEmpty() ? QLocale().toString(fecha, QLocale::ShortFormat)
                                            : fecha.toString(formatoFecha).trimmed();
}

// The report reads these values by position, so the order of the list must not change.
QList<Value> ParametrosRecibo(const DatosRecibo& datos, const QString& formatoFecha,
                              const MessageCatalog& catalog)
{
    // Parameter 6 is the return-state formula, not a value. The comment is cut to its first 254
    // characters, so a 300-character note prints 254.
    return {Value(QString::number(datos.documento)),
            Value(FechaTexto(datos.fecha, formatoFecha)),
            Value(datos.empleado),
            Value(datos.referencia),
            Value(datos.correo),
            Value(FormulaEstadoDevolucion(catalog)),
            Value(datos.almacenista),
            Value(datos.comentario.left(254))};
}

bool ImprimeRecibo(const ReportServices& services, const DatosRecibo& datos)
{
    // The busy cursor covers both the detail query and the print, and it is restored when the
    // function returns.
    BusyCursor busy(services.ui);
    clsSrvResguardos resguardos(services.database);
    // The lines are read with the document number and kind. The record set is passed by address
    // and must stay alive until ImprimeReporte returns, which it does here.
    const RecordSet lineas = resguardos.ObtenDetalleDocumento(datos.documento, datos.tipo);
    const QList<Value> parametros =
        ParametrosRecibo(datos, services.state.general.FormatoFechaGen, services.catalog);
    // Kind 2 prints report 19, and any other kind, including 1, prints report 18. Printing is
    // never automatic and uses no e-mail, subject or message.
    return ImprimeReporte(services, datos.tipo == 2 ? 19 : 18, &lineas, false, 0, {}, {}, {}, parametros);
}

int LlenaMenuReportes(QMenu& menu, Database& database, int modulo,
                      const std::function<void(int tipo)>& imprime)
{
    // The menu is cleared first so that repeated calls do not stack entries.
    menu.clear();
    clsCatalogoReportes catalogo(database);
    const RecordSet reportes = catalogo.ObtenReportesModulo(modulo);
    for (int r = 0; r < reportes.recordCount(); ++r) {
        // Column 0 holds the report kind, read as a 64-bit number and narrowed to int.
        const int tipo = int(reportes.valueAt(r, 0).toInt64());
        QString titulo = reportes.valueAt(r, 1).toString().trimmed();
        // When column 1 is blank, the title falls back to column 2.
        if (titulo.isEmpty()) titulo = reportes.valueAt(r, 2).toString().trimmed();
        QAction* action = menu.addAction(titulo);
        // The lambda captures copies of imprime and tipo. The menu is the connection's context, so
        // the connection ends when the menu is destroyed.
        QObject::connect(action, &QAction::triggered, &menu, [imprime, tipo] { imprime(tipo); });
    }
    // An empty catalogue leaves the menu disabled, and the caller gets 0.
    menu.setEnabled(reportes.recordCount() > 0);
    return reportes.recordCount();
}

} // namespace modReportes
