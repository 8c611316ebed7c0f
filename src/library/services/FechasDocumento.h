#pragma once
// FechasDocumento: the one rule for the date of a new document, movement, custody or return alike.
//
// A document may not be dated after today, nor before the latest standing document of any kind. Today is
// the server's date on PostgreSQL (every workstation agrees on it) and the system date on a file; the
// workstation's work date plays no part. A document already dated after today (a crib made before this
// rule, or saved while a clock was ahead) does not raise the earliest date: the earliest date is then
// today, and the stock verification lists such documents. On a crib without documents any date up to
// today is accepted. Each call is one or two indexed reads.

#include "Database.h"

#include <QDate>

namespace FechasDocumento {

// Today's date as the database sees it.
QDate hoy(Database& db);
// The latest date of a standing (not cancelled) document of any kind, or an invalid date when there is
// none; it may lie after today.
QDate ultima(Database& db);
// Throws 2959 when `fecha` is after today, 2257 when it is before the earliest allowed date.
void revisa(Database& db, const QDate& fecha);
// dd/MM/yyyy, as the library's messages show dates.
QString texto(const QDate& fecha);

} // namespace FechasDocumento
