#pragma once
// FechaDocumento: the date of a new document (movement, custody, return) — between the earliest date its
// service allows and today, with message 741 when stored documents lie after today (the service refuses
// dates after today, so the date is then today alone) — and dates as the general date format shows them.

#include <QDate>
#include <QString>

class QDateEdit;
struct ScreenContext;

namespace FechaDocumento {

// The dates a new document may carry.
struct RangoFecha
{
    QDate minima;
    QDate maxima;
    QDate mostrada;
    bool aviso = false; // message 741: stored documents lie after today
    bool operator==(const RangoFecha&) const = default;
};
// From today and the earliest date the service allows: [earliest, today] showing today; when the earliest
// lies after today, today alone (documents after today never push a new one forward) and the warning.
RangoFecha rango(const QDate& hoy, const QDate& minimaServicio);

// Today as the session knows it (the work date), or the computer's date without one.
QDate hoy(const ScreenContext& context);
// `fecha` in the general date format, or the short date when that setting is empty.
QString texto(const ScreenContext& context, const QDate& fecha);
// Bounds `caja` by `minimaServicio` and today, gives it the general date format, shows message 741 when
// they cross, and returns the range applied.
RangoFecha acota(const ScreenContext& context, QDateEdit& caja, const QDate& minimaServicio);

} // namespace FechaDocumento
