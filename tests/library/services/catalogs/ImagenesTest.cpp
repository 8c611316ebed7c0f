// The image database: pictures stored as bytes, listed without them, deleted; and opening it at start-up,
// which creates one only where none exists and never touches a file it cannot open.
#include "CatalogFixture.h"
#include "RecordSetDump.h"
#include "SchemaMigrator.h"
#include "ServiceError.h"
#include "clsSrvImagenes.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A PNG file's first bytes: signature and IHDR with the size; enough for the store, which never decodes.
QByteArray pngHeader(quint32 width, quint32 height)
{
    // The length 16 is given because the literal holds NULs.
    QByteArray b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // Each dimension is written big-endian, four bytes each.
    for (quint32 v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            b.append(char((v >> shift) & 0xFF));
    b.append(QByteArray("\x08\x06\0\0\0\xff\0\x80", 8)); // the rest of IHDR, NULs and high bytes included
    return b;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // An ASSERT in a void helper returns from the helper only, not from the test.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray fileHash(const QString& path)
{
    QFile f(path);
    // An unreadable file hashes to an empty array.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

class ImagenesTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped()) return;
        // The image schema has its own migrations, separate from the crib's.
        migrate(QStringLiteral("images"));
        srv = std::make_unique<clsSrvImagenes>(db());
    }
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(folder()).filePath(name);
        writeFile(path, bytes);
        return path;
    }
    std::unique_ptr<clsSrvImagenes> srv;
};

TEST_P(ImagenesTest, ThePictureIsStoredAsBytesNotAsAPath)
{
    const QByteArray picture = pngHeader(215, 120);
    const QString path = file(QStringLiteral("llave.png"), picture);
    // The description is trimmed and classification 2 is kept. The source file is deleted straight
    // after, so the read below must come from stored bytes.
    const qint64 id = srv->AgregaImagen(path, QStringLiteral("  LLAVE ESPAÑOLA "), 2);
    ASSERT_TRUE(QFile::remove(path));

    EXPECT_EQ(srv->ObtenImagen(id), picture);
    // The list shows id, description, classification, format, width and height, read from the
    // stored header.
    EXPECT_EQ(dump(srv->ObtenImagenes()), std::to_string(id) + " LLAVE ESPAÑOLA 2 png 215 120");
}

TEST_P(ImagenesTest, TheListLeavesThePicturesOutAndTheReportCarriesThem)
{
    const qint64 b =
        srv->AgregaImagen(file(QStringLiteral("b.png"), pngHeader(700, 80)), QStringLiteral("Logotipo"), 1);
    // These bytes match no header, so the format comes from the extension and the size stays NULL.
    const qint64 a = srv->AgregaImagen(file(QStringLiteral("a.wmf"), QByteArray("\xd7\xcd\xc6\x9a\0\0", 6)),
                                       QStringLiteral("escudo"), 3);
    const RecordSet list = srv->ObtenImagenes();
    QStringList names;
    for (const Column& column : list.columns())
        names << column.name;
    EXPECT_EQ(names, QStringList({"ID_Imagen", "DESCRIPCION", "CLASIFICACION", "FORMATO", "ANCHO", "ALTO"}));
    // "escudo" comes before "Logotipo", so the list is ordered without regard to case, whatever
    // the order of the ids.
    EXPECT_EQ(dump(list), std::to_string(a) + " escudo 3 wmf NULL NULL | " + std::to_string(b) +
                              " Logotipo 1 png 700 80");

    RecordSet report = srv->ObtenImagenesReporte();
    ASSERT_EQ(report.recordCount(), 2);
    // The last row is Logotipo, and the report carries its picture bytes.
    report.moveLast();
    EXPECT_EQ(report.value(u"IMAGEN"), Value(pngHeader(700, 80)));
}

TEST_P(ImagenesTest, FilesAndDataThatCannotBeStoredAreRefused)
{
    const QString good = file(QStringLiteral("ok.png"), pngHeader(10, 10));
    struct Case
    {
        const char* name;
        QString path;
        QString description;
        int classification;
        int message;
    };
    // A missing file and a folder give 2140, an empty file 2142, blank text 2131, and
    // classifications 0 and 4 give 2143.
    const Case cases[] = {
        {"missing file", QDir(folder()).filePath(QStringLiteral("no.png")), QStringLiteral("X"), 2, 2140},
        {"a folder", folder(), QStringLiteral("X"), 2, 2140},
        {"empty file", file(QStringLiteral("empty.png"), {}), QStringLiteral("X"), 2, 2142},
        {"blank description", good, QStringLiteral("   "), 2, 2131},
        {"classification 0", good, QStringLiteral("X"), 0, 2143},
        {"classification 4", good, QStringLiteral("X"), 4, 2143},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorNumber([&] { srv->AgregaImagen(c.path, c.description, c.classification); }),
                  c.message);
    }
    // No refused call left a row behind.
    EXPECT_EQ(srv->ObtenImagenes().recordCount(), 0);
}

TEST_P(ImagenesTest, ADeletedImageIsGoneAndOthersStay)
{
    const qint64 first =
        srv->AgregaImagen(file(QStringLiteral("1.png"), pngHeader(1, 1)), QStringLiteral("Uno"), 2);
    const qint64 second =
        srv->AgregaImagen(file(QStringLiteral("2.png"), pngHeader(2, 2)), QStringLiteral("Dos"), 2);
    EXPECT_TRUE(srv->EliminaImagen(first));
    // A second delete of the same id returns false instead of throwing.
    EXPECT_FALSE(srv->EliminaImagen(first));
    // An unknown id gives empty bytes.
    EXPECT_EQ(srv->ObtenImagen(first), QByteArray());
    EXPECT_EQ(srv->ObtenImagen(second), pngHeader(2, 2));
    EXPECT_EQ(dump(srv->ObtenImagenes(), {"DESCRIPCION"}), "Dos");
}

// Start-up on each back end: the image database is created once and found again with its pictures.
class ImageDatabaseTest : public CatalogFixture
{
};

TEST_P(ImageDatabaseTest, OpeningCreatesTheImageDatabaseOnceAndKeepsItsPictures)
{
    const QString path = QDir(folder()).filePath(QStringLiteral("p.png"));
    writeFile(path, pngHeader(5, 5));
    qint64 id = 0;
    {
        // The inner block closes this connection before the database is opened again.
        auto images = clsSrvImagenes::AbreBaseImagenes(connectionInfo());
        id = clsSrvImagenes(*images).AgregaImagen(path, QStringLiteral("Pinza"), 2);
    }
    auto again = clsSrvImagenes::AbreBaseImagenes(connectionInfo());
    clsSrvImagenes srv(*again);
    EXPECT_EQ(srv.ObtenImagen(id), pngHeader(5, 5));
    // Reopening leaves the image schema at its latest version.
    EXPECT_EQ(SchemaMigrator::currentVersion(*again, QStringLiteral("images")),
              SchemaMigrator::latestVersion(QStringLiteral("images")));
    // A file database keeps its images in a file of their own; a server in the crib's own catalog.
    EXPECT_EQ(db().tableExists(QStringLiteral("CatImagenes")), backend() == Backend::PostgreSQL);
    if (backend() == Backend::SQLite) {
        // On SQLite the image file sits beside the main file.
        EXPECT_TRUE(QFile::exists(clsSrvImagenes::RutaBaseImagenes(connectionInfo().dataSource)));
    }
}

// What lies at the image database's path when a file database starts, and what opening it does.
class ImageFileTest : public ::testing::Test
{
protected:
    // The main database file is placed inside the test's own temporary folder.
    ConnectionInfo mainDb(const QString& password, const QString& name = QStringLiteral("taller.db")) const
    {
        ConnectionInfo info;
        info.dataSource = QDir(dir.path()).filePath(name);
        info.password = password;
        return info;
    }
    // The image path is derived from the main file's path with no password.
    QString imagePath() const { return clsSrvImagenes::RutaBaseImagenes(mainDb({}).dataSource); }
    // The folder and all its files are removed when each test ends.
    QTemporaryDir dir;
};

TEST_F(ImageFileTest, AnImageDatabaseIsEncryptedWithTheMainPasswordAndRefusedWithAnother)
{
    // Creates the image file, encrypted with the main password.
    clsSrvImagenes::AbreBaseImagenes(mainDb(QStringLiteral("s3creta")));
    ASSERT_TRUE(QFile::exists(imagePath()));
    const QByteArray before = fileHash(imagePath());
    QFile raw(imagePath());
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // The file does not start with the plain SQLite header, so its contents are not stored in the
    // clear.
    EXPECT_FALSE(raw.read(16).startsWith("SQLite format 3"));
    raw.close();

    for (const char* other : {"otra", ""}) {
        SCOPED_TRACE(other);
        // A wrong or empty password gives 2145, and the file's hash shows that it was not written.
        EXPECT_EQ(errorNumber([&] { clsSrvImagenes::AbreBaseImagenes(mainDb(QString::fromUtf8(other))); }),
                  2145);
        EXPECT_EQ(fileHash(imagePath()), before);
    }
    EXPECT_NO_THROW(clsSrvImagenes::AbreBaseImagenes(mainDb(QStringLiteral("s3creta"))));
}

TEST_F(ImageFileTest, AFileThatIsNotAnImageDatabaseIsNeverOverwritten)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    // Plain text and a damaged database header both give 2145, and the bytes are left as they
    // were.
    const Case cases[] = {
        {"text", QByteArray("no es una base de datos\n")},
        {"damaged header", QByteArray("SQLite format 3\0", 16) + QByteArray(4000, '\x5a')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(imagePath(), c.bytes);
        EXPECT_EQ(errorNumber([&] { clsSrvImagenes::AbreBaseImagenes(mainDb({})); }), 2145);
        QFile f(imagePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.bytes);
    }
}

TEST_F(ImageFileTest, AnotherDatabaseAtThePathIsRefusedAndKeepsItsData)
{
    {
        ConnectionInfo other;
        other.dataSource = imagePath();
        auto db = Database::open(other);
        db->executeRaw(QStringLiteral("CREATE TABLE Clientes (NOMBRE TEXT)"));
        db->execute(QStringLiteral("INSERT INTO Clientes (NOMBRE) VALUES ('Ana')"));
    }
    // It opens fine but has no image tables, so it gives 2146 and no tables are added.
    EXPECT_EQ(errorNumber([&] { clsSrvImagenes::AbreBaseImagenes(mainDb({})); }), 2146);
    ConnectionInfo other;
    other.dataSource = imagePath();
    auto db = Database::open(other);
    EXPECT_FALSE(db->tableExists(QStringLiteral("CatImagenes")));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT NOMBRE FROM Clientes"), {}, ColumnType::Text), Value("Ana"));
}

TEST_F(ImageFileTest, AnEmptyFileIsFilledAndAMainFileWithTheImageExtensionIsRefused)
{
    writeFile(imagePath(), {});
    // An empty file is taken as new, and the image schema is created in it.
    auto images = clsSrvImagenes::AbreBaseImagenes(mainDb({}));
    EXPECT_TRUE(images->tableExists(QStringLiteral("CatImagenes")));

    EXPECT_EQ(
        errorNumber([&] { clsSrvImagenes::AbreBaseImagenes(mainDb({}, QStringLiteral("raro.tcimg"))); }),
        2147);
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("raro.tcimg"))));
}

} // namespace

// The image store tests run on each back end.
TOOLCRIB_INSTANTIATE_BACKENDS(ImagenesTest);
TOOLCRIB_INSTANTIATE_BACKENDS(ImageDatabaseTest);
