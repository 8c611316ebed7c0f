/*
 * Gives each BackendTest a fresh database: SQLite a file in the fixture's temporary folder,
 * PostgreSQL a newly created schema that TearDown drops with everything in it.
 */
#include "BackendTest.h"

#include "SchemaMigrator.h"

#include <QUuid>

std::optional<ConnectionInfo> testPostgresConnection()
{
    return ConnectionInfo::fromConnectionLine(qEnvironmentVariable("TOOLCRIB_TEST_PG"));
}

std::string backendName(const ::testing::TestParamInfo<Backend>& info)
{
    return info.param == Backend::SQLite ? "SQLite" : "PostgreSQL";
}

void BackendTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    if (GetParam() == Backend::SQLite) {
        m_info.kind = ConnectionInfo::FileDatabase;
        m_info.dataSource = m_dir.filePath(QStringLiteral("crib.db"));
    } else {
        const auto pg = testPostgresConnection();
        // A skip in SetUp leaves m_db null and m_info.schema empty, so TearDown drops nothing.
        if (!pg) GTEST_SKIP() << "TOOLCRIB_TEST_PG is not set; scripts/test.sh starts a server and sets it";
        m_info = *pg;
        // Id128 gives 32 hex digits without braces; the first 16 follow "t_".
        const QString schema = QStringLiteral("t_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
        // Created through a throwaway connection opened before the schema is set on m_info.
        Database::open(m_info)->executeRaw(QStringLiteral("CREATE SCHEMA %1").arg(schema));
        m_info.schema = schema;
    }
    m_db = Database::open(m_info);
}

void BackendTest::TearDown()
{
    // The test's connection is closed before its schema is dropped.
    m_db.reset();
    if (GetParam() == Backend::PostgreSQL && !m_info.schema.isEmpty()) {
        // The drop runs on a connection with no schema set, like the one that created it.
        ConnectionInfo admin = m_info;
        admin.schema.clear();
        Database::open(admin)->executeRaw(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(m_info.schema));
    }
}

void BackendTest::migrate(const QString& set)
{
    SchemaMigrator::upgrade(db(), set);
}
