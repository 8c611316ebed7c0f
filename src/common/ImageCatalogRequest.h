#pragma once
// ImageCatalogRequest: opens the image catalogue (frmControlImagenes), read-only on one image or to choose
// one for a tool or employee.
//
// In: the mode and the image to show or to select first (-1 none). Out, when choosing: cancelado, and the
// chosen image's id and picture bytes (decoding them is the images subsystem's work).

#include "ScreenContext.h"

#include <QByteArray>
#include <QtGlobal>

struct ImageCatalogRequest
{
    static constexpr int Caption = 2656;
    enum Modo
    {
        Consulta,
        Seleccion
    };

    const ScreenContext& context;
    Modo modo = Consulta;
    qint64 idImagen = -1; // in: the image shown or selected first; out: the image chosen

    bool cancelado = true; // out
    QByteArray imagen{};   // out: the chosen picture
};
