// Two connections to one database, as two workstations (or a screen and its report) hold them: a read left
// by a throw keeps nothing open, closing releases the file, and a read never waits for another's save.
#include "BackendTest.h"
#include "PostgresDatabase.h"
#include "ServiceError.h"
#include "SqliteDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <type_traits>

namespace {

// A connection owns a C handle and its statements: a copy would close them twice.
static_assert(!std::is_copy_constructible_v<SqliteDatabase> && !std::is_copy_assignable_v<SqliteDatabase>);
static_assert(!std::is_copy_constructible_v<PostgresDatabase> &&
              !std::is_copy_assignable_v<PostgresDatabase>);

struct StopReading
{
};

const QList<Column> KeyColumn = {{QStringLiteral("CLAVE"), ColumnType::Text, 0}};
const QString AllKeys = QStringLiteral("SELECT CLAVE FROM Existencia ORDER BY CLAVE");

class SharedConnectionTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped()) return;
        fill(db());
    }
    static void fill(Database& connection)
    {
        connection.executeRaw(QStringLiteral("CREATE TABLE Existencia (CLAVE VARCHAR(10) PRIMARY KEY)"));
        for (const char* key : {"A", "B", "C"})
            connection.execute(QStringLiteral("INSERT INTO Existencia VALUES (?)"),
                               {QString::fromLatin1(key)});
    }
    static void save(Database& connection, const QString& key)
    {
        Transaction tx(connection);
        connection.execute(QStringLiteral("INSERT INTO Existencia VALUES (?)"), {key});
        tx.commit();
    }
    static qint64 rows(Database& connection)
    {
        return connection.scalar(QStringLiteral("SELECT count(*) FROM Existencia"), {}, ColumnType::Integer)
            .toInt64();
    }
    // Reads every key and throws on the `stopAt`-th row; `nested` reads the same statement again inside
    // the callback and throws from there.
    static void readAndThrow(Database& connection, int stopAt, bool nested)
    {
        int row = 0;
        connection.forEach(AllKeys, {}, KeyColumn, [&](const Value*) {
            if (++row < stopAt) return;
            if (nested) connection.forEach(AllKeys, {}, KeyColumn, [](const Value*) { throw StopReading{}; });
            throw StopReading{};
        });
    }
    // Descriptors this process holds on a SQLite file and its journal files.
    static int openFileHandles(const QString& path)
    {
        const QString file = QFileInfo(path).canonicalFilePath();
        int count = 0;
        const QDir fds(QStringLiteral("/proc/self/fd"));
        for (const QFileInfo& fd : fds.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
            if (fd.symLinkTarget().startsWith(file)) ++count;
        return count;
    }
};

TEST_P(SharedConnectionTest, AReadLeftByAThrowKeepsNoSnapshotOpen)
{
    auto other = openAgain();
    const struct
    {
        const char* name;
        int stopAt;
        bool nested;
    } cases[] = {
        {"first row", 1, false},
        {"a later row", 3, false},
        {"inside a read of the same statement", 2, true},
    };
    int saved = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(readAndThrow(db(), c.stopAt, c.nested), StopReading);
        // Another workstation saves, then this one: this one's save must not fail on an old snapshot.
        const QString n = QString::number(++saved);
        EXPECT_NO_THROW(save(*other, QStringLiteral("O") + n));
        EXPECT_NO_THROW(save(db(), QStringLiteral("D") + n));
        EXPECT_EQ(rows(db()), 3 + 2 * saved);
        EXPECT_EQ(rows(*other), 3 + 2 * saved);
    }
}

TEST_P(SharedConnectionTest, ClosingAfterAThrowReleasesTheFile)
{
    if (backend() != Backend::SQLite) GTEST_SKIP() << "a server connection holds no file";
    // A file no other connection holds: SQLite keeps a closed file's descriptor while another connection
    // of the process has it locked.
    const QString path = QDir(folder()).filePath(QStringLiteral("sola.db"));
    auto connection = SqliteDatabase::open(path, {});
    fill(*connection);
    EXPECT_GT(openFileHandles(path), 0);
    EXPECT_THROW(readAndThrow(*connection, 2, true), StopReading);
    connection.reset();
    EXPECT_EQ(openFileHandles(path), 0);
}

TEST_P(SharedConnectionTest, AReadSeesOneSnapshotAndNeverWaitsForASave)
{
    auto other = openAgain();
    Transaction pending(*other);
    other->execute(QStringLiteral("INSERT INTO Existencia VALUES ('P')"));

    {
        Transaction read(db(), TransactionMode::Read);
        EXPECT_EQ(rows(db()), 3); // the open save neither blocks nor shows
        pending.commit();
        EXPECT_EQ(rows(db()), 3); // one snapshot for the whole read, on both back ends
        read.commit();
    }
    EXPECT_EQ(rows(db()), 4);
}

TEST_P(SharedConnectionTest, ASaveCannotBeginInsideARead)
{
    Transaction read(db(), TransactionMode::Read);
    try {
        Transaction save(db());
        ADD_FAILURE() << "a save began inside a read";
    } catch (const ServiceError& e) {
        EXPECT_EQ(e.messageNumber(), 2000);
    }
    EXPECT_EQ(db().transactionDepth(), 1);
    // A read inside a save is a savepoint of the save.
    read.commit();
    Transaction save(db());
    Transaction inner(db(), TransactionMode::Read);
    EXPECT_EQ(rows(db()), 3);
}

TOOLCRIB_INSTANTIATE_BACKENDS(SharedConnectionTest);

} // namespace
