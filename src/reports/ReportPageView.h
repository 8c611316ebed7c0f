#pragma once
// ReportPageView: one page of a report on screen, drawn at the zoom asked for. It keeps a picture of the
// page it shows and nothing else: turning to another page, changing the zoom or refresh() draws that one
// page again through the callback, so showing the first page of a report costs the same whatever its
// length.
//
// The page's measures come from `layoutDevice` (the printer the report is laid out for): the callback
// paints in that device's units and resolution, and the view scales them to the screen.

#include <QImage>
#include <QWidget>
#include <functional>

class QPagedPaintDevice;

class ReportPageView : public QWidget
{
    Q_OBJECT
public:
    // Paints page `number` (from 1) with a painter set up in the layout device's units.
    using PaintPage = std::function<void(int number, QPainter& painter)>;

    ReportPageView(QPagedPaintDevice& layoutDevice, PaintPage paint, QWidget* parent = nullptr);

    // The pages there are (from the report) and the one shown; the page is kept within 1..pageCount.
    void setPageCount(int pages);
    int pageCount() const { return m_pages; }
    int page() const { return m_page; }
    void setPage(int number);
    // Screen dots per inch of the page (96 is its printed size on a usual screen).
    void setZoom(double dotsPerInch);
    double zoom() const { return m_dpi; }
    // Draws the page shown again (after the report changed).
    void refresh();
    const QImage& picture() const { return m_picture; }

    QSize sizeHint() const override;

signals:
    void pageChanged(int number);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPagedPaintDevice& m_device;
    PaintPage m_paint;
    QImage m_picture;
    int m_pages = 0;
    int m_page = 1;
    double m_dpi = 96;
};
