#pragma once
// AltaMasivaImagenes: many picture files stored at once in the image catalogue — each file that is a
// readable picture within the limits of the classification becomes an image with its file name as
// description; the others are listed with the reason they were refused.
//
// Each file is checked and stored on its own (one transaction each), so a run that is cancelled or meets
// a bad file keeps every picture stored before it and never leaves half an image. The progress callback
// is called after each file with the count done and the total; answering false stops the run there.

#include "ReglasImagenes.h"

#include <QList>
#include <QStringList>
#include <functional>

class Database;

class AltaMasivaImagenes
{
public:
    struct Rechazo
    {
        QString archivo; // the file name without folder
        ReglasImagenes::Revision revision;
    };
    struct Resultado
    {
        QList<qint64> agregadas; // new image ids, in the order of the files
        QList<Rechazo> rechazos;
        bool cancelado = false;
    };
    using Avance = std::function<bool(int hechos, int total)>;

    static Resultado agrega(Database& imagenes, const QStringList& archivos, int clasificacion,
                            const Avance& avance = {});
};
