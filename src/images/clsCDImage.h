#pragma once
// clsCDImage: the program's own picture class. It offers the open-file dialog for pictures (title and
// filter entries in the user's language, through the Ui port), tells picture kinds apart by extension,
// loads pictures — PNG with our own decoder, bmp, gif, jpg, jpeg and ico with Qt's readers — and draws
// reduced copies (thumbnails). Runs over many files raise IniciaBarraAvance, AvanceDeBarra (the
// listener may cancel) and TerminaBarra.
//
// Loading throws ServiceError with an ImageMsg number and changes nothing the caller holds, so a caller
// keeps its previous picture when a file is missing or broken. The language is 0 Spanish (what the
// application sets), 1 English, 2 Portuguese; any other value is Spanish.

#include "Ui.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QRect>
#include <QStringList>

class QLabel;

class clsCDImage : public QObject
{
    Q_OBJECT
public:
    // Bits of SelectedTypeImage, one filter entry each.
    enum FilterBit
    {
        FilterAllFiles = 0x1,
        FilterBitmap = 0x2,
        FilterEnhancedMetafile = 0x8,
        FilterGif = 0x20,
        FilterIcon = 0x40,
        FilterJpg = 0x80,
        FilterPng = 0x100,
        FilterAllImages = 0x200,
        FilterWindowsMetafile = 0x800,
    };

    // Picture kinds of getExtension.
    enum PictureKind
    {
        KindPng = 0,
        KindIcon = 1,
        KindPicture = 2,
        KindOther = 3
    };

    explicit clsCDImage(Ui& ui, QObject* parent = nullptr);

    int language() const { return m_language; }
    void setLanguage(int language) { m_language = language; }

    int SelectedTypeImage() const { return m_filterMask; }
    void setSelectedTypeImage(int mask) { m_filterMask = mask; }

    // Whether the dialog lets the user pick several files (getArrayFilesMultiSelect gives them).
    bool multiSelect() const { return m_multiSelect; }
    void setMultiSelect(bool multiSelect) { m_multiSelect = multiSelect; }

    QString GetTitleFileOpenDialg() const;
    // The filter entries of the mask, in the table's order, captions in the current language.
    QList<FileFilter> filterEntries() const;

    // Shows the open-file dialog starting in `folder`; returns the chosen file's full path (the first
    // one when several may be picked), empty when the user cancels.
    QString ShowOpenFileDialog(const QString& folder = {});
    // The files chosen in the last dialog, full paths, in the order given; empty when cancelled.
    QStringList getArrayFilesMultiSelect() const { return m_chosen; }

    // Kind by the lower-cased text after the last "." of the name: 0 png, 1 ico, 2 bmp gif jpg jpeg, 3
    // anything else (no extension included).
    static int getExtension(const QString& fileName);

    // Decodes a PNG file with our decoder. Throws ServiceError: ImageMsg::PngFileNotFound with the path,
    // ImageMsg::ReadError, or the decoder's message for a broken file.
    static QImage LoadPng(const QString& path);
    // Loads an icon file (the first picture it holds). Throws as LoadPicture.
    static QImage LoadIcon(const QString& path);
    // Loads a picture of any kind: PNG (by extension or signature) with our decoder, the rest with Qt's
    // readers. Throws ServiceError: ImageMsg::FileNotFound with the path, ImageMsg::ReadError.
    static QImage LoadPicture(const QString& path);
    // Decodes a picture held in memory (a stored image): PNG (by `kind` or by its signature) with our
    // decoder, the rest with Qt's readers (`kind` KindIcon reads an icon). Throws ServiceError
    // ImageMsg::ReadError for empty or unreadable bytes, or the decoder's message for a broken PNG.
    static QImage LoadPictureData(QByteArray bytes, int kind = KindOther);

    // Where a picture of `picture` size goes in a box of `box` size: its own size when it fits,
    // otherwise reduced by the larger of the ratios picture / box with its aspect kept; centred.
    static QRect thumbnailRect(const QSize& picture, const QSize& box);
    // The file's picture drawn reduced into an image of the box's size (transparent around it).
    QImage CreateThumbNail(const QString& path, const QSize& box) const;
    // Draws the file's picture reduced into the picture box; on failure throws and the box keeps its
    // picture.
    void CreateThumbNail(const QString& path, QLabel& box) const;
    // Thumbnails of many files with progress events; a file that cannot be loaded gives a null image.
    // Stops early when a listener sets Cancelo; returns the thumbnails made until then.
    QList<QImage> CreateThumbNails(const QStringList& paths, const QSize& box);

signals:
    void IniciaBarraAvance(int TotalRegistros);
    void AvanceDeBarra(int Valor, bool& Cancelo);
    // TerminaBarra is true when the run went to the end, false when a listener cancelled it.
    void TerminaBarra(bool TerminaBarra);

private:
    Ui& m_ui;
    int m_language = 0;
    int m_filterMask = FilterAllImages;
    bool m_multiSelect = false;
    QStringList m_chosen;
};
