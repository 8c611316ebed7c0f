#pragma once
// ReglasImagenes: the rules of the image catalogue that need no widget — the size limits of a picture by
// its classification, the description a file name suggests, and the checks of a picture file taken from
// disk, each answering the message it shows with its arguments.
//
// Classification 1 is a wide picture (a logo: at most 85 pixels high and 710 wide); 2 (and 3, read as
// 2) a picture of a tool or an employee (at most 215 by 215). A picture exactly at a limit passes.
// Checking a file decodes it once through the picture class; nothing is stored.

#include "ServiceError.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

class ReglasImagenes
{
public:
    struct Revision
    {
        int mensaje = 0; // 0: the picture may be stored
        QStringList argumentos;
        QSize tamano;                      // the picture's size when it could be read
        std::optional<ServiceError> causa; // 2705: why it could not be read (its second argument)
    };

    // The largest picture of a classification (width × height).
    static QSize limite(int clasificacion);
    // 727 (classification 1) or 735 (the others) with the maximum height and width when `tamano` passes
    // the limit; 0 otherwise.
    static Revision revisaTamano(const QSize& tamano, int clasificacion);
    // The description a picture file suggests: its name without folder and extension, in upper case.
    static QString descripcionDeArchivo(const QString& ruta);
    // Reads and measures the picture file: 2704 for a file that is no picture of a known kind, 2705 for
    // one that cannot be read (missing, damaged; the reason in causa), then the size check.
    static Revision revisaArchivo(const QString& ruta, int clasificacion);
};
