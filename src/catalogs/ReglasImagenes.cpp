/*
 * Measures pictures against the limit of their classification and turns a failed read into its
 * message. revisaArchivo decodes the file through clsCDImage, and on success it passes the size to
 * revisaTamano, which gets its bounds from limite().
 */
#include "ReglasImagenes.h"

#include "ServiceError.h"
#include "clsCDImage.h"

#include <QFileInfo>

namespace {

constexpr int MsgAnchaGrande = 727;
constexpr int MsgImagenGrande = 735;
constexpr int MsgTipoDesconocido = 2704;
constexpr int MsgIlegible = 2705;

} // namespace

QSize ReglasImagenes::limite(int clasificacion)
{
    // Every classification other than 1, including 0 and 3, gets the square limit.
    return clasificacion == 1 ? QSize(710, 85) : QSize(215, 215);
}

ReglasImagenes::Revision ReglasImagenes::revisaTamano(const QSize& tamano, int clasificacion)
{
    const QSize max = limite(clasificacion);
    Revision r;
    r.tamano = tamano;
    // The comparison is strict: a 710×85 logo passes, while 711×85 gets 727 with the arguments
    // "85" and "710".
    if (tamano.height() > max.height() || tamano.width() > max.width()) {
        r.mensaje = clasificacion == 1 ? MsgAnchaGrande : MsgImagenGrande;
        r.argumentos = {QString::number(max.height()), QString::number(max.width())};
    }
    return r;
}

QString ReglasImagenes::descripcionDeArchivo(const QString& ruta)
{
    // completeBaseName cuts at the last dot, so "logo.v2.png" gives "LOGO.V2".
    return QFileInfo(ruta).completeBaseName().toUpper();
}

ReglasImagenes::Revision ReglasImagenes::revisaArchivo(const QString& ruta, int clasificacion)
{
    const QString nombre = QFileInfo(ruta).fileName();
    QImage imagen;
    try {
        imagen = clsCDImage::LoadPicture(ruta);
    } catch (const ServiceError& e) {
        Revision r;
        const bool conocido = clsCDImage::getExtension(ruta) != clsCDImage::KindOther;
        // A known extension, or a path that is no regular file, gives 2705. Only an existing file
        // of an unrecognised kind gives 2704.
        r.mensaje = conocido || !QFileInfo(ruta).isFile() ? MsgIlegible : MsgTipoDesconocido;
        r.argumentos = {nombre};
        if (r.mensaje == MsgIlegible) r.causa = e;
        return r;
    }
    return revisaTamano(imagen.size(), clasificacion);
}
