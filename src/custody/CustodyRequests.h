#pragma once
// Requests between the custody list and the custody dialogs: the list asks for a new custody document or a
// new return without knowing the dialog that answers (registered by registerCustodyScreens).
//
// In: the e-mail address of the list's current row (the receipt is offered to it) and, for a return, the
// date the list proposes. Out: huboCambios, true when a document was saved, and idActivo, the number of
// the document to select afterwards.

#include "ScreenContext.h"

#include <QDate>
#include <QString>
#include <QtGlobal>

struct CustodyCaptureRequest
{
    static constexpr int Caption = 2800;

    const ScreenContext& context;
    QString correoElectronico;

    bool huboCambios = false; // out
    qint64 idActivo = -1;     // out
};

struct ReturnCaptureRequest
{
    static constexpr int Caption = 2801;

    const ScreenContext& context;
    QDate fechaResguardo;
    QString correoElectronico;

    bool huboCambios = false; // out
    qint64 idActivo = -1;     // out
};
