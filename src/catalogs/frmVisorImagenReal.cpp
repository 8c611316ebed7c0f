/*
 * Implements the image viewer. The decoded picture is kept unscaled in m_imagen, and dibuja()
 * rebuilds the label's pixmap from it whenever the picture or the fit mode changes, or the window
 * is resized while fitting. muestraImagen reads the bytes through clsSrvImagenes and decodes them
 * with clsCDImage, raising a ServiceError for each failure inside messages.trap; abre uses the
 * trap's result to decide whether to show the dialog at all. Printing asks the Ui port for a
 * target and paints the picture at 150 dpi through pintaEn.
 */
#include "frmVisorImagenReal.h"

#include "ImageViewerRequest.h"
#include "ServiceError.h"
#include "Ui.h"
#include "clsCDImage.h"
#include "clsSrvImagenes.h"
#include "modErrYMsg.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Texts of the image section for the title and buttons; MsgImagenIlegible is raised when the bytes
// cannot be decoded.
constexpr int SeccionImagenes = 12;
constexpr int TxtTitulo = 2714;
constexpr int TxtAjustar = 2715;
constexpr int TxtImprimir = 2716;
constexpr int TxtSalir = 2717;
constexpr int MsgImagenIlegible = 2374;

void pintaEn(QPaintDevice& destino, const QImage& imagen)
{
    // About the size it has on screen (a 96 dpi pixel is two 150 dpi dots); reduced when the page is
    // smaller.
    QPainter p(&destino);
    const QSize pagina(destino.width(), destino.height());
    // Worked case: a 1600×1000 picture doubles to 3200×2000 dots. On a page 1200×1700 dots that is
    // too wide, so it is scaled with its ratio kept to 1200×750.
    QSize tamano = imagen.size() * 2;
    if (tamano.width() > pagina.width() || tamano.height() > pagina.height())
        tamano = tamano.scaled(pagina, Qt::KeepAspectRatio);
    // Drawn from the page's top-left corner.
    p.drawImage(QRect(QPoint(0, 0), tamano), imagen);
}

} // namespace

frmVisorImagenReal::frmVisorImagenReal(const ScreenContext& context, QWidget* parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmVisorImagenReal"));
    const modErrYMsg& m = context.messages;
    setWindowTitle(m.text(TxtTitulo, SeccionImagenes));
    // Created without a parent; setWidget hands ownership to the scroll area.
    picImagen = new QLabel;
    picImagen->setAlignment(Qt::AlignCenter);
    // The filter lets eventFilter catch double clicks on the picture.
    picImagen->installEventFilter(this);
    scrImagen = new QScrollArea(this);
    scrImagen->setWidget(picImagen);
    scrImagen->setAlignment(Qt::AlignCenter);
    // Not resizable, so the label keeps the size dibuja gives it and the scroll bars appear when
    // it is larger than the viewport.
    scrImagen->setWidgetResizable(false);
    const auto boton = [this](const QString& texto, const char* icono) {
        auto* b = new QToolButton(this);
        b->setText(texto);
        b->setIcon(QIcon::fromTheme(QString::fromLatin1(icono)));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        return b;
    };
    cmdAjustar = boton(m.text(TxtAjustar, SeccionImagenes), "zoom-fit-best");
    cmdAjustar->setCheckable(true);
    cmdImprimir = boton(m.text(TxtImprimir, SeccionImagenes), "document-print");
    cmdSalir = boton(m.text(TxtSalir, SeccionImagenes), "window-close");
    auto* barra = new QHBoxLayout;
    barra->addWidget(cmdAjustar);
    barra->addWidget(cmdImprimir);
    barra->addStretch(1);
    barra->addWidget(cmdSalir);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(barra);
    layout->addWidget(scrImagen, 1);
    resize(720, 560);
    // setAjustar only calls setChecked when the state differs, so this connection does not loop.
    connect(cmdAjustar, &QToolButton::toggled, this, &frmVisorImagenReal::setAjustar);
    connect(cmdImprimir, &QToolButton::clicked, this, [this] {
        // Printing runs inside the message trap, so a failure there is handled by it rather than
        // escaping the click handler.
        m_context.messages.trap(QStringLiteral("frmVisorImagenReal.mnuImprimir"), [&] { imprime(); });
    });
    connect(cmdSalir, &QToolButton::clicked, this, &QDialog::accept);
}

void frmVisorImagenReal::abre(ImageViewerRequest& request)
{
    frmVisorImagenReal visor(request.context);
    // When loading fails the dialog is discarded without ever appearing.
    if (visor.muestraImagen(request.idImagen)) request.context.ui.exec(visor);
}

void frmVisorImagenReal::setImagen(const QImage& imagen)
{
    m_imagen = imagen;
    dibuja();
}

bool frmVisorImagenReal::muestraImagen(qint64 idImagen)
{
    return m_context.messages.trap(QStringLiteral("frmVisorImagenReal.Form_Load"), [&] {
        // Each failure leaves as a ServiceError inside the trap, so the function returns whatever
        // the trap answers for it.
        if (!m_context.imagenes) throw ServiceError(2706);
        const QByteArray bytes = clsSrvImagenes(*m_context.imagenes).ObtenImagen(idImagen);
        if (bytes.isEmpty()) throw ServiceError(2702);
        try {
            setImagen(clsCDImage::LoadPictureData(bytes));
        } catch (const ServiceError& e) {
            // The decoding error is re-raised under MsgImagenIlegible, with the image id as its
            // argument and the original detail kept.
            throw ServiceError(MsgImagenIlegible, {QString::number(idImagen)}, e.detail());
        }
    });
}

void frmVisorImagenReal::setAjustar(bool ajustar)
{
    m_ajustar = ajustar;
    // Keeps the button in step when called directly. When the call comes from the button's own
    // toggle, the states already match and no second signal follows.
    if (cmdAjustar->isChecked() != ajustar) cmdAjustar->setChecked(ajustar);
    dibuja();
}

void frmVisorImagenReal::dibuja()
{
    // With no picture, the label is emptied and shrunk instead of being scaled.
    if (m_imagen.isNull()) {
        picImagen->setPixmap(QPixmap());
        picImagen->adjustSize();
        return;
    }
    // Worked case on a screen with ratio 2: a 1000×800 picture is 500×400 logical. Fitted into a
    // 304×204 viewport (an area of 300×200), it becomes 250×200 logical, that is 500×400 device
    // pixels.
    const qreal dpr = devicePixelRatioF();
    // Its own size: one picture pixel per device pixel. Fitted: reduced to the visible area, never
    // enlarged.
    QSizeF vista = QSizeF(m_imagen.size()) / dpr;
    if (m_ajustar) {
        // The area is the viewport less 4 pixels each way.
        const QSize area = scrImagen->viewport()->size() - QSize(4, 4);
        if (vista.width() > area.width() || vista.height() > area.height())
            vista = vista.scaled(QSizeF(area), Qt::KeepAspectRatio);
    }
    // The 1×1 floor keeps a tiny viewport from asking for an empty scaled image.
    const QSize pixeles = (vista * dpr).toSize().expandedTo(QSize(1, 1));
    // When the size already matches, the stored picture is used as it is and no copy is scaled.
    QImage dibujada = pixeles == m_imagen.size()
                          ? m_imagen
                          : m_imagen.scaled(pixeles, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Setting the ratio makes the pixmap lay out at the logical size vista, so it is shown pixel
    // for pixel.
    dibujada.setDevicePixelRatio(dpr);
    picImagen->setPixmap(QPixmap::fromImage(dibujada));
    // The label must be sized by hand because the scroll area does not resize it.
    picImagen->resize(vista.toSize().expandedTo(QSize(1, 1)));
}

void frmVisorImagenReal::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // At its own size the picture does not depend on the window, so only the fit mode redraws on
    // resize.
    if (m_ajustar) dibuja();
}

void frmVisorImagenReal::imprime()
{
    if (m_imagen.isNull()) return;
    const PrintChoice eleccion = m_context.ui.choosePrintOutput(windowTitle());
    // Cancelling the choice leaves the viewer open; printing to either target closes it below.
    if (eleccion.target == PrintTarget::Cancel) return;
    if (eleccion.target == PrintTarget::PdfFile) {
        QPdfWriter pdf(eleccion.pdfPath);
        // 150 dpi is the resolution pintaEn's doubling of screen pixels assumes.
        pdf.setResolution(150);
        pintaEn(pdf, m_imagen);
    } else {
        // A preview of one picture is the picture itself: both go to the printer.
        QPrinter impresora;
        impresora.setResolution(150);
        pintaEn(impresora, m_imagen);
    }
    accept();
}

bool frmVisorImagenReal::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == picImagen && event->type() == QEvent::MouseButtonDblClick) {
        accept();
        // Returning true consumes the double click after closing.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
