/*
 * Works out the allowed date range for a new document and applies it to a date box. rango is the
 * pure rule, hoy and texto supply today and the date format from the session, and acota combines
 * them, showing message 741 when the earliest date lies after today.
 */
#include "FechaDocumento.h"

#include "AppState.h"
#include "ScreenContext.h"
#include "modErrYMsg.h"

#include <QDateEdit>
#include <QLocale>

namespace FechaDocumento {

namespace {
constexpr int MsgFechaAtrasada = 741;
} // namespace

RangoFecha rango(const QDate& hoy, const QDate& minimaServicio)
{
    // With no earliest date, or one not after today, the range ends today and starts at the
    // earliest date or today. For example, earliest day 3 with today day 10 allows days 3 to 10,
    // showing day 10.
    if (!minimaServicio.isValid() || minimaServicio <= hoy)
        return {minimaServicio.isValid() ? minimaServicio : hoy, hoy, hoy, false};
    // An earliest date after today collapses the range to today alone and raises the warning.
    return {hoy, hoy, hoy, true};
}

QDate hoy(const ScreenContext& context)
{
    // An invalid session date falls back to the computer's clock.
    return context.state.today.isValid() ? context.state.today : QDate::currentDate();
}

QString texto(const ScreenContext& context, const QDate& fecha)
{
    const QString formato = context.state.general.FormatoFechaGen.trimmed();
    return formato.isEmpty() ? QLocale().toString(fecha, QLocale::ShortFormat)
                             : fecha.toString(formato).trimmed();
}

RangoFecha acota(const ScreenContext& context, QDateEdit& caja, const QDate& minimaServicio)
{
    const QDate inicio = hoy(context);
    const RangoFecha r = rango(inicio, minimaServicio);
    const QString formato = context.state.general.FormatoFechaGen;
    // An empty format setting uses the locale's short format, matching what texto prints for the
    // same setting.
    caja.setDisplayFormat(formato.isEmpty() ? QLocale().dateFormat(QLocale::ShortFormat) : formato);
    caja.setDateRange(r.minima, r.maxima);
    caja.setDate(r.mostrada);
    if (r.aviso)
        context.messages.showMessage(MsgFechaAtrasada, MsgStyle::Information,
                                     {texto(context, inicio), texto(context, minimaServicio)});
    return r;
}

} // namespace FechaDocumento
