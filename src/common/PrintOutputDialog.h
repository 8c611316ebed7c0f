#pragma once
// PrintOutputDialog: where a report goes — the preview on screen, the printer, or a PDF file.
//
// The choice is read with choice() after the dialog is accepted. "Aceptar" is enabled only when the
// choice is complete (a PDF file needs its path); a path without a suffix gets ".pdf". The browse
// button asks `browse` for the path (QtUi passes its own save-file choice), so the dialog itself never
// opens another one and can be driven in tests.

#include "Ui.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;
class QRadioButton;
class MessageCatalog;

class PrintOutputDialog : public QDialog
{
    Q_OBJECT
public:
    // `browse` gets the current path and returns the chosen one (empty when cancelled).
    using Browse = std::function<QString(const QString& current)>;

    PrintOutputDialog(const MessageCatalog& catalog, const QString& title, Browse browse,
                      QWidget* parent = nullptr);

    PrintChoice choice() const;
    void setChoice(const PrintChoice& choice);
    bool isComplete() const;

    QRadioButton* previewButton() const { return m_preview; }
    QRadioButton* printerButton() const { return m_printer; }
    QRadioButton* pdfButton() const { return m_pdf; }
    QLineEdit* pathEdit() const { return m_path; }
    QPushButton* okButton() const { return m_ok; }

private:
    void updateState();
    void browseForFile();

    Browse m_browse;
    QRadioButton* m_preview;
    QRadioButton* m_printer;
    QRadioButton* m_pdf;
    QLineEdit* m_path;
    QPushButton* m_browseButton;
    QPushButton* m_ok;
};
