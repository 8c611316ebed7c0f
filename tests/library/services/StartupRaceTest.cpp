// Two workstations starting on one new database at the same moment: each migration is applied once, both
// end with the same link key, and a setting both write at once is stored, not refused.
#include "BackendTest.h"
#include "SchemaMigrator.h"
#include "SchemaUpkeep.h"
#include "ServiceError.h"

#include <QThread>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// Lets two threads meet at one point; a thread that waits longer than `patience` goes on alone, so a
// thread that failed early cannot hang the test.
class Meeting
{
public:
    void arriveAndWait(std::chrono::seconds patience = std::chrono::seconds(10))
    {
        std::unique_lock lock(m_mutex);
        ++m_arrived;
        m_changed.notify_all();
        m_changed.wait_for(lock, patience, [&] { return m_arrived >= 2; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_arrived = 0;
};

using StartupRaceTest = BackendTest;

TEST_P(StartupRaceTest, TwoWorkstationsMigrateOnceAndShareOneLinkKey)
{
    Meeting start, keysMade;
    struct Outcome
    {
        int applied = -1;
        QString key;
        QString error;
    } outcomes[2];
    auto startUp = [&](int i) {
        try {
            auto connection = openAgain();
            start.arriveAndWait();
            outcomes[i].applied = SchemaMigrator::upgrade(*connection, QStringLiteral("main"));
            clsSrvConfiguracion config(*connection);
            // Both have found no key before either stores one.
            outcomes[i].key = SchemaUpkeep::AseguraClaveDeLiga(config, [&] {
                keysMade.arriveAndWait();
                return QStringLiteral("{CLAVE-%1}").arg(i);
            });
        } catch (const ServiceError& e) {
            outcomes[i].error = QString::fromUtf8(e.what());
        }
    };
    std::thread first(startUp, 0), second(startUp, 1);
    first.join();
    second.join();

    EXPECT_EQ(outcomes[0].error, QString());
    EXPECT_EQ(outcomes[1].error, QString());
    EXPECT_EQ(outcomes[0].applied + outcomes[1].applied,
              SchemaMigrator::scripts(QStringLiteral("main")).size());
    EXPECT_FALSE(outcomes[0].key.isEmpty());
    EXPECT_EQ(outcomes[0].key, outcomes[1].key);
    clsSrvConfiguracion config(db());
    config.Refresca();
    EXPECT_EQ(config.Lee(SeccionConfig::QzInterface, QStringLiteral("ClaveDeLigaExterna")), outcomes[0].key);
}

TEST_P(StartupRaceTest, ASettingTwoWorkstationsWriteAtOnceIsStored)
{
    migrate();
    auto first = openAgain(), second = openAgain();
    clsSrvConfiguracion firstConfig(*first), secondConfig(*second);
    const QString waiting =
        backend() == Backend::PostgreSQL
            ? second->scalar(QStringLiteral("SELECT pg_backend_pid()::text"), {}, ColumnType::Text).toString()
            : QString();

    // The first workstation has written the new key and not yet committed when the second writes it.
    Transaction pending(*first);
    firstConfig.Escribe(SeccionConfig::General, QStringLiteral("Nueva"), QStringLiteral("1"));
    QString error;
    std::thread writer([&] {
        try {
            secondConfig.Escribe(SeccionConfig::General, QStringLiteral("Nueva"), QStringLiteral("2"));
        } catch (const ServiceError& e) {
            error = QString::fromUtf8(e.what());
        }
    });
    // Commit only once the second waits for the first (on SQLite: for its write lock).
    for (int tries = 0; tries < 200; ++tries) {
        if (waiting.isEmpty()) {
            QThread::msleep(100);
            break;
        }
        if (db().scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = ?::integer AND "
                                       "wait_event_type = 'Lock'"),
                        {waiting}, ColumnType::Integer)
                .toInt64() > 0)
            break;
        QThread::msleep(50);
    }
    pending.commit();
    writer.join();

    EXPECT_EQ(error, QString());
    clsSrvConfiguracion config(db());
    config.Refresca();
    EXPECT_EQ(config.Lee(SeccionConfig::General, QStringLiteral("Nueva")), QStringLiteral("2"));
}

TOOLCRIB_INSTANTIATE_BACKENDS(StartupRaceTest);

} // namespace
