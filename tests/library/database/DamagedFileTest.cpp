// A file crib that is damaged, or that this user may not write: damage is found by the check that runs as
// the crib opens, not by the first read that meets it, and is told apart from a wrong password; a crib
// this user may not write opens for reading with its saves refused, instead of failing in the schema
// upkeep's write lock.
#include "Database.h"
#include "ErrorCapture.h"
#include "RevisionArchivo.h"
#include "SchemaMigrator.h"
#include "ServiceError.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

namespace {

ConnectionInfo fileAt(const QString& path, const QString& password = {})
{
    ConnectionInfo info;
    info.dataSource = path;
    info.password = password;
    return info;
}

// A crib of many pages: its schema, then rows enough for a hundred pages or more; returns its page size.
int makeCrib(const QString& path, const QString& password)
{
    auto db = Database::open(fileAt(path, password));
    db->executeRaw(QStringLiteral("PRAGMA journal_mode = DELETE")); // one file, nothing left in a journal
    db->executeRaw(QStringLiteral("CREATE TABLE Renglones (N INTEGER, TEXTO TEXT)"));
    Transaction tx(*db);
    for (int i = 0; i < 2000; ++i)
        db->execute(QStringLiteral("INSERT INTO Renglones VALUES (?, ?)"),
                    {i, QString(200, QChar(u'a' + i % 26))});
    tx.commit();
    return int(db->scalar(QStringLiteral("PRAGMA page_size"), {}, ColumnType::Integer).toInt64());
}

qint64 fileSize(const QString& path)
{
    return QFile(path).size();
}

// Writes garbage over one page of the file (counted from 1).
void damagePage(const QString& path, qint64 page, int pageSize)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek((page - 1) * pageSize));
    ASSERT_EQ(file.write(QByteArray(pageSize, '\x55')), pageSize);
}

TEST(DamagedFile, DamageInsideIsFoundByTheCheckAndToldApartFromAWrongPassword)
{
    struct Case
    {
        const char* name;
        QString password;
        QString openWith;
        bool damageFirstPage;
        bool damageInside;
        int openError; // 0: it opens
        bool sound;    // what the check finds
    };
    const QString key = QStringLiteral("clave-buena-1");
    const Case cases[] = {
        {"plain, sound", {}, {}, false, false, 0, true},
        {"plain, a page inside damaged", {}, {}, false, true, 0, false},
        {"encrypted, sound", key, key, false, false, 0, true},
        {"encrypted, a page inside damaged", key, key, false, true, 0, false},
        {"encrypted, wrong password", key, QStringLiteral("otra"), false, false, 2001, false},
        {"encrypted, first page damaged: cannot be told from a wrong password", key, key, true, false, 2001,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("crib.tcdb"));
        const int pageSize = makeCrib(path, c.password);
        const qint64 pages = fileSize(path) / pageSize;
        ASSERT_GT(pages, 50);
        if (c.damageInside) damagePage(path, pages / 2, pageSize);
        if (c.damageFirstPage) damagePage(path, 1, pageSize);

        std::unique_ptr<Database> db;
        EXPECT_EQ(errorNumber([&] { db = Database::open(fileAt(path, c.openWith)); }), c.openError);
        EXPECT_EQ(RevisionArchivo::revisa(fileAt(path, c.openWith)), c.sound);
        if (!db || !c.damageInside) continue;
        // A read that meets the damage says so, not "wrong password".
        EXPECT_EQ(errorNumber([&] {
                      db->scalar(QStringLiteral("SELECT sum(length(TEXTO)) FROM Renglones"), {},
                                 ColumnType::Integer);
                  }),
                  2978);
    }
}

TEST(DamagedFile, TheCheckInTheBackgroundAnswersInTheCallersThread)
{
    static char name[] = "database_tests";
    static char* argv[] = {name, nullptr};
    static int argc = 1;
    std::unique_ptr<QCoreApplication> own;
    if (!QCoreApplication::instance()) own = std::make_unique<QCoreApplication>(argc, argv);
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged" : "sound");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("crib.tcdb"));
        const int pageSize = makeCrib(path, {});
        if (damaged) damagePage(path, fileSize(path) / pageSize / 2, pageSize);
        QObject context;
        std::optional<bool> answer;
        QEventLoop loop;
        RevisionArchivo check(fileAt(path), &context, [&](bool sound) {
            EXPECT_EQ(QThread::currentThread(), context.thread());
            answer = sound;
            loop.quit();
        });
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(*answer, !damaged);
    }
}

// chattr +i makes a file or folder unwritable even for root, as tests here run; lifted on the way out.
class Unwritable
{
public:
    explicit Unwritable(QString path) : m_path(std::move(path))
    {
        m_done = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), m_path}) == 0;
    }
    ~Unwritable()
    {
        if (m_done) QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
    }
    Unwritable(const Unwritable&) = delete;
    Unwritable& operator=(const Unwritable&) = delete;
    bool done() const { return m_done; }

private:
    QString m_path;
    bool m_done = false;
};

TEST(ReadOnlyFile, AFileOrFolderThatCannotBeWrittenOpensForReading)
{
    for (const bool wholeFolder : {false, true}) {
        SCOPED_TRACE(wholeFolder ? "read-only folder" : "read-only file");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("crib.tcdb"));
        {
            auto db = Database::open(fileAt(path, QStringLiteral("clave-1")));
            SchemaMigrator::upgrade(*db, QStringLiteral("main"));
        }
        const Unwritable locked(wholeFolder ? dir.path() : path);
        if (!locked.done()) GTEST_SKIP() << "chattr is not available here to make a file unwritable";

        std::unique_ptr<Database> db;
        ASSERT_EQ(errorNumber([&] { db = Database::open(fileAt(path, QStringLiteral("clave-1"))); }), 0);
        EXPECT_EQ(db->writesRefused(), 2976);
        EXPECT_EQ(errorNumber([&] { SchemaMigrator::upgrade(*db, QStringLiteral("main")); }), 0)
            << "an up-to-date crib needs no write lock to be used";
        EXPECT_GT(db->scalar(QStringLiteral("SELECT count(*) FROM VersionEsquema"), {}, ColumnType::Integer)
                      .toInt64(),
                  0);
        EXPECT_EQ(errorNumber([&] { Transaction tx(*db); }), 2976);
    }
}

TEST(ReadOnlyFile, ACribThatNeedsAnUpgradeIsRefusedWithoutWriting)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vieja.tcdb"));
    {
        auto db = Database::open(fileAt(path));
        db->executeRaw(
            QStringLiteral("CREATE TABLE VersionEsquema (CONJUNTO VARCHAR(20) NOT NULL, VERSION INTEGER "
                           "NOT NULL, FECHA VARCHAR(30) NOT NULL, PRIMARY KEY (CONJUNTO, VERSION))"));
    }
    const Unwritable locked(path);
    if (!locked.done()) GTEST_SKIP() << "chattr is not available here to make a file unwritable";
    auto db = Database::open(fileAt(path));
    EXPECT_EQ(errorNumber([&] { SchemaMigrator::upgrade(*db, QStringLiteral("main")); }), 2981);
}

} // namespace
