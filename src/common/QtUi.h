#pragma once
// QtUi: the production Ui, on Qt Widgets.
//
// Message boxes are QMessageBox with the icon and buttons of the classic style (button captions from
// the catalog, so they read in Spanish whatever Qt's own translations are), answering the classic
// button code. File choices are QFileDialog with the request's filters; a request without a folder
// starts in the last folder used. The print choice is a PrintOutputDialog. The hourglass is
// QApplication's override cursor, set once however deep the nesting; while one of our modal windows is
// up the normal pointer shows, so the user can answer it. Once given the settings store, a dialog run
// through exec() opens at the size the user last gave it (by its object name; never below what its
// contents need, never beyond the screen). Must live on the GUI thread with a QApplication; holds a
// reference to the catalog and to the settings store.

#include "Ui.h"

#include <QMessageBox>

class MessageCatalog;
class modCfgAplicacion;

class QtUi : public Ui
{
public:
    explicit QtUi(const MessageCatalog& catalog);
    ~QtUi() override;

    int messageBox(const QString& title, const QString& text, int style) override;
    void detailBox(const QString& title, const QString& text, const QStringList& details) override;

    QString chooseOpenFile(const FileDialogRequest& request) override;
    QStringList chooseOpenFiles(const FileDialogRequest& request) override;
    QString chooseSaveFile(const FileDialogRequest& request) override;

    PrintChoice choosePrintOutput(const QString& title) override;

    bool openUrl(const QUrl& url) override;
    void beep() override;

    void pushBusy() override;
    void popBusy() override;
    void resetBusy() override;
    int busyDepth() const { return m_busyDepth; }

    int exec(QDialog& dialog) override;
    // From now on the dialogs' sizes are kept in `settings` (null: no longer).
    void rememberDialogSizes(modCfgAplicacion* settings) { m_sizes = settings; }

    // The buttons of a style, in the order shown, as MsgButton codes; and its icon.
    static QList<int> buttonsOfStyle(int style);
    static QMessageBox::Icon iconOfStyle(int style);
    // "Imágenes PNG (*.png *.PNG);;Todos (*)" from the request's filters.
    static QString filterString(const QList<FileFilter>& filters);

private:
    QWidget* dialogParent() const;
    QString startFolder(const FileDialogRequest& request) const;
    void remember(const QString& chosenPath);
    QString buttonCaption(int code) const;
    QString sizeKey(const QDialog& dialog) const;

    const MessageCatalog& m_catalog;
    int m_busyDepth = 0;
    QString m_lastFolder;
    modCfgAplicacion* m_sizes = nullptr;
};
