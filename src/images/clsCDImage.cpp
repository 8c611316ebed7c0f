/*
 * Builds the title and filters of the picture open-file dialog from tables indexed by language,
 * keeps the files chosen, sorts names by extension, loads pictures and draws thumbnails. Loading
 * reads the whole file into memory first. It then sends PNG bytes (by kind or by signature) to
 * PngDecoder and the rest to a QImageReader over a buffer. Every failure is thrown as a
 * ServiceError. Thumbnails combine LoadPicture and thumbnailRect, and CreateThumbNails repeats
 * that for each file between progress signals.
 */
#include "clsCDImage.h"

#include "ImageMessages.h"
#include "PngChunks.h"
#include "PngDecoder.h"
#include "ServiceError.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include <cmath>
#include <new>

namespace {

// One row of the filter table: bit, pattern, and the caption in Spanish, English and Portuguese.
struct FilterRow
{
    // Tested against m_filterMask; a row is offered only when its bit is set.
    int bit;
    const char* pattern;
    // Indexed by languageIndex: 0 Spanish, 1 English, 2 Portuguese.
    const char* captions[3];
};

// The table's order (0x800 before 0x100 and 0x200). The metafiles have no Portuguese caption of their
// own and use the English one.
const FilterRow kFilters[] = {
    {clsCDImage::FilterAllFiles,
     "*.*",
     {"Todos los Archivos (*.*)", "All Files (*.*)", "Todos os arquivos (*.*)"}},
    {clsCDImage::FilterBitmap,
     "*.bmp",
     {"Imagen de Mapa de Bits (*.bmp)", "Bitmap Image (*.bmp)", "Imagem de bitmap (*.bmp)"}},
    {clsCDImage::FilterEnhancedMetafile,
     "*.emf",
     {"Meta archivo mejorado (*.emf)", "Enhanced Metafile (*.emf)", "Enhanced Metafile (*.emf)"}},
    {clsCDImage::FilterGif, "*.gif", {"archivos GIF (*.gif)", "GIF files (*.gif)", "arquivos GIF (*.gif)"}},
    {clsCDImage::FilterIcon,
     "*.ico",
     {"Archivos de Iconos (*.ico)", "Files Icons (*.ico)", "Arquivos Ícones (*.ico)"}},
    {clsCDImage::FilterJpg, "*.jpg", {"Archivo JPG (*.jpg)", "JPG files (*.jpg)", "arquivos JPG (*.jpg)"}},
    {clsCDImage::FilterWindowsMetafile,
     "*.wmf",
     {"Windows Metafile (*.wmf)", "Windows Metafile (*.wmf)", "Windows Metafile (*.wmf)"}},
    {clsCDImage::FilterPng, "*.PNG", {"Archivos PNG (*.PNG)", "PNG files (*.PNG)", "arquivos PNG (*.PNG)"}},
    {clsCDImage::FilterAllImages,
     "*.PNG;*.JPG;*.JPEG;*.GIF;*.BMP;*.WMF;*.ICO",
     {"Todos los archivos de imagenes", "All image files", "Todos os arquivos de imagem"}},
};

// Same language order as the captions.
const char* const kTitles[3] = {"Seleccionar archivo de imagen", "Select Image File",
                                "Selecione Arquivo de Imagem"};

int languageIndex(int language)
{
    // Any other value, negatives included, maps to Spanish, so the index into the three-entry
    // arrays stays in range.
    return language == 1 || language == 2 ? language : 0;
}

// The given patterns, then each in the other case: file names here tell case apart, and "*.PNG" must
// still offer "foto.png".
QString bothCases(const QString& patterns)
{
    // The original patterns stay first and in order; "*.PNG;*.JPG" becomes
    // "*.PNG;*.JPG;*.png;*.jpg".
    QStringList all = patterns.split(u';');
    for (const QString& p : patterns.split(u';')) {
        // An all-upper pattern gets its lower-case form and any other its upper-case form, so
        // "*.Png" adds "*.PNG".
        const QString other = p == p.toUpper() ? p.toLower() : p.toUpper();
        // A form already listed is not added twice, such as a pattern with no letters.
        if (!all.contains(other)) all << other;
    }
    return all.join(u';');
}

[[noreturn]] void fail(int number, QStringList arguments = {})
{
    throw ServiceError(number, std::move(arguments));
}

QByteArray readWhole(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) fail(ImageMsg::ReadError);
    QByteArray bytes = file.readAll();
    // readAll reports no failure itself, so the device error is checked to refuse a partial read.
    if (file.error() != QFileDevice::NoError) fail(ImageMsg::ReadError);
    return bytes;
}

QImage decodePng(QByteArray bytes)
{
    try {
        // Only allocation failure is translated here; ServiceError and anything else from the
        // decoder propagate unchanged.
        return PngDecoder::decode(std::move(bytes));
    } catch (const std::bad_alloc&) {
        // fail never returns, so no path leaves without a value.
        fail(ImageMsg::GeneralError);
    }
}

QImage readWithQt(const QByteArray& bytes, const QByteArray& format = {})
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // An empty format lets the reader work out the format from the bytes.
    QImageReader reader(&buffer, format);
    QImage image = reader.read();
    // A null image is the only failure checked; the reader's own error text is dropped.
    if (image.isNull()) fail(ImageMsg::ReadError);
    return image;
}

} // namespace

// Only a reference is kept, so ui must outlive this object.
clsCDImage::clsCDImage(Ui& ui, QObject* parent) : QObject(parent), m_ui(ui) {}

QString clsCDImage::GetTitleFileOpenDialg() const
{
    return QString::fromUtf8(kTitles[languageIndex(m_language)]);
}

QList<FileFilter> clsCDImage::filterEntries() const
{
    QList<FileFilter> entries;
    for (const FilterRow& row : kFilters) {
        if (!(m_filterMask & row.bit)) continue;
        const QString pattern = QString::fromLatin1(row.pattern);
        // "*.*" already matches every name and is kept as is; other patterns get both cases.
        entries.append({QString::fromUtf8(row.captions[languageIndex(m_language)]),
                        pattern == u"*.*" ? pattern : bothCases(pattern)});
    }
    return entries;
}

QString clsCDImage::ShowOpenFileDialog(const QString& folder)
{
    FileDialogRequest request;
    request.title = GetTitleFileOpenDialg();
    request.folder = folder;
    request.filters = filterEntries();
    QStringList chosen =
        m_multiSelect ? m_ui.chooseOpenFiles(request) : QStringList{m_ui.chooseOpenFile(request)};
    chosen.removeAll(QString());
    for (QString& path : chosen)
        path = QFileInfo(path).absoluteFilePath();
    // Replaced on every call, so a cancel also clears the previous selection.
    m_chosen = chosen;
    return chosen.isEmpty() ? QString() : chosen.first();
}

int clsCDImage::getExtension(const QString& fileName)
{
    // Only the name part counts, so in "old.dir/foto" the folder's dot is ignored and the result
    // is KindOther.
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0) return KindOther;
    // "foto.backup.PNG" gives "png"; a trailing dot gives an empty extension and KindOther.
    const QString extension = name.mid(dot + 1).toLower();
    if (extension == u"png") return KindPng;
    if (extension == u"ico") return KindIcon;
    if (extension == u"bmp" || extension == u"gif" || extension == u"jpg" || extension == u"jpeg")
        return KindPicture;
    return KindOther;
}

QImage clsCDImage::LoadPng(const QString& path)
{
    // isFile is also false for a folder, which is then reported as not found.
    if (!QFileInfo(path).isFile()) fail(ImageMsg::PngFileNotFound, {path});
    return decodePng(readWhole(path));
}

QImage clsCDImage::LoadIcon(const QString& path)
{
    if (!QFileInfo(path).isFile()) fail(ImageMsg::FileNotFound, {path});
    return readWithQt(readWhole(path), "ico");
}

QImage clsCDImage::LoadPicture(const QString& path)
{
    if (!QFileInfo(path).isFile()) fail(ImageMsg::FileNotFound, {path});
    return LoadPictureData(readWhole(path), getExtension(path));
}

QImage clsCDImage::LoadPictureData(QByteArray bytes, int kind)
{
    if (bytes.isEmpty()) fail(ImageMsg::ReadError);
    // The signature overrides the kind, so PNG bytes under a .jpg name still use our decoder.
    const bool png =
        hasPngSignature(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
    if (kind == KindPng || png) return decodePng(std::move(bytes));
    if (kind == KindIcon) return readWithQt(bytes, "ico");
    return readWithQt(bytes);
}

QRect clsCDImage::thumbnailRect(const QSize& picture, const QSize& box)
{
    if (picture.isEmpty() || box.isEmpty()) return {};
    double w = picture.width(), h = picture.height();
    // A picture that fits is not enlarged.
    if (w > box.width() || h > box.height()) {
        // The larger ratio makes both sides fit: 400x200 in a 100x100 box gives ratio 4, a 100x50
        // rectangle at (0, 25).
        const double ratio = std::max(w / box.width(), h / box.height());
        // For a very thin picture, rounding can reach zero; the minimum of 1 keeps that side
        // drawn.
        w = std::max(1.0, std::round(w / ratio));
        h = std::max(1.0, std::round(h / ratio));
    }
    const int iw = int(w), ih = int(h);
    // Integer halving centres it: a 50x30 picture in a 100x100 box lands at (25, 35).
    return {(box.width() - iw) / 2, (box.height() - ih) / 2, iw, ih};
}

QImage clsCDImage::CreateThumbNail(const QString& path, const QSize& box) const
{
    const QImage picture = LoadPicture(path);
    QImage thumbnail(box, QImage::Format_ARGB32_Premultiplied);
    // Filled transparent so the margins around the drawn picture stay clear.
    thumbnail.fill(Qt::transparent);
    QPainter painter(&thumbnail);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(thumbnailRect(picture.size(), box), picture);
    return thumbnail;
}

void clsCDImage::CreateThumbNail(const QString& path, QLabel& box) const
{
    // contentsRect leaves out the label's frame and margins. The pixmap is set only after the
    // thumbnail exists, so a throw leaves the label unchanged.
    const QImage thumbnail = CreateThumbNail(path, box.contentsRect().size());
    box.setPixmap(QPixmap::fromImage(thumbnail));
}

QList<QImage> clsCDImage::CreateThumbNails(const QStringList& paths, const QSize& box)
{
    QList<QImage> thumbnails;
    emit IniciaBarraAvance(int(paths.size()));
    bool cancelled = false;
    for (const QString& path : paths) {
        try {
            // A ServiceError for one file becomes a null image, keeping the list aligned with
            // paths.
            thumbnails.append(CreateThumbNail(path, box));
        } catch (const ServiceError&) {
            thumbnails.append(QImage());
        }
        // Reports the number of files done; a listener cancels by setting the bool through the
        // reference.
        emit AvanceDeBarra(int(thumbnails.size()), cancelled);
        if (cancelled) break;
    }
    // False after a cancel, when the list is shorter than paths.
    emit TerminaBarra(!cancelled);
    return thumbnails;
}
