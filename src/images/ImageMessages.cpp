/*
 * Holds a Spanish template for each ImageMsg number and fills in its "<?>" placeholders, so that
 * tools without the message catalog show the same texts. The table is built once, on first use.
 * imageMessageText scans it for one number and substitutes the arguments, and
 * imageMessageTemplates hands out the whole table so it can be compared with the catalog.
 */
#include "ImageMessages.h"

namespace {

// The function-local static is built on the first call. Later calls return the same list, so the
// texts are not rebuilt for each message.
const QList<QPair<int, QString>>& templates()
{
    static const QList<QPair<int, QString>> t = {
        {ImageMsg::PngFileNotFound, QStringLiteral("No se ha encontrado el archivo: <?>")},
        {ImageMsg::FileNotFound, QStringLiteral("No se encontró el archivo: <?>")},
        {ImageMsg::ReadError, QStringLiteral("Error al leer la imagen")},
        {ImageMsg::GeneralError, QStringLiteral("¡Error general!")},
        {ImageMsg::HuffmanTable, QStringLiteral("Error al crear la tabla de decodificación (estática).")},
        {ImageMsg::NotPng, QStringLiteral("El archivo no es una imagen PNG: no empieza con la firma PNG.")},
        {ImageMsg::Truncated,
         QStringLiteral("La imagen PNG está incompleta: el bloque <?> se corta antes de terminar.")},
        {ImageMsg::BadCrc, QStringLiteral("La imagen PNG está dañada: el CRC del bloque <?> no coincide.")},
        {ImageMsg::NoHeader, QStringLiteral("La imagen PNG no empieza con el bloque IHDR.")},
        {ImageMsg::BadHeader, QStringLiteral("La imagen PNG tiene un bloque IHDR no válido.")},
        {ImageMsg::TooLarge,
         QStringLiteral("La imagen PNG mide <?> x <?> píxeles; se admiten de 1 x 1 a <?> x <?>.")},
        {ImageMsg::TooManyBytes,
         QStringLiteral("La imagen PNG ocupa <?> MB al decodificarse; el límite es <?> MB.")},
        {ImageMsg::BadColourType,
         QStringLiteral("La imagen PNG tiene un tipo de color (<?>) o una profundidad (<?>) no válidos.")},
        {ImageMsg::BadMethod,
         QStringLiteral("La imagen PNG usa un método de compresión, filtrado o entrelazado desconocido.")},
        {ImageMsg::UnknownCritical,
         QStringLiteral("La imagen PNG contiene el bloque crítico desconocido <?>.")},
        {ImageMsg::NoPalette, QStringLiteral("La imagen PNG de paleta no tiene bloque PLTE.")},
        {ImageMsg::BadPalette, QStringLiteral("La imagen PNG tiene una paleta (PLTE) no válida.")},
        {ImageMsg::PaletteIndex,
         QStringLiteral("La imagen PNG usa el color <?> de una paleta de <?> colores.")},
        {ImageMsg::BadTransparency,
         QStringLiteral("La imagen PNG tiene un bloque de transparencia (tRNS) no válido.")},
        {ImageMsg::NoImageData, QStringLiteral("La imagen PNG no tiene datos de imagen (IDAT).")},
        {ImageMsg::SplitImageData,
         QStringLiteral("La imagen PNG tiene sus bloques IDAT separados por otros bloques.")},
        {ImageMsg::BadChunkOrder, QStringLiteral("La imagen PNG tiene el bloque <?> fuera de lugar.")},
        {ImageMsg::DataTooShort,
         QStringLiteral("Los datos de la imagen PNG terminan antes de completar la imagen.")},
        {ImageMsg::DataTooLong,
         QStringLiteral("Los datos de la imagen PNG son más de los que la imagen necesita.")},
        {ImageMsg::BadFilter, QStringLiteral("La imagen PNG usa el filtro desconocido <?> en la fila <?>.")},
        {ImageMsg::BadZlibHeader,
         QStringLiteral("Los datos comprimidos tienen un encabezado zlib no válido.")},
        {ImageMsg::PresetDictionary,
         QStringLiteral("Los datos comprimidos piden un diccionario predefinido.")},
        {ImageMsg::BadBlockType, QStringLiteral("Los datos comprimidos tienen un bloque de tipo no válido.")},
        {ImageMsg::BadStoredLength,
         QStringLiteral("Los datos comprimidos tienen un bloque sin comprimir de longitud no válida.")},
        {ImageMsg::BadCode, QStringLiteral("Los datos comprimidos contienen un código no válido.")},
        {ImageMsg::DistanceTooFar,
         QStringLiteral(
             "Los datos comprimidos copian desde <?> bytes atrás, antes del inicio de los datos.")},
        {ImageMsg::StreamTruncated, QStringLiteral("Los datos comprimidos están incompletos.")},
        {ImageMsg::BadAdler, QStringLiteral("La suma Adler-32 de los datos comprimidos no coincide.")},
        {ImageMsg::OutputLimit, QStringLiteral("Los datos descomprimidos pasan del límite de <?> bytes.")},
    };
    return t;
}

} // namespace

QString imageMessageText(int number, const QStringList& arguments)
{
    // A linear search over about thirty-five rows. If a number appeared twice, the first row would
    // win.
    for (const auto& [n, text] : templates()) {
        if (n != number) continue;
        QString out;
        qsizetype next = 0;
        // Placeholders take the arguments in order. Example: TooLarge with {"5000", "10", "4096",
        // "4096"} gives "La imagen PNG mide 5000 x 10 píxeles; se admiten de 1 x 1 a 4096 x 4096."
        for (qsizetype i = 0; i < text.size();) {
            // Near the end of the text, mid returns fewer than three characters, so the comparison
            // fails and no index runs past the end.
            if (text.mid(i, 3) == u"<?>") {
                // A placeholder with no matching argument becomes empty text but still counts, so
                // later placeholders keep their positions. Arguments beyond the last placeholder
                // are ignored.
                if (next < arguments.size()) out += arguments[next];
                ++next;
                i += 3;
            } else {
                out += text[i++];
            }
        }
        return out;
    }
    // Reached only when no row carries the number, which gives the empty text that the header
    // promises.
    return {};
}

QList<QPair<int, QString>> imageMessageTemplates()
{
    // Returns the list by value; QList shares its data implicitly until one side changes it.
    return templates();
}
