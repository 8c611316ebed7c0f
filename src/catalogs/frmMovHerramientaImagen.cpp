// The tool editor's picture box: showing a tool's stored picture, choosing one from the image catalogue,
// clearing it, and the full-size viewer on a double click.
#include "frmMovHerramienta.h"

#include "AppState.h"
#include "Database.h"
#include "ImageCatalogRequest.h"
#include "ImageViewerRequest.h"
#include "ScreenRegistry.h"
#include "ServiceError.h"
#include "clsSrvImagenes.h"
#include "modErrYMsg.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace {

constexpr int SeccionHerramientas = 1;
constexpr int TxtEligeImagen = 2371;
constexpr int TxtQuitaImagen = 2372;
constexpr int TxtSinImagen = 2373;
constexpr int MsgImagenIlegible = 2374;
// Tool pictures are at most 215 × 215 (the image catalogue refuses larger ones for tools).
constexpr int LadoImagen = 215;

// The bytes go straight to the reader: no temporary file.
QImage decodifica(const QByteArray& bytes, qint64 idImagen)
{
    QImage imagen = QImage::fromData(bytes);
    if (imagen.isNull()) throw ServiceError(MsgImagenIlegible, {QString::number(idImagen)});
    return imagen;
}

} // namespace

void frmMovHerramienta::creaCuadroImagen()
{
    const modErrYMsg& m = m_context.messages;
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFrameShape(QFrame::StyledPanel);
    Image1->setFrameShadow(QFrame::Sunken);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setForegroundRole(QPalette::PlaceholderText);
    Image1->setMargin(0);
    Image1->setFixedSize(LadoImagen + 2 * Image1->frameWidth(), LadoImagen + 2 * Image1->frameWidth());
    Image1->installEventFilter(this);
    cmdEligeImagen = new QPushButton(m.text(TxtEligeImagen, SeccionHerramientas), this);
    cmdQuitaImagen = new QPushButton(m.text(TxtQuitaImagen, SeccionHerramientas), this);
    ponImagen(QImage());
    connect(cmdEligeImagen, &QPushButton::clicked, this,
            [this] { trap(QStringLiteral("cmdEligeImagen"), [&] { eligeImagen(); }); });
    connect(cmdQuitaImagen, &QPushButton::clicked, this,
            [this] { trap(QStringLiteral("cmdQuitaImagen"), [&] { quitaImagen(); }); });
}

void frmMovHerramienta::muestraImagen(qint64 idImagen)
{
    m_idImagen = idImagen < 0 ? -1 : idImagen;
    ponImagen(QImage());
    if (m_idImagen < 0) return;
    // Its own trap: a picture that cannot be read must not stop the rest of the tool being shown.
    if (!m_context.imagenes) return; // no image database this session: the box stays empty
    trap(QStringLiteral("MuestraImagen"), [&] {
        clsSrvImagenes srv(*m_context.imagenes);
        const QByteArray bytes = srv.ObtenImagen(m_idImagen);
        // The image was deleted from the catalogue: the tool no longer has one.
        if (bytes.isEmpty()) {
            m_idImagen = -1;
            return;
        }
        ponImagen(decodifica(bytes, m_idImagen));
    });
}

void frmMovHerramienta::eligeImagen()
{
    ImageCatalogRequest eleccion{m_context, ImageCatalogRequest::Seleccion, m_idImagen};
    if (!m_context.screens.open(eleccion) || eleccion.cancelado || eleccion.idImagen < 0) return;
    const qint64 id = eleccion.idImagen;
    const QByteArray& bytes = eleccion.imagen;
    // The choice stands even when its picture cannot be drawn: the image exists in the catalogue.
    m_idImagen = id;
    ponImagen(QImage());
    if (!bytes.isEmpty()) ponImagen(decodifica(bytes, id));
}

void frmMovHerramienta::quitaImagen()
{
    m_idImagen = -1;
    ponImagen(QImage());
}

void frmMovHerramienta::ponImagen(const QImage& imagen)
{
    if (imagen.isNull()) {
        Image1->setPixmap(QPixmap());
        Image1->setText(m_context.messages.text(TxtSinImagen, SeccionHerramientas));
        return;
    }
    // A picture that fits is shown at its own size; a larger one is reduced, proportions kept.
    const QSize caja(LadoImagen, LadoImagen);
    const QImage ajustada = imagen.width() <= caja.width() && imagen.height() <= caja.height()
                                ? imagen
                                : imagen.scaled(caja, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    Image1->setPixmap(QPixmap::fromImage(ajustada));
}
