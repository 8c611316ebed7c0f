/*
 * Implements a widget that draws one page into an image it keeps and shows that image centred over
 * a shadow. The setters for page count, page and zoom each clamp their input and call refresh(),
 * which rebuilds the image through the paint callback. paintEvent only copies the stored image.
 */
#include "ReportPageView.h"

#include <QPagedPaintDevice>
#include <QPainter>

ReportPageView::ReportPageView(QPagedPaintDevice& layoutDevice, PaintPage paint, QWidget* parent)
    : QWidget(parent), m_device(layoutDevice), m_paint(std::move(paint))
{
    setBackgroundRole(QPalette::Dark);
    setAutoFillBackground(true);
}

void ReportPageView::setPageCount(int pages)
{
    m_pages = qMax(0, pages);
    // Keeps the page shown within 1..pages, and at 1 when there are no pages; with page 7 shown
    // and the count dropping to 5, the view moves to page 5.
    m_page = qBound(1, m_page, qMax(1, m_pages));
    refresh();
}

void ReportPageView::setPage(int number)
{
    // Clamping comes before the equality test, so asking for page 0 while on page 1 does nothing
    // and emits no signal.
    number = qBound(1, number, qMax(1, m_pages));
    if (number == m_page) return;
    m_page = number;
    refresh();
    emit pageChanged(m_page);
}

void ReportPageView::setZoom(double dotsPerInch)
{
    m_dpi = qBound(24.0, dotsPerInch, 400.0);
    refresh();
}

void ReportPageView::refresh()
{
    const QPageLayout layout = m_device.pageLayout();
    const int screenDpi = qRound(m_dpi);
    // The image holds the full sheet, margins included, at the screen resolution; a portrait
    // Letter page at 96 dpi is 816 x 1056.
    m_picture = QImage(layout.fullRectPixels(screenDpi).size(), QImage::Format_RGB32);
    m_picture.fill(Qt::white);
    // With no pages the view shows a blank white sheet.
    if (m_pages > 0) {
        // Fonts take their size from the picture's resolution: give it the layout device's, and scale
        // the device's units down to the picture's dots.
        const int deviceDpi = m_device.logicalDpiX();
        m_picture.setDotsPerMeterX(qRound(deviceDpi / 0.0254));
        m_picture.setDotsPerMeterY(qRound(m_device.logicalDpiY() / 0.0254));
        QPainter painter(&m_picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The origin moves to the corner of the printable area, and the scale turns device dots
        // into screen dots; a 1200 dpi device at zoom 96 is scaled by 0.08.
        painter.translate(layout.paintRectPixels(screenDpi).topLeft());
        painter.scale(m_dpi / deviceDpi, m_dpi / m_device.logicalDpiY());
        m_paint(m_page, painter);
    }
    // updateGeometry and adjustSize let the scroll area take up the new size hint after a zoom.
    updateGeometry();
    adjustSize();
    update();
}

QSize ReportPageView::sizeHint() const
{
    // The extra 24 pixels leave room for the 12-pixel gap above the page and the shadow drawn 3
    // pixels down and to the right.
    return m_picture.size() + QSize(24, 24);
}

void ReportPageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPoint at((width() - m_picture.width()) / 2, 12);
    painter.fillRect(QRect(at + QPoint(3, 3), m_picture.size()), Qt::black);
    painter.drawImage(at, m_picture);
}
