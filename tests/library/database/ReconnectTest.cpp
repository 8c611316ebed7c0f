// A server connection cut under the program (the server restarted, an administrator ended the session):
// the next call opens a new one by itself; a read is run again, a save whose outcome is unknown is not,
// a save cut midway leaves nothing, and the change notices come again on the new connection.
#include "BackendTest.h"
#include "ServiceError.h"

#include <QElapsedTimer>
#include <QThread>

namespace {

class ReconnectTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped()) return;
        if (backend() != Backend::PostgreSQL) GTEST_SKIP() << "a file has no connection to lose";
        db().executeRaw(QStringLiteral("CREATE TABLE Guardados (N INTEGER)"));
        m_admin = openAgain();
    }

    // Ends db()'s server session from another connection, as a server restart does, and waits until the
    // server process is gone.
    void cutConnection()
    {
        const Value pid = db().scalar(QStringLiteral("SELECT pg_backend_pid()"), {}, ColumnType::Integer);
        m_admin->scalar(QStringLiteral("SELECT pg_terminate_backend(?::int)::text"), {pid}, ColumnType::Text);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 5000 &&
               m_admin->scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = ?::int"),
                               {pid}, ColumnType::Integer)
                       .toInt64() > 0)
            QThread::msleep(10);
    }

    qint64 rows() { return count(*m_admin); }
    static qint64 count(Database& on)
    {
        return on.scalar(QStringLiteral("SELECT count(*) FROM Guardados"), {}, ColumnType::Integer).toInt64();
    }
    static int errorOf(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const ServiceError& e) {
            return e.messageNumber();
        }
        return 0;
    }

    std::unique_ptr<Database> m_admin;
};

TEST_P(ReconnectTest, AReadAfterTheCutIsRunAgainOnANewConnection)
{
    cutConnection();
    EXPECT_EQ(count(db()), 0);
    // and the new connection keeps the session's schema: the table is found again after a second cut
    cutConnection();
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT count(*) FROM Guardados"), {}, ColumnType::Integer).toInt64(), 0);
}

TEST_P(ReconnectTest, WhatHappensToASaveDependsOnWhenTheConnectionWasLost)
{
    const QString insert = QStringLiteral("INSERT INTO Guardados (N) VALUES (1)");
    struct Case
    {
        const char* name;
        std::function<void()> save;
        int expected;  // message of the failure; 0 when the save goes through
        qint64 stored; // rows afterwards
    };
    const std::vector<Case> cases = {
        {"before the save: its BEGIN opens a new connection",
         [&] {
             cutConnection();
             Transaction tx(db());
             db().execute(insert);
             tx.commit();
         },
         0, 1},
        {"a single statement outside a transaction: outcome unknown, not run again",
         [&] {
             cutConnection();
             db().execute(insert);
         },
         2972, 1},
        {"inside the transaction: the server rolled it back",
         [&] {
             Transaction tx(db());
             db().execute(insert);
             cutConnection();
             db().execute(insert);
             tx.commit();
         },
         2973, 1},
        {"at the commit",
         [&] {
             Transaction tx(db());
             db().execute(insert);
             cutConnection();
             tx.commit();
         },
         2973, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errorOf(c.save), c.expected) << c.name;
        EXPECT_EQ(rows(), c.stored) << c.name;
        EXPECT_EQ(db().transactionDepth(), 0) << c.name;
        EXPECT_EQ(count(db()), c.stored) << c.name << ": the next read works";
    }
}

TEST_P(ReconnectTest, ChangeNoticesArriveAgainAfterAReset)
{
    db().changeStamp(); // starts listening
    cutConnection();
    EXPECT_EQ(count(db()), 0); // the reset
    const quint64 before = db().changeStamp();
    {
        Transaction tx(*m_admin);
        m_admin->execute(QStringLiteral("INSERT INTO Guardados (N) VALUES (1)"));
        tx.commit();
    }
    QElapsedTimer clock;
    clock.start();
    quint64 now = db().changeStamp();
    while (now == before && clock.elapsed() < 3000) {
        QThread::msleep(20);
        now = db().changeStamp();
    }
    EXPECT_NE(now, before) << "another workstation's save after the reset";
}

TEST_P(ReconnectTest, AStoppedServerIsReportedAsUnreachable)
{
    ConnectionInfo wrong = connectionInfo();
    wrong.dataSource = QStringLiteral("127.0.0.1:1");
    EXPECT_EQ(errorOf([&] { Database::open(wrong); }), 2002);
}

TOOLCRIB_INSTANTIATE_BACKENDS(ReconnectTest);

} // namespace
