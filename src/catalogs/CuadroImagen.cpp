/*
 * A picture box that loads an image by id from the session's image database, decodes it in memory
 * and draws it at the screen's device pixel ratio. muestraImagen and eligeImagen set the held id
 * and picture, and both route drawing through ponImagen and dibuja. showEvent redraws once the
 * screen's scale is known. A double click on the picture opens the viewer request. Button handlers
 * and the load run inside the owner's error trap.
 */
#include "CuadroImagen.h"

#include "ImageCatalogRequest.h"
#include "ImageViewerRequest.h"
#include "ScreenRegistry.h"
#include "ServiceError.h"
#include "clsCDImage.h"
#include "clsSrvImagenes.h"
#include "modErrYMsg.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int SeccionHerramientas = 1;
constexpr int TxtEligeImagen = 2371;
constexpr int TxtQuitaImagen = 2372;
constexpr int TxtSinImagen = 2373;
constexpr int MsgImagenIlegible = 2374;

// The bytes go straight to the decoder: no temporary file.
QImage decodifica(const QByteArray& bytes, qint64 idImagen)
{
    try {
        return clsCDImage::LoadPictureData(bytes);
    } catch (const ServiceError& e) {
        // A decode failure is rethrown as the unreadable-image message naming the image id,
        // keeping the decoder's detail.
        throw ServiceError(MsgImagenIlegible, {QString::number(idImagen)}, e.detail());
    }
}

} // namespace

CuadroImagen::CuadroImagen(const ScreenContext& context, const QString& owner, QWidget* parent)
    : QWidget(parent), m_context(context), m_owner(owner)
{
    setObjectName(QStringLiteral("CuadroImagen"));
    const modErrYMsg& m = context.messages;
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFrameShape(QFrame::StyledPanel);
    Image1->setFrameShadow(QFrame::Sunken);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setForegroundRole(QPalette::PlaceholderText);
    Image1->setMargin(0);
    // The frame is added on both sides so the drawing area is exactly Lado square; with a 1-pixel
    // frame the label is 217 by 217.
    Image1->setFixedSize(Lado + 2 * Image1->frameWidth(), Lado + 2 * Image1->frameWidth());
    // The filter lets the box catch double clicks on the label.
    Image1->installEventFilter(this);
    cmdEligeImagen = new QPushButton(m.text(TxtEligeImagen, SeccionHerramientas), this);
    cmdEligeImagen->setObjectName(QStringLiteral("cmdEligeImagen"));
    cmdQuitaImagen = new QPushButton(m.text(TxtQuitaImagen, SeccionHerramientas), this);
    cmdQuitaImagen->setObjectName(QStringLiteral("cmdQuitaImagen"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Image1);
    auto* botones = new QHBoxLayout;
    botones->addWidget(cmdEligeImagen);
    botones->addWidget(cmdQuitaImagen);
    layout->addLayout(botones);
    layout->addStretch(1);
    setTabOrder(cmdEligeImagen, cmdQuitaImagen);

    // Starts empty, which shows the no-image text.
    ponImagen(QImage());
    connect(cmdEligeImagen, &QPushButton::clicked, this,
            [this] { trap(QStringLiteral("cmdEligeImagen"), [&] { eligeImagen(); }); });
    connect(cmdQuitaImagen, &QPushButton::clicked, this,
            [this] { trap(QStringLiteral("cmdQuitaImagen"), [&] { quitaImagen(); }); });
}

void CuadroImagen::trap(const QString& source, const std::function<void()>& body)
{
    m_context.messages.trap(m_owner + u'.' + source, body);
}

void CuadroImagen::muestraImagen(qint64 idImagen)
{
    // Ids of 0 or less all mean no image and are held as -1.
    m_idImagen = idImagen <= 0 ? -1 : idImagen;
    // Clearing first keeps a previous record's picture from staying on screen when this one is
    // missing or fails to load.
    ponImagen(QImage());
    if (m_idImagen < 0) return;
    if (!m_context.imagenes) return; // no image database this session: the box stays empty
    // Its own trap: a picture that cannot be read must not stop the rest of the record being shown.
    trap(QStringLiteral("MuestraImagen"), [&] {
        clsSrvImagenes srv(*m_context.imagenes);
        const QByteArray bytes = srv.ObtenImagen(m_idImagen);
        if (bytes.isEmpty()) {
            m_idImagen = -1; // deleted from the catalogue: the record no longer has one
            return;
        }
        ponImagen(decodifica(bytes, m_idImagen));
    });
}

void CuadroImagen::eligeImagen()
{
    ImageCatalogRequest eleccion{m_context, ImageCatalogRequest::Seleccion, m_idImagen};
    // The box keeps what it held when the request is not opened, is cancelled, or chooses no
    // image.
    if (!m_context.screens.open(eleccion) || eleccion.cancelado || eleccion.idImagen < 0) return;
    const qint64 id = eleccion.idImagen;
    const QByteArray& bytes = eleccion.imagen;
    // The choice stands even when its picture cannot be drawn: the image exists in the catalogue.
    m_idImagen = id;
    // Clearing before decoding leaves the box empty, with the new id kept, when decodifica throws
    // to the click handler's trap.
    ponImagen(QImage());
    if (!bytes.isEmpty()) ponImagen(decodifica(bytes, id));
}

void CuadroImagen::quitaImagen()
{
    m_idImagen = -1;
    ponImagen(QImage());
}

void CuadroImagen::setSoloLectura(bool soloLectura)
{
    cmdEligeImagen->setEnabled(!soloLectura);
    cmdQuitaImagen->setEnabled(!soloLectura);
}

void CuadroImagen::ponImagen(const QImage& imagen)
{
    m_imagen = imagen;
    dibuja();
}

void CuadroImagen::dibuja()
{
    if (m_imagen.isNull()) {
        Image1->setPixmap(QPixmap());
        Image1->setText(m_context.messages.text(TxtSinImagen, SeccionHerramientas));
        return;
    }
    // The size the user sees (its own when it fits, else reduced), drawn with as many device pixels as
    // the screen has there, never more than the picture has.
    const QSize caja(Lado, Lado);
    // A 100x50 picture on a screen of ratio 2 keeps its own size: 200x100 is bounded to 100x50, so
    // it is drawn unscaled at ratio 1. A 430x430 picture at ratio 2 shows as 215x215 and uses all
    // 430x430 pixels at ratio 2.
    const QSize vista = m_imagen.width() <= Lado && m_imagen.height() <= Lado
                            ? m_imagen.size()
                            : m_imagen.size().scaled(caja, Qt::KeepAspectRatio);
    const qreal dpr = devicePixelRatioF();
    const QSize pixeles = (QSizeF(vista) * dpr).toSize().boundedTo(m_imagen.size());
    QImage dibujada = pixeles == m_imagen.size()
                          ? m_imagen
                          : m_imagen.scaled(pixeles, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    dibujada.setDevicePixelRatio(qreal(dibujada.width()) / vista.width());
    Image1->setPixmap(QPixmap::fromImage(dibujada));
}

void CuadroImagen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Redrawing here picks up the real device pixel ratio, which may differ from the one used
    // before the widget was shown.
    dibuja(); // the screen's scale is known once shown
}

bool CuadroImagen::eventFilter(QObject* watched, QEvent* event)
{
    // A double click is consumed only when an image is held; otherwise the label gets the event as
    // usual.
    if (watched == Image1 && event->type() == QEvent::MouseButtonDblClick && m_idImagen >= 0) {
        trap(QStringLiteral("Image1_DblClick"), [&] {
            ImageViewerRequest visor{m_context, m_idImagen};
            m_context.screens.open(visor);
        });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
