#pragma once
// ImageViewerRequest: shows one stored picture at full size (frmVisorImagenReal).

#include "ScreenContext.h"

#include <QtGlobal>

struct ImageViewerRequest
{
    static constexpr int Caption = 2657;

    const ScreenContext& context;
    qint64 idImagen = -1;
};
