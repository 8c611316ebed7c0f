#pragma once
// ReglasListaEmpleados: the rules of the employee list that need no widget — the sort text with the
// name as tie-break, the row-dependent command states, and the checks of an e-mail to an employee with
// the mailto: URL that starts it.
//
// Plain functions over values; no state, no cost beyond the text they build.

#include "Value.h"

#include <QString>
#include <QUrl>

class ReglasListaEmpleados
{
public:
    // The record set's sort text for field `campo` and direction word `direccion` ("ASC"/"DESC"): the
    // field, then the name in the same direction unless the field is the name. Empty field: no sort.
    static QString textoOrden(const QString& campo, const QString& direccion);

    // The e-mail command is offered for a row with an address.
    static bool correoActivo(const Value& correo);

    // What an e-mail to `correo` answers before anything starts: 722 no address, 723 no "@", 2700 an
    // address that is not one (spaces, several "@", characters that would add recipients); 0 when it
    // may be sent.
    static int revisaCorreo(const QString& correo);
    // The mailto: URL of a message to `correo` with subject `asunto`; an empty URL when revisaCorreo
    // refuses the address.
    static QUrl urlCorreo(const QString& correo, const QString& asunto);
};
