#pragma once
// ReciboResguardo: what the custody editor and the returns screen do once a document is saved — offer its
// receipt (message 742; report 18 for a custody document, 19 for a return) and offer to start an e-mail to
// the employee about it in the user's mail program.
//
// The receipt goes through the report service, which asks the user for preview, printer or PDF; the mail
// is a mailto: URL opened through the Ui port, offered only when the employee has an address, and refused
// with a message when the address is not a plain one (it could otherwise add recipients). Errors are
// trapped and reported; the saved document is never touched.

#include "modReportes.h"

struct ScreenContext;

namespace ReciboResguardo {

// The store keeper's name printed on receipts (application setting "Almacenista", empty by default).
QString almacenista(const ScreenContext& context);

// Message 742, then the receipt on yes; then, when `datos.correo` is not empty, message 2808 and the
// e-mail on yes.
void ofrece(const ScreenContext& context, modReportes::DatosRecibo datos);

// Starts the e-mail about the document of `datos` to `datos.correo`, its notes as the body, with the
// checks and messages of every e-mail to an employee (CorreoEmpleado). True when it opened.
bool enviaCorreo(const ScreenContext& context, const modReportes::DatosRecibo& datos);

} // namespace ReciboResguardo
