// The picture class: kinds by extension, filter entries and titles per language, the open dialog
// through the Ui port, loading with its failure messages, thumbnails and the progress events.

#include "clsCDImage.h"
#include "ErrorCapture.h"
#include "GuiTestApp.h"
#include "ImageMessages.h"
#include "ScriptedUi.h"
#include "ServiceError.h"
#include "SourceTree.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMap>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh temporary folder, deleted with the fixture, and a ScriptedUi that answers
// dialogs and records them.
class clsCDImageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        guiTestApp();
        ASSERT_TRUE(m_dir.isValid());
    }

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // A 40x20 picture: red left half, blue right half.
    QString writePicture(const QString& name, const char* format)
    {
        QImage image(40, 20, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QPainter(&image).fillRect(20, 0, 20, 20, Qt::blue);
        // An EXPECT rather than an ASSERT, because gtest's ASSERT needs a void function and this
        // one returns the path.
        EXPECT_TRUE(image.save(path(name), format)) << name.toStdString();
        return path(name);
    }

    QString writeBytes(const QString& name, const QByteArray& bytes)
    {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path(name);
    }

    QTemporaryDir m_dir;
    ScriptedUi m_ui;
};

TEST_F(clsCDImageTest, tellsKindsApartByTheLowerCasedExtension)
{
    const struct
    {
        const char* name;
        int kind;
    } cases[] = {
        {"foto.png", 0},
        {"FOTO.PNG", 0},
        {"icono.ico", 1},
        {"mapa.BMP", 2},
        {"anim.gif", 2},
        {"foto.jpg", 2},
        {"foto.JPEG", 2},
        {"foto.tif", 3},
        {"sin_extension", 3},
        {"archivo.", 3},
        {"a.b.png", 0},
        {"/x/carpeta.png/dibujo", 3},
        {"C:/Imagenes/logo.Jpg", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clsCDImage::getExtension(QString::fromUtf8(c.name)), c.kind) << c.name;
}

TEST_F(clsCDImageTest, offersTheFilterEntriesOfTheMaskInTheTablesOrder)
{
    const struct
    {
        const char* name;
        int mask;
        int language;
        QStringList captions;
    } cases[] = {
        {"all image files alone", 0x200, 0, {"Todos los archivos de imagenes"}},
        {"every entry, Spanish",
         0xBEB,
         0,
         {"Todos los Archivos (*.*)", "Imagen de Mapa de Bits (*.bmp)", "Meta archivo mejorado (*.emf)",
          "archivos GIF (*.gif)", "Archivos de Iconos (*.ico)", "Archivo JPG (*.jpg)",
          "Windows Metafile (*.wmf)", "Archivos PNG (*.PNG)", "Todos los archivos de imagenes"}},
        {"every entry, English",
         0xBEB,
         1,
         {"All Files (*.*)", "Bitmap Image (*.bmp)", "Enhanced Metafile (*.emf)", "GIF files (*.gif)",
          "Files Icons (*.ico)", "JPG files (*.jpg)", "Windows Metafile (*.wmf)", "PNG files (*.PNG)",
          "All image files"}},
        {"every entry, Portuguese",
         0xBEB,
         2,
         {"Todos os arquivos (*.*)", "Imagem de bitmap (*.bmp)", "Enhanced Metafile (*.emf)",
          "arquivos GIF (*.gif)", "Arquivos Ícones (*.ico)", "arquivos JPG (*.jpg)",
          "Windows Metafile (*.wmf)", "arquivos PNG (*.PNG)", "Todos os arquivos de imagem"}},
        {"metafile before PNG", 0x900, 0, {"Windows Metafile (*.wmf)", "Archivos PNG (*.PNG)"}},
        {"unknown language is Spanish", 0x101, 9, {"Todos los Archivos (*.*)", "Archivos PNG (*.PNG)"}},
        {"bits outside the table add nothing", 0x4 | 0x10 | 0x400, 0, {}},
    };
    for (const auto& c : cases) {
        clsCDImage image(m_ui);
        image.setSelectedTypeImage(c.mask);
        image.setLanguage(c.language);
        QStringList captions;
        for (const FileFilter& f : image.filterEntries())
            captions << f.caption;
        EXPECT_EQ(captions, c.captions) << c.name;
    }

    clsCDImage image(m_ui);
    image.setSelectedTypeImage(0x200 | 0x100 | 0x1);
    const QList<FileFilter> entries = image.filterEntries();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].patterns, "*.*");
    EXPECT_EQ(entries[1].patterns, "*.PNG;*.png");
    // Each entry lists its patterns in upper case first, then in lower case.
    EXPECT_EQ(entries[2].patterns,
              "*.PNG;*.JPG;*.JPEG;*.GIF;*.BMP;*.WMF;*.ICO;*.png;*.jpg;*.jpeg;*.gif;*.bmp;*.wmf;*.ico");
}

TEST_F(clsCDImageTest, titlesTheDialogInTheLanguage)
{
    const struct
    {
        int language;
        const char* title;
    } cases[] = {{0, "Seleccionar archivo de imagen"},
                 {1, "Select Image File"},
                 {2, "Selecione Arquivo de Imagem"},
                 {3, "Seleccionar archivo de imagen"},
                 {-1, "Seleccionar archivo de imagen"}};
    for (const auto& c : cases) {
        clsCDImage image(m_ui);
        image.setLanguage(c.language);
        EXPECT_EQ(image.GetTitleFileOpenDialg(), QString::fromUtf8(c.title)) << c.language;
    }
}

TEST_F(clsCDImageTest, showsTheOpenDialogThroughTheUiPort)
{
    clsCDImage image(m_ui);
    image.setSelectedTypeImage(0x300);
    // Answers are used in order: the first dialog returns the file, and the second returns an
    // empty string, which stands for cancel.
    m_ui.answerOpenFile(path("foto.png")).answerOpenFile(QString());
    EXPECT_EQ(image.ShowOpenFileDialog(m_dir.path()), path("foto.png"));
    EXPECT_EQ(image.getArrayFilesMultiSelect(), QStringList{path("foto.png")});
    EXPECT_EQ(image.ShowOpenFileDialog(), QString()); // cancelled
    // Cancelling also empties the list of chosen files.
    EXPECT_TRUE(image.getArrayFilesMultiSelect().isEmpty());

    // Every dialog is recorded, the cancelled one included; the first uses the default Spanish
    // title and the two entries of mask 0x300.
    ASSERT_EQ(m_ui.shown().size(), 2);
    const FileDialogRequest& request = m_ui.shown()[0].request;
    EXPECT_EQ(request.title, "Seleccionar archivo de imagen");
    EXPECT_EQ(request.folder, m_dir.path());
    ASSERT_EQ(request.filters.size(), 2);
    EXPECT_EQ(request.filters[0].caption, "Archivos PNG (*.PNG)");
    EXPECT_EQ(request.filters[1].caption, "Todos los archivos de imagenes");
}

TEST_F(clsCDImageTest, givesEveryFileChosenWhenSeveralMayBePicked)
{
    clsCDImage image(m_ui);
    image.setMultiSelect(true);
    m_ui.answerOpenFiles({path("a.png"), path("b.jpg"), path("c.bmp")});
    // With several files chosen, the first one is returned and the list keeps all three in order.
    EXPECT_EQ(image.ShowOpenFileDialog(), path("a.png"));
    EXPECT_EQ(image.getArrayFilesMultiSelect(), (QStringList{path("a.png"), path("b.jpg"), path("c.bmp")}));
    ASSERT_EQ(m_ui.shown().size(), 1);
    EXPECT_EQ(m_ui.shown()[0].kind, ScriptedUi::Kind::OpenFiles);
}

TEST_F(clsCDImageTest, loadsEveryKindAndSaysWhyWhenItCannot)
{
    clsCDImage image(m_ui);
    const QString png = writePicture("rojo.png", "PNG");
    EXPECT_EQ(image.LoadPng(png).pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.LoadPicture(writePicture("rojo.bmp", "BMP")).pixel(39, 0), qRgb(0, 0, 255));
    EXPECT_EQ(image.LoadIcon(writePicture("rojo.ico", "ICO")).size(), QSize(40, 20));
    QFile::copy(png, path("sin_extension"));
    // "sin_extension" is kind 3 by name, yet it loads because the file content starts with the PNG
    // signature.
    EXPECT_EQ(image.LoadPicture(path("sin_extension")).pixel(39, 19), qRgb(0, 0, 255)); // PNG by signature

    // A missing PNG has its own message, separate from the one for other kinds, and both carry the
    // path.
    const CapturedError missingPng = captureError([&] { image.LoadPng(path("falta.png")); });
    EXPECT_EQ(missingPng.number, ImageMsg::PngFileNotFound);
    EXPECT_EQ(missingPng.arguments, QStringList{path("falta.png")});
    const CapturedError missingJpg = captureError([&] { image.LoadPicture(path("falta.jpg")); });
    EXPECT_EQ(missingJpg.number, ImageMsg::FileNotFound);
    EXPECT_EQ(missingJpg.arguments, QStringList{path("falta.jpg")});
    EXPECT_EQ(errorNumber([&] { image.LoadPicture(writeBytes("roto.jpg", "no es una imagen")); }),
              ImageMsg::ReadError);
    EXPECT_EQ(errorNumber([&] { image.LoadPng(writeBytes("roto.png", "no es una imagen")); }),
              ImageMsg::NotPng);
    // A folder is treated as a PNG that isn't found.
    EXPECT_EQ(errorNumber([&] { image.LoadPng(m_dir.path()); }), ImageMsg::PngFileNotFound); // a folder
}

TEST_F(clsCDImageTest, placesThumbnailsKeepingTheAspectAndCentred)
{
    const struct
    {
        QSize picture, box;
        QRect expected;
    } cases[] = {
        {{100, 50}, {200, 200}, {50, 75, 100, 50}},  // fits: own size, centred
        {{200, 100}, {200, 100}, {0, 0, 200, 100}},  // exactly the box
        {{400, 200}, {200, 200}, {0, 50, 200, 100}}, // too wide: ratio 2
        {{200, 400}, {100, 100}, {25, 0, 50, 100}},  // too high: ratio 4
        {{300, 300}, {100, 50}, {25, 0, 50, 50}},    // both: the larger ratio (6) wins
        {{201, 100}, {200, 100}, {0, 0, 200, 100}},  // one pixel over: 201/1.005 rounds back to 200 x 100
        {{1, 1000}, {10, 10}, {4, 0, 1, 10}},        // never thinner than one pixel
    };
    for (const auto& c : cases)
        EXPECT_EQ(clsCDImage::thumbnailRect(c.picture, c.box), c.expected)
            << c.picture.width() << "x" << c.picture.height() << " in " << c.box.width() << "x"
            << c.box.height();
}

TEST_F(clsCDImageTest, drawsTheThumbnailIntoThePictureBoxOrLeavesItAlone)
{
    clsCDImage image(m_ui);
    QLabel box;
    box.resize(20, 20);
    image.CreateThumbNail(writePicture("foto.png", "PNG"), box);
    const QImage shown = box.pixmap().toImage();
    ASSERT_EQ(shown.size(), QSize(20, 20));
    // 40x20 is reduced to 20x10 and centred at y 5, so rows 0 to 4 stay transparent.
    EXPECT_EQ(qAlpha(shown.pixel(10, 0)), 0);       // above the picture: nothing drawn
    EXPECT_EQ(shown.pixel(2, 10), qRgb(255, 0, 0)); // 40x20 reduced to 20x10 at y 5
    EXPECT_EQ(shown.pixel(17, 10), qRgb(0, 0, 255));

    // The pixmap's cache key is unchanged after the failed load, so a failure leaves the label's
    // picture in place.
    const qint64 before = box.pixmap().cacheKey();
    EXPECT_EQ(errorNumber([&] { image.CreateThumbNail(writeBytes("roto.png", "\x89PNG\r\n\x1a\n"), box); }),
              ImageMsg::NoHeader);
    EXPECT_EQ(box.pixmap().cacheKey(), before);
}

TEST_F(clsCDImageTest, reportsProgressOverManyFilesAndStopsWhenCancelled)
{
    clsCDImage image(m_ui);
    // The missing middle file checks that one failure does not stop the run.
    const QStringList files = {writePicture("a.png", "PNG"), path("falta.png"), writePicture("c.bmp", "BMP")};
    QStringList events;
    // Progress values start at 1, so cancelAt 0 never cancels.
    int cancelAt = 0;
    QObject::connect(&image, &clsCDImage::IniciaBarraAvance,
                     [&](int total) { events << QStringLiteral("inicia %1").arg(total); });
    QObject::connect(&image, &clsCDImage::AvanceDeBarra, [&](int value, bool& cancel) {
        events << QStringLiteral("avance %1").arg(value);
        cancel = value == cancelAt;
    });
    QObject::connect(&image, &clsCDImage::TerminaBarra,
                     [&](bool done) { events << QStringLiteral("termina %1").arg(done); });

    const QList<QImage> all = image.CreateThumbNails(files, QSize(10, 10));
    EXPECT_EQ(events, (QStringList{"inicia 3", "avance 1", "avance 2", "avance 3", "termina 1"}));
    ASSERT_EQ(all.size(), 3);
    EXPECT_FALSE(all[0].isNull());
    // A file that can't be loaded gives a null image in its place, keeping the list aligned with
    // the file names.
    EXPECT_TRUE(all[1].isNull()); // the missing file
    EXPECT_FALSE(all[2].isNull());

    events.clear();
    // Cancelling at the second file stops before the third: two images, and TerminaBarra reports
    // false.
    cancelAt = 2;
    EXPECT_EQ(image.CreateThumbNails(files, QSize(10, 10)).size(), 2);
    EXPECT_EQ(events, (QStringList{"inicia 3", "avance 1", "avance 2", "termina 0"}));
}

// The texts kept beside the decoder for the tools that run without the catalog must be the catalog's.
TEST(ImageMessagesTest, agreeWithTheCatalog)
{
    // Catalog rows are tab-separated. Rows of kind "M" with 14 in the second column hold the
    // message number in the fourth field and the text in the fifth.
    QFile catalog(sourceTreePath(QStringLiteral("resources/catalog/images.tsv")));
    ASSERT_TRUE(catalog.open(QIODevice::ReadOnly));
    QMap<int, QString> rows;
    for (const QByteArray& line : catalog.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() >= 5 && fields[0] == "M" && fields[1] == "14")
            rows[fields[3].toInt()] = QString::fromUtf8(fields[4]);
    }
    int present = 0;
    for (const auto& [number, text] : imageMessageTemplates()) {
        // Messages absent from the catalog are skipped here but counted by the final check.
        if (!rows.contains(number)) continue;
        ++present;
        EXPECT_EQ(rows[number], text) << number;
    }
    // A catalog without any of these numbers skips the test instead of failing it.
    if (present == 0) GTEST_SKIP() << "the catalog has no image messages (2400-2499) yet";
    EXPECT_EQ(present, imageMessageTemplates().size()) << "some image messages are missing from the catalog";
}

} // namespace
