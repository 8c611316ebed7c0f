#pragma once
// ReportPreviewDialog: the report on screen, page by page, with zoom, printing, saving as PDF and the
// report's ISO key, which the user may change here (the change is handed to `isoKeyChanged` and the
// pages are drawn again at once).
//
// It paints through callbacks, so it knows nothing of layouts: one page at a time on screen (only the page
// shown is drawn and kept, so the first page shows as soon as it is laid out, however long the report),
// the whole report on a printer. Page Up / Page Down, Home and End turn the pages. Printing and the PDF
// file name go through the Ui port like every other dialog of the program. Tests drive it with the
// accessors.

#include "ReportPageView.h"

#include <QDialog>
#include <functional>

class MessageCatalog;
class QLineEdit;
class QPrinter;
class QLabel;
class QPainter;
class QPushButton;
class Ui;

class ReportPreviewDialog : public QDialog
{
    Q_OBJECT
public:
    using Paint = std::function<void(QPrinter& printer)>;
    using SavePdf = std::function<void(const QString& path)>;
    // The pages on screen: how many there are, and one of them painted in `printer`'s units.
    struct Pages
    {
        std::function<int(QPrinter& printer)> count;
        std::function<void(int number, int count, QPrinter& printer, QPainter& painter)> paint;
    };

    ReportPreviewDialog(Ui& ui, const MessageCatalog& catalog, const QString& title, const QString& isoKey,
                        QPrinter& printer, Paint paint, Pages pages, SavePdf savePdf,
                        QWidget* parent = nullptr);

    QLineEdit* isoKeyEdit() const { return m_iso; }
    QPushButton* applyIsoButton() const { return m_applyIso; }
    QPushButton* printButton() const { return m_print; }
    QPushButton* pdfButton() const { return m_pdf; }
    ReportPageView* preview() const { return m_preview; }
    int pageCount() const;

    // The key shown now (after any change the user applied).
    QString isoKey() const;
    // Applies the key typed in the box: tells isoKeyChanged and redraws. Nothing when it did not change.
    void applyIsoKey();
    // Asks for a printer through the Ui port and prints; true when it printed.
    bool printPages();
    // Asks for a file through the Ui port and writes the PDF; true when written.
    bool savePdf();

private:
    // Counts the pages again and draws the page shown.
    void refreshPages();
    void showPageNumber();

signals:
    void isoKeyChanged(const QString& key);

private:
    Ui& m_ui;
    const MessageCatalog& m_catalog;
    QPrinter& m_printer;
    Paint m_paint;
    Pages m_pages;
    SavePdf m_savePdf;
    QString m_appliedIso;
    ReportPageView* m_preview;
    QLabel* m_pageLabel;
    QLineEdit* m_iso;
    QPushButton* m_applyIso;
    QPushButton* m_print;
    QPushButton* m_pdf;
};
