/*
 * Stores each listed file as an image in the image catalogue through the image service, collecting
 * the new ids in file order and a refusal with its reason for every file not stored, and stops
 * early when the progress callback answers false.
 */
#include "AltaMasivaImagenes.h"

#include "clsSrvImagenes.h"

#include <QFileInfo>

AltaMasivaImagenes::Resultado AltaMasivaImagenes::agrega(Database& imagenes, const QStringList& archivos,
                                                         int clasificacion, const Avance& avance)
{
    Resultado r;
    clsSrvImagenes srv(imagenes);
    const int total = int(archivos.size());
    for (int i = 0; i < total; ++i) {
        const QString& ruta = archivos[i];
        // A revision whose message is 0 accepts the file; any other message is the reason it is
        // refused.
        ReglasImagenes::Revision revision = ReglasImagenes::revisaArchivo(ruta, clasificacion);
        if (revision.mensaje == 0) {
            try {
                r.agregadas.append(
                    srv.AgregaImagen(ruta, ReglasImagenes::descripcionDeArchivo(ruta), clasificacion));
            } catch (const ServiceError& e) {
                // A failed store becomes one more refusal, naming the file and keeping the service
                // error as cause, so the remaining files are still tried.
                revision.mensaje = 2705;
                revision.argumentos = {QFileInfo(ruta).fileName()};
                revision.causa = e;
            }
        }
        if (revision.mensaje != 0) r.rechazos.append({QFileInfo(ruta).fileName(), revision});
        // The run is marked cancelled only when files remain: with 3 files, answering false after
        // the third (3 of 3) ends normally, while answering false after the second stops with
        // cancelado set.
        if (avance && !avance(i + 1, total) && i + 1 < total) {
            r.cancelado = true;
            break;
        }
    }
    return r;
}
