// The change stamp the lists ask before an automatic reload: still while nothing is saved, moved by another
// workstation's committed save (on a server, through its notice) and by this connection's own, never by
// a save that was rolled back.
#include "BackendTest.h"

#include <QElapsedTimer>
#include <QThread>

namespace {

class ChangeStampTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped()) return;
        db().executeRaw(QStringLiteral("CREATE TABLE Guardados (N INTEGER)"));
    }

    static void save(Database& on, bool keep = true)
    {
        Transaction t(on);
        on.execute(QStringLiteral("INSERT INTO Guardados (N) VALUES (1)"));
        if (keep) t.commit();
    }

    // A server's notice travels over the network: wait for it a little, as the event loop would.
    static quint64 stampAfterChange(Database& on, quint64 before)
    {
        QElapsedTimer clock;
        clock.start();
        quint64 now = on.changeStamp();
        while (now == before && clock.elapsed() < 3000) {
            QThread::msleep(20);
            now = on.changeStamp();
        }
        return now;
    }
};

TEST_P(ChangeStampTest, MovesOnlyWhenAnotherConnectionOrThisOneCommitsASave)
{
    const std::unique_ptr<Database> other = openAgain();
    const quint64 idle = db().changeStamp();
    EXPECT_EQ(db().changeStamp(), idle) << "asking again without a save";

    {
        Transaction read(db(), TransactionMode::Read);
        db().scalar(QStringLiteral("SELECT count(*) FROM Guardados"), {}, ColumnType::Integer);
        read.commit();
    }
    save(*other, false);
    QThread::msleep(200);
    EXPECT_EQ(db().changeStamp(), idle) << "a read, and a save rolled back elsewhere, change nothing";

    save(*other);
    const quint64 afterOther = stampAfterChange(db(), idle);
    EXPECT_NE(afterOther, idle) << "another workstation's save";

    save(db());
    EXPECT_NE(stampAfterChange(db(), afterOther), afterOther) << "this connection's own save";
}

TEST_P(ChangeStampTest, AServerOffersASocketForNoticesAndAFileDoesNot)
{
    if (backend() == Backend::SQLite) {
        EXPECT_EQ(db().changeNoticeSocket(), -1);
        return;
    }
    EXPECT_GE(db().changeNoticeSocket(), 0);
}

TOOLCRIB_INSTANTIATE_BACKENDS(ChangeStampTest);

} // namespace
