#pragma once
// BackendTest: the fixture every library test runs under, once per back end.
//
// Each test gets a fresh empty database: on SQLite a file in its own temporary folder, on PostgreSQL a
// schema of its own in the server named by TOOLCRIB_TEST_PG ("host=… port=… dbname=… user=… password=…"),
// dropped afterwards. Without TOOLCRIB_TEST_PG the PostgreSQL cases are skipped, saying why
// (scripts/test.sh always sets it). Instantiate a suite with TOOLCRIB_INSTANTIATE_BACKENDS(Suite), which
// names the cases …/SQLite and …/PostgreSQL.

#include "Database.h"
#include "ValuePrint.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class BackendTest : public ::testing::TestWithParam<Backend>
{
protected:
    void SetUp() override;
    void TearDown() override;

    Database& db() { return *m_db; }
    Backend backend() const { return GetParam(); }
    // Runs the migrations of a set ("main" or "images") on db().
    void migrate(const QString& set = QStringLiteral("main"));
    // How to open this test's database again (a second workstation, a reconnect).
    const ConnectionInfo& connectionInfo() const { return m_info; }
    std::unique_ptr<Database> openAgain() const { return Database::open(m_info); }
    // A folder of this test's own for files (SQLite: the database file lives here).
    QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    ConnectionInfo m_info;
    std::unique_ptr<Database> m_db;
};

// The connection given by TOOLCRIB_TEST_PG, or nullopt when it is unset.
std::optional<ConnectionInfo> testPostgresConnection();

std::string backendName(const ::testing::TestParamInfo<Backend>& info);

#define TOOLCRIB_INSTANTIATE_BACKENDS(Suite)                                                                 \
    INSTANTIATE_TEST_SUITE_P(Backends, Suite, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),       \
                             backendName)
