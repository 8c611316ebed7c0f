#pragma once
// CorreoEmpleado: the e-mail command of every screen whose rows name an employee (employee list, custody
// list, custody queries) — the checks of the address and the mailto: URL that starts a message in the
// user's mail program.
//
// Plain functions; `envia` talks to the user through the screen's context (messages, Ui port).

#include <QString>
#include <QUrl>

struct ScreenContext;

namespace CorreoEmpleado {

// What an e-mail to `correo` answers before anything starts: 722 no address, 723 no "@", 2700 an address
// that is not one (spaces, several "@", characters that would add recipients); 0 when it may be sent.
int revisa(const QString& correo);
// The mailto: URL of a message to `correo` with subject `asunto`; an empty URL when revisa refuses it.
QUrl url(const QString& correo, const QString& asunto);
// The command: refuses a bad address with its message, else starts a message with the subject text
// 10.150 and an empty body (message 2703 when no mail program answers). True when it started.
bool envia(const ScreenContext& context, const QString& correo);
// The same with a subject and body of the caller's (a document's receipt notice).
bool envia(const ScreenContext& context, const QString& correo, const QString& asunto, const QString& cuerpo);

} // namespace CorreoEmpleado
