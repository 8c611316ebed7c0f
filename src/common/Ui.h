#pragma once
// Ui: the screens' only way to the user and the desktop.
//
// Production code gets QtUi (real message boxes, file dialogs, the wait cursor); tests get ScriptedUi,
// which answers from a script and records everything shown. A screen never calls QMessageBox,
// QFileDialog, QDesktopServices or QDialog::exec directly, so every path through it can be tested
// offscreen.

#include <QString>
#include <QStringList>
#include <QUrl>

class QDialog;
class QWidget;

// Buttons a message box answers with (the classic codes).
namespace MsgButton {
constexpr int Ok = 1;
constexpr int Cancel = 2;
constexpr int Abort = 3;
constexpr int Retry = 4;
constexpr int Ignore = 5;
constexpr int Yes = 6;
constexpr int No = 7;
} // namespace MsgButton

// Message box styles (added together): buttons in the low bits, icon in 16/32/48/64.
namespace MsgStyle {
constexpr int OkOnly = 0;
constexpr int OkCancel = 1;
constexpr int AbortRetryIgnore = 2;
constexpr int YesNoCancel = 3;
constexpr int YesNo = 4;
constexpr int RetryCancel = 5;
constexpr int Critical = 16;
constexpr int Question = 32;
constexpr int Exclamation = 48;
constexpr int Information = 64;
constexpr int DefaultButton2 = 256; // the second button answers Enter (a question whose safe answer is No)
constexpr int DefaultButton3 = 512;
constexpr int ButtonsMask = 0x0F;
constexpr int IconMask = 0x70;
} // namespace MsgStyle

struct FileFilter
{
    QString caption;  // "Imágenes PNG"
    QString patterns; // "*.png;*.PNG" (semicolon- or space-separated)
};

struct FileDialogRequest
{
    QString title;
    QString folder;            // starting folder; empty for the last one used
    QList<FileFilter> filters; // in the order shown
    int selectedFilter = 0;    // index into filters
    QString suggestedName;     // save dialogs
};

enum class PrintTarget
{
    Cancel,
    Preview,
    Printer,
    PdfFile
};

struct PrintChoice
{
    PrintTarget target = PrintTarget::Cancel;
    QString pdfPath; // for PdfFile
};

class Ui
{
public:
    virtual ~Ui() = default;

    // Shows a message box; `style` is a sum of MsgStyle values. Returns the MsgButton pressed.
    virtual int messageBox(const QString& title, const QString& text, int style) = 0;
    // A message with a list of detail lines (the detail dialog).
    virtual void detailBox(const QString& title, const QString& text, const QStringList& details) = 0;

    // File choice; an empty result (or list) means the user cancelled.
    virtual QString chooseOpenFile(const FileDialogRequest& request) = 0;
    virtual QStringList chooseOpenFiles(const FileDialogRequest& request) = 0;
    virtual QString chooseSaveFile(const FileDialogRequest& request) = 0;

    // Where a report goes: preview, printer or a PDF file (with its path).
    virtual PrintChoice choosePrintOutput(const QString& title) = 0;

    // Opens a URL in the desktop's handler (mailto: starts a message). Returns false when it could not.
    virtual bool openUrl(const QUrl& url) = 0;

    virtual void beep() = 0;

    // The hourglass: nested calls count; use BusyCursor rather than calling these directly.
    // A pop at depth 0 is ignored.
    virtual void pushBusy() = 0;
    virtual void popBusy() = 0;
    // Drops every level at once and shows the normal pointer (the error reporter does this); BusyCursor
    // guards still alive afterwards then pop nothing.
    virtual void resetBusy() = 0;

    // Runs one of our own modal dialogs; returns QDialog::Accepted or Rejected. Tests fill the dialog
    // and decide the result in their script.
    virtual int exec(QDialog& dialog) = 0;
};

// Shows the hourglass for the life of the scope, so an exception cannot leave it on.
class BusyCursor
{
public:
    explicit BusyCursor(Ui& ui) : m_ui(ui) { m_ui.pushBusy(); }
    ~BusyCursor() { m_ui.popBusy(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    Ui& m_ui;
};
