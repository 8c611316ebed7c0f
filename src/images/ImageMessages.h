#pragma once
// ImageMessages: the catalogued messages of the picture class and its decoders (module 14, 2400–2499).
//
// Errors are thrown as ServiceError with one of these numbers and its arguments, and the error reporter
// looks the text up in the catalog. The same Spanish texts are kept here for the tools that run without
// the catalog (the decoder benchmark's --check output, the fuzz target); a test holds them equal to
// the catalog's rows.

#include <QString>
#include <QStringList>

namespace ImageMsg {
// The picture class's own texts.
constexpr int PngFileNotFound = 2400; // "No se ha encontrado el archivo: " + path
constexpr int FileNotFound = 2401;    // "No se encontró el archivo: " + path
constexpr int ReadError = 2402;       // "Error al leer la imagen"
constexpr int GeneralError = 2403;    // "¡Error general!"
constexpr int HuffmanTable = 2404;    // "Error al crear la tabla de decodificación (estática)."
// PNG structure.
constexpr int NotPng = 2410;
constexpr int Truncated = 2411; // chunk name
constexpr int BadCrc = 2412;    // chunk name
constexpr int NoHeader = 2413;
constexpr int BadHeader = 2414;
constexpr int TooLarge = 2415;      // width, height, max width, max height
constexpr int TooManyBytes = 2416;  // MB needed, MB allowed
constexpr int BadColourType = 2417; // colour type, bit depth
constexpr int BadMethod = 2418;
constexpr int UnknownCritical = 2419; // chunk name
constexpr int NoPalette = 2420;
constexpr int BadPalette = 2421;
constexpr int PaletteIndex = 2422; // index, palette size
constexpr int BadTransparency = 2423;
constexpr int NoImageData = 2424;
constexpr int SplitImageData = 2425;
constexpr int BadChunkOrder = 2426; // chunk name
constexpr int DataTooShort = 2427;
constexpr int DataTooLong = 2428;
constexpr int BadFilter = 2429; // filter type, row
// zlib and deflate streams.
constexpr int BadZlibHeader = 2430;
constexpr int PresetDictionary = 2431;
constexpr int BadBlockType = 2432;
constexpr int BadStoredLength = 2433;
constexpr int BadCode = 2434;
constexpr int DistanceTooFar = 2435; // distance
constexpr int StreamTruncated = 2436;
constexpr int BadAdler = 2437;
constexpr int OutputLimit = 2438; // limit in bytes
} // namespace ImageMsg

// The Spanish text of one of the numbers above with its "<?>" placeholders filled in order; an
// unknown number gives an empty text.
QString imageMessageText(int number, const QStringList& arguments = {});

// Every number above with its template, for the catalog check.
QList<QPair<int, QString>> imageMessageTemplates();
