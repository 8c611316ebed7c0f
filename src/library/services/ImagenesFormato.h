#pragma once
// What the image store records about a picture file without decoding it: its format and its size in
// pixels, read from the file's header (PNG, GIF, BMP, JPEG, ICO). Other files are known by their file name
// extension only, with no size. Reads at most the header bytes (a JPEG's markers up to its frame header);
// never throws: a short or malformed header gives a size of 0 x 0.

#include <QByteArray>
#include <QString>

struct ImagenesFormato
{
    QString
        formato;   // "png", "gif", "bmp", "jpg", "ico", or the lower-cased extension (at most 10 characters)
    int ancho = 0; // 0 when unknown
    int alto = 0;

    // `extension` is used when the bytes carry no signature we know.
    static ImagenesFormato describe(const QByteArray& bytes, const QString& extension);
};
