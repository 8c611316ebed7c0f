/*
 * Maps the integer message-box style onto a QMessageBox and the clicked button back to a MsgButton
 * code, wraps QFileDialog with a remembered start folder, runs the print-output dialog and counts
 * nested busy requests on one override cursor. Three pieces of state are shared: m_busyDepth,
 * which every modal call reads through NormalPointer; m_lastFolder, updated by remember after each
 * file choice; and m_sizes, consulted by exec through sizeKey. exec applies a stored size before
 * the dialog shows and writes the size back only after it closes.
 */
#include "QtUi.h"

#include "MessageCatalog.h"
#include "PrintOutputDialog.h"
#include "frmMuestraDetalle.h"
#include "modCfgAplicacion.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>

namespace {

constexpr int Module = MessageCatalog::ApplicationModule;
constexpr int Section = 20;
// (style >> 8) & 3 indexes the list from buttonsOfStyle: index 1 in a YesNo box makes No the
// default, and an index past the list leaves Qt's own default.
constexpr int DefaultButtonShift = 8; // MsgStyle::DefaultButton2, DefaultButton3

// The size a window had when it was shown: what it has at the end differs only when the user resized it.
class TamanoAlMostrar : public QObject
{
public:
    // The filter lives exactly as long as this object; m_size stays an invalid QSize until a Show
    // event arrives.
    explicit TamanoAlMostrar(QWidget& window) : m_window(window) { window.installEventFilter(this); }
    ~TamanoAlMostrar() override { m_window.removeEventFilter(this); }
    QSize size() const { return m_size; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_window && event->type() == QEvent::Show) m_size = m_window.size();
        // Returning false lets the Show event go on to the window.
        return false;
    }

private:
    QWidget& m_window;
    QSize m_size;
};

// Codes outside the seven known ones map to NoButton.
QMessageBox::StandardButton standardButton(int code)
{
    switch (code) {
    case MsgButton::Ok:
        return QMessageBox::Ok;
    case MsgButton::Cancel:
        return QMessageBox::Cancel;
    case MsgButton::Abort:
        return QMessageBox::Abort;
    case MsgButton::Retry:
        return QMessageBox::Retry;
    case MsgButton::Ignore:
        return QMessageBox::Ignore;
    case MsgButton::Yes:
        return QMessageBox::Yes;
    case MsgButton::No:
        return QMessageBox::No;
    default:
        return QMessageBox::NoButton;
    }
}

// While a modal window of ours is up, the user needs the normal pointer even under the hourglass.
class NormalPointer
{
public:
    // Pushes an arrow only while the hourglass is up and pops exactly what it pushed when the
    // scope ends, so the busy cursor returns after the modal window closes.
    explicit NormalPointer(bool busy) : m_active(busy)
    {
        if (m_active) QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~NormalPointer()
    {
        if (m_active) QApplication::restoreOverrideCursor();
    }
    NormalPointer(const NormalPointer&) = delete;
    NormalPointer& operator=(const NormalPointer&) = delete;

private:
    bool m_active;
};

} // namespace

QtUi::QtUi(const MessageCatalog& catalog) : m_catalog(catalog) {}

QtUi::~QtUi()
{
    // Drops any hourglass still set so the application's override stack is not left holding the
    // wait cursor.
    resetBusy();
}

QList<int> QtUi::buttonsOfStyle(int style)
{
    using namespace MsgButton;
    // Only the button bits pick the set; unknown values fall back to a lone OK.
    switch (style & MsgStyle::ButtonsMask) {
    case MsgStyle::OkCancel:
        return {Ok, Cancel};
    case MsgStyle::AbortRetryIgnore:
        return {Abort, Retry, Ignore};
    case MsgStyle::YesNoCancel:
        return {Yes, No, Cancel};
    case MsgStyle::YesNo:
        return {Yes, No};
    case MsgStyle::RetryCancel:
        return {Retry, Cancel};
    default:
        return {Ok};
    }
}

QMessageBox::Icon QtUi::iconOfStyle(int style)
{
    switch (style & MsgStyle::IconMask) {
    case MsgStyle::Critical:
        return QMessageBox::Critical;
    case MsgStyle::Question:
        return QMessageBox::Question;
    case MsgStyle::Exclamation:
        return QMessageBox::Warning;
    case MsgStyle::Information:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

QString QtUi::buttonCaption(int code) const
{
    switch (code) {
    case MsgButton::Ok:
        return m_catalog.text(Module, Section, 2050);
    case MsgButton::Cancel:
        return m_catalog.text(Module, Section, 2051);
    case MsgButton::Abort:
        return m_catalog.text(Module, Section, 2052);
    case MsgButton::Retry:
        return m_catalog.text(Module, Section, 2053);
    case MsgButton::Ignore:
        return m_catalog.text(Module, Section, 2054);
    case MsgButton::Yes:
        return m_catalog.text(Module, Section, 2055);
    case MsgButton::No:
        return m_catalog.text(Module, Section, 2056);
    default:
        return {};
    }
}

QWidget* QtUi::dialogParent() const
{
    // Parenting to the topmost modal window keeps a nested box above the dialog that asked for it;
    // without one the active window is used, which may be null.
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

int QtUi::messageBox(const QString& title, const QString& text, int style)
{
    QMessageBox box(iconOfStyle(style), title, text, QMessageBox::NoButton, dialogParent());
    // Plain text, so a message containing < or & shows literally instead of being read as rich
    // text.
    box.setTextFormat(Qt::PlainText);
    const QList<int> codes = buttonsOfStyle(style);
    // The answer comes from this map of the clicked button, not from the box's exec result.
    QHash<QAbstractButton*, int> codeOf;
    for (int code : codes) {
        QPushButton* button = box.addButton(standardButton(code));
        button->setText(buttonCaption(code));
        codeOf.insert(button, code);
    }
    const auto defaultIndex = static_cast<qsizetype>((style >> DefaultButtonShift) & 0x3);
    if (defaultIndex < codes.size()) box.setDefaultButton(standardButton(codes[defaultIndex]));
    // Escape answers Cancel where there is one, and the only button of an OK box.
    if (codes.contains(MsgButton::Cancel))
        box.setEscapeButton(standardButton(MsgButton::Cancel));
    else if (codes.size() == 1)
        box.setEscapeButton(standardButton(codes.first()));

    NormalPointer pointer(m_busyDepth > 0);
    box.exec();
    if (QAbstractButton* clicked = box.clickedButton(); clicked && codeOf.contains(clicked))
        return codeOf.value(clicked);
    // When the box closes with no known clicked button, the answer is Cancel if offered, else the
    // last button: a Yes/No box answers No.
    return codes.contains(MsgButton::Cancel) ? MsgButton::Cancel : codes.last();
}

void QtUi::detailBox(const QString& title, const QString& text, const QStringList& details)
{
    frmMuestraDetalle dialog(m_catalog, title, text, details, dialogParent());
    exec(dialog);
}

QString QtUi::filterString(const QList<FileFilter>& filters)
{
    QStringList parts;
    // Patterns may be split by semicolons or spaces: "*.png;*.PNG" and "*.png *.PNG" both give
    // "(*.png *.PNG)", empty patterns give "(*)", and filters are joined with ";;".
    static const QRegularExpression separators(QStringLiteral("[;\\s]+"));
    for (const FileFilter& f : filters) {
        const QStringList patterns = f.patterns.split(separators, Qt::SkipEmptyParts);
        parts << QStringLiteral("%1 (%2)").arg(f.caption, patterns.isEmpty() ? QStringLiteral("*")
                                                                             : patterns.join(u' '));
    }
    return parts.join(QStringLiteral(";;"));
}

QString QtUi::startFolder(const FileDialogRequest& request) const
{
    return request.folder.isEmpty() ? m_lastFolder : request.folder;
}

void QtUi::remember(const QString& chosenPath)
{
    // Keeps the folder of the chosen path; a cancelled dialog returns empty and leaves the last
    // folder as it was.
    if (!chosenPath.isEmpty()) m_lastFolder = QFileInfo(chosenPath).absolutePath();
}

namespace {
QString selectedFilterOf(const FileDialogRequest& request)
{
    // An out-of-range index gives an empty selection, leaving the filter choice to QFileDialog.
    if (request.selectedFilter < 0 || request.selectedFilter >= request.filters.size()) return {};
    return QtUi::filterString({request.filters[request.selectedFilter]});
}
} // namespace

QString QtUi::chooseOpenFile(const FileDialogRequest& request)
{
    NormalPointer pointer(m_busyDepth > 0);
    QString selected = selectedFilterOf(request);
    const QString path = QFileDialog::getOpenFileName(dialogParent(), request.title, startFolder(request),
                                                      filterString(request.filters), &selected);
    remember(path);
    return path;
}

QStringList QtUi::chooseOpenFiles(const FileDialogRequest& request)
{
    NormalPointer pointer(m_busyDepth > 0);
    QString selected = selectedFilterOf(request);
    const QStringList paths = QFileDialog::getOpenFileNames(
        dialogParent(), request.title, startFolder(request), filterString(request.filters), &selected);
    // Only the first chosen file sets the remembered folder.
    if (!paths.isEmpty()) remember(paths.first());
    return paths;
}

QString QtUi::chooseSaveFile(const FileDialogRequest& request)
{
    NormalPointer pointer(m_busyDepth > 0);
    QString selected = selectedFilterOf(request);
    QString start = startFolder(request);
    if (!request.suggestedName.isEmpty())
        start = start.isEmpty() ? request.suggestedName : QDir(start).filePath(request.suggestedName);
    const QString path = QFileDialog::getSaveFileName(dialogParent(), request.title, start,
                                                      filterString(request.filters), &selected);
    remember(path);
    return path;
}

PrintChoice QtUi::choosePrintOutput(const QString& title)
{
    // The browse function starts in the folder of the path already typed, suggests its file name
    // and offers one PDF filter; going through chooseSaveFile also updates the remembered folder.
    PrintOutputDialog dialog(
        m_catalog, title,
        [this](const QString& current) {
            FileDialogRequest request;
            request.title = m_catalog.text(Module, Section, 2064);
            request.folder = current.isEmpty() ? QString() : QFileInfo(current).absolutePath();
            request.suggestedName = current.isEmpty() ? QString() : QFileInfo(current).fileName();
            request.filters = {{m_catalog.text(Module, Section, 2063), QStringLiteral("*.pdf")}};
            return chooseSaveFile(request);
        },
        dialogParent());
    // A cancelled dialog yields a default-constructed PrintChoice, not the buttons' state.
    if (exec(dialog) != QDialog::Accepted) return {};
    return dialog.choice();
}

bool QtUi::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

void QtUi::beep()
{
    QApplication::beep();
}

void QtUi::pushBusy()
{
    // Only the 0→1 step sets the wait cursor and only 1→0 restores it, so nested pairs leave one
    // entry on Qt's override stack.
    if (m_busyDepth++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtUi::popBusy()
{
    // A pop after resetBusy is ignored instead of driving the depth negative and restoring a
    // cursor that was never set.
    if (m_busyDepth == 0) return; // already reset by the error reporter
    if (--m_busyDepth == 0) QApplication::restoreOverrideCursor();
}

void QtUi::resetBusy()
{
    if (m_busyDepth == 0) return;
    // One restore suffices because only one override was pushed however deep the nesting went.
    m_busyDepth = 0;
    QApplication::restoreOverrideCursor();
}

QString QtUi::sizeKey(const QDialog& dialog) const
{
    // A dialog without a name, or one whose size is fixed, has nothing to remember.
    if (!m_sizes || dialog.objectName().isEmpty() || dialog.minimumSize() == dialog.maximumSize() ||
        (dialog.layout() && dialog.layout()->sizeConstraint() == QLayout::SetFixedSize))
        return {};
    // For a dialog named "frmX" the setting is "TamanoDialogo_frmX".
    return QStringLiteral("TamanoDialogo_") + dialog.objectName();
}

int QtUi::exec(QDialog& dialog)
{
    NormalPointer pointer(m_busyDepth > 0);
    const QString key = sizeKey(dialog);
    if (key.isEmpty()) return dialog.exec();
    // Only "WxH" with one to five digits each is used; anything else opens the dialog at its own
    // size.
    static const QRegularExpression wxh(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$"));
    const QRegularExpressionMatch stored = wxh.match(m_sizes->read(0, key, QString()));
    if (stored.hasMatch()) {
        QSize size(stored.captured(1).toInt(), stored.captured(2).toInt());
        // A stored "300x200" with a minimum hint of 400x250 opens at 400x250, then is cut down to
        // the screen's available size.
        size = size.expandedTo(dialog.minimumSizeHint()).expandedTo(dialog.minimumSize());
        if (const QScreen* screen =
                (dialogParent() ? dialogParent()->screen() : QGuiApplication::primaryScreen()))
            size = size.boundedTo(screen->availableSize());
        dialog.resize(size);
    }
    const TamanoAlMostrar shown(dialog);
    const int result = dialog.exec();
    // Compared with the size at show time, which already includes the resize above, so merely
    // opening a dialog never rewrites the setting.
    if (dialog.size() != shown.size())
        m_sizes->write(0, key, QStringLiteral("%1x%2").arg(dialog.width()).arg(dialog.height()));
    return result;
}
