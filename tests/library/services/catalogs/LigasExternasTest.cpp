// Links with another crib of ours, made and removed on both sides: the other database is opened with the
// password the caller gives and never stores one, nothing is created in what is not a crib, and a failure
// on either side leaves both as they were. This crib runs on each back end; the other one is a file with
// its own password and a crib on the test server.
#include "BackendTest.h"
#include "CatalogFixture.h"
#include "FailingDatabase.h"
#include "LigaExterna.h"
#include "RecordSet.h"
#include "RecordSetDump.h"
#include "SchemaMigrator.h"
#include "SchemaUpkeep.h"
#include "ServiceError.h"
#include "clsSrvConfiguracion.h"
#include "clsSrvLigas.h"

#include <QFile>
#include <QUuid>
#include <functional>

namespace {

const QString ClavePropia = QStringLiteral("{PROPIA}");
const QString ClaveOtra = QStringLiteral("{OTRA}");

// Another crib: a file keyed with its own password, or a schema of its own on the test server.
struct OtraCrib
{
    const char* nombre;
    ConnectionInfo info;

    ~OtraCrib()
    {
        if (info.isFile() || info.schema.isEmpty()) return;
        ConnectionInfo admin = info;
        admin.schema.clear();
        Database::open(admin)->executeRaw(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(info.schema));
    }

    // Makes it a crib with `clave` as its unique key (none when empty), or leaves it empty.
    void prepara(bool crib, const QString& clave) const
    {
        const std::unique_ptr<Database> db = Database::open(info);
        if (!crib) return;
        SchemaMigrator::upgrade(*db, QStringLiteral("main"));
        clsSrvConfiguracion config(*db);
        if (!clave.isEmpty()) SchemaUpkeep::AseguraClaveDeLiga(config, [&] { return clave; });
    }

    // "key data-source password-column" of each link row there.
    std::string ligas() const
    {
        const std::unique_ptr<Database> db = Database::open(info);
        return dump(clsSrvLigas(*db).ObtenLigas(),
                    {QStringLiteral("CLAVE_UNICA_DB"), QStringLiteral("CN_ARCHIVODB"),
                     QStringLiteral("CN_PASSWORDADMIN")});
    }
};

std::unique_ptr<OtraCrib> otraArchivo(const QString& folder, const QString& name)
{
    auto otra = std::make_unique<OtraCrib>();
    otra->nombre = "file";
    otra->info.dataSource = folder + u'/' + name;
    otra->info.password = QStringLiteral("clave de la otra");
    return otra;
}

std::unique_ptr<OtraCrib> otraServidor()
{
    const auto pg = testPostgresConnection();
    if (!pg) return nullptr;
    auto otra = std::make_unique<OtraCrib>();
    otra->nombre = "server";
    otra->info = *pg;
    const QString schema = QStringLiteral("o_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
    Database::open(otra->info)->executeRaw(QStringLiteral("CREATE SCHEMA %1").arg(schema));
    otra->info.schema = schema;
    return otra;
}

class LigasExternasTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped()) return;
        migrate();
        srv = std::make_unique<clsSrvLigas>(db());
    }

    // The other cribs this run can reach: always a file, and a server crib when there is a server.
    std::vector<std::unique_ptr<OtraCrib>> otras(bool crib = true, const QString& clave = ClaveOtra)
    {
        std::vector<std::unique_ptr<OtraCrib>> out;
        out.push_back(otraArchivo(folder(), QStringLiteral("otra.db")));
        if (auto servidor = otraServidor()) out.push_back(std::move(servidor));
        for (const auto& o : out)
            o->prepara(crib, clave);
        return out;
    }

    std::string ligas() { return dump(srv->ObtenLigas(), {QStringLiteral("CLAVE_UNICA_DB")}); }

    std::unique_ptr<clsSrvLigas> srv;
};

TEST_P(LigasExternasTest, LinksAndUnlinksAnotherCribOnBothSides)
{
    for (const auto& otra : otras()) {
        SCOPED_TRACE(otra->nombre);
        EXPECT_EQ(srv->ObtenClaveUnicaDB(otra->info), ClaveOtra);

        const qint64 id = srv->AsignaConexionPropia(otra->info, connectionInfo(), ClavePropia,
                                                    QStringLiteral("Almacén norte"));
        EXPECT_EQ(dump(srv->ObtenLigas(), {QStringLiteral("CLAVE_UNICA_DB"), QStringLiteral("CN_ARCHIVODB"),
                                           QStringLiteral("CN_PASSWORDADMIN")}),
                  (ClaveOtra + u' ' + otra->info.dataSource + QStringLiteral(" NULL")).toStdString());
        EXPECT_EQ(otra->ligas(),
                  (ClavePropia + u' ' + connectionInfo().dataSource + QStringLiteral(" NULL")).toStdString());

        // The other side cannot be reached (a wrong password, a database that is not there): the link
        // stays on both sides.
        ConnectionInfo inalcanzable = otra->info;
        if (inalcanzable.isFile())
            inalcanzable.password = QStringLiteral("otra cosa");
        else
            inalcanzable.catalog = QStringLiteral("no_existe_") + inalcanzable.catalog;
        EXPECT_NE(errorNumber([&] { srv->EliminaLigaExterna(id, inalcanzable, ClavePropia); }), 0);
        EXPECT_EQ(ligas(), ClaveOtra.toStdString());
        EXPECT_EQ(otra->ligas().substr(0, 8), ClavePropia.toStdString());

        EXPECT_TRUE(srv->EliminaLigaExterna(id, otra->info, ClavePropia));
        EXPECT_EQ(ligas(), "");
        EXPECT_EQ(otra->ligas(), "");
        EXPECT_FALSE(srv->EliminaLigaExterna(id, otra->info, ClavePropia));
    }
}

TEST_P(LigasExternasTest, WhatIsNotACribIsRefusedAndLeftUntouched)
{
    // A plain database of some other program: no table of ours, and after the refusal still none.
    for (const auto& otra : otras(false)) {
        SCOPED_TRACE(otra->nombre);
        EXPECT_EQ(errorNumber([&] { srv->ObtenClaveUnicaDB(otra->info); }), 584);
        EXPECT_EQ(errorNumber([&] { srv->AsignaConexionPropia(otra->info, connectionInfo(), ClavePropia); }),
                  584);
        EXPECT_FALSE(Database::open(otra->info)->tableExists(QStringLiteral("ConexionesExternas")));
    }
    // A file that is not there is not created.
    const std::unique_ptr<OtraCrib> falta = otraArchivo(folder(), QStringLiteral("no-existe.db"));
    EXPECT_NE(errorNumber([&] { srv->ObtenClaveUnicaDB(falta->info); }), 0);
    EXPECT_FALSE(QFile::exists(falta->info.dataSource));
    EXPECT_EQ(ligas(), "");
}

TEST_P(LigasExternasTest, ACribWithoutAKeyOrThisCribItselfIsNotLinked)
{
    for (const auto& otra : otras(true, QString())) {
        SCOPED_TRACE(otra->nombre);
        EXPECT_EQ(srv->ObtenClaveUnicaDB(otra->info), QString());
        EXPECT_EQ(errorNumber([&] { srv->AsignaConexionPropia(otra->info, connectionInfo(), ClavePropia); }),
                  584);
        EXPECT_EQ(otra->ligas(), "");
    }
    clsSrvConfiguracion config(db());
    SchemaUpkeep::AseguraClaveDeLiga(config, [] { return ClavePropia; });
    EXPECT_EQ(
        errorNumber([&] { srv->AsignaConexionPropia(connectionInfo(), connectionInfo(), ClavePropia); }),
        2621);
    EXPECT_EQ(ligas(), "");
}

// Forwards to a real connection and refuses its next COMMIT when told to, as a server that drops the
// connection at that moment would.
class CommitQueFalla final : public Database
{
public:
    explicit CommitQueFalla(Database& real) : m_real(real) {}
    bool falla = false;

    Backend backend() const override { return m_real.backend(); }
    QString description() const override { return m_real.description(); }
    qint64 execute(const QString& sql, const QList<Value>& params = {}) override
    {
        return m_real.execute(sql, params);
    }
    qint64 insert(const QString& sql, const QList<Value>& params, const QString& idColumn) override
    {
        return m_real.insert(sql, params, idColumn);
    }
    RecordSet query(const QString& sql, const QList<Value>& params, const QList<Column>& columns) override
    {
        return m_real.query(sql, params, columns);
    }
    void forEach(const QString& sql, const QList<Value>& params, const QList<Column>& columns,
                 const std::function<void(const Value* values)>& row) override
    {
        m_real.forEach(sql, params, columns, row);
    }
    bool tableExists(const QString& table) override { return m_real.tableExists(table); }
    bool columnExists(const QString& table, const QString& column) override
    {
        return m_real.columnExists(table, column);
    }
    void executeRaw(const QString& sql) override
    {
        if (falla && sql == u"COMMIT") {
            falla = false;
            m_real.executeRaw(QStringLiteral("ROLLBACK"));
            throw ServiceError(2000, {QStringLiteral("commit refused on purpose")});
        }
        m_real.executeRaw(sql);
    }

private:
    Database& m_real;
};

TEST_P(LigasExternasTest, AFailureOnEitherSideLeavesBothSidesAsTheyWere)
{
    for (const auto& otra : otras()) {
        SCOPED_TRACE(otra->nombre);
        const std::unique_ptr<Database> remota = LigaExterna::abre(otra->info);
        // Linking: every statement of either side refused in turn leaves no link on either side.
        for (const bool aqui : {true, false}) {
            for (int n = 1;; ++n) {
                SCOPED_TRACE(std::string(aqui ? "here, statement " : "there, statement ") +
                             std::to_string(n));
                FailingDatabase falla(aqui ? db() : *remota, n);
                Database& local = aqui ? static_cast<Database&>(falla) : db();
                Database& otraDb = aqui ? *remota : static_cast<Database&>(falla);
                const int error = errorNumber([&] {
                    LigaExterna::registra(local, otraDb, otra->info, connectionInfo(), ClavePropia, {});
                });
                if (!falla.failed()) break;
                EXPECT_EQ(error, 2000);
                EXPECT_EQ(ligas(), "");
                EXPECT_EQ(otra->ligas(), "");
            }
            // The last run refused nothing and linked: undo it for the next round.
            const qint64 id = srv->ObtenLigas().value(u"ID_LIGAS").toInt64();
            ASSERT_TRUE(LigaExterna::elimina(db(), *remota, id, ClavePropia));
        }
        // This side's commit refused after the other side's was kept: the other side is undone.
        CommitQueFalla local(db());
        local.falla = true;
        EXPECT_EQ(errorNumber([&] {
                      LigaExterna::registra(local, *remota, otra->info, connectionInfo(), ClavePropia, {});
                  }),
                  2000);
        EXPECT_EQ(ligas(), "");
        EXPECT_EQ(otra->ligas(), "");

        // Unlinking: a refusal on either side, or of this side's commit, leaves the link on both.
        qint64 id = LigaExterna::registra(db(), *remota, otra->info, connectionInfo(), ClavePropia, {});
        local.falla = true;
        EXPECT_EQ(errorNumber([&] { LigaExterna::elimina(local, *remota, id, ClavePropia); }), 2000);
        EXPECT_EQ(ligas(), ClaveOtra.toStdString());
        EXPECT_EQ(otra->ligas().substr(0, 8), ClavePropia.toStdString());
        for (const bool aqui : {true, false}) {
            for (int n = 1;; ++n) {
                SCOPED_TRACE(std::string(aqui ? "unlink here, " : "unlink there, ") + std::to_string(n));
                FailingDatabase falla(aqui ? db() : *remota, n);
                Database& local2 = aqui ? static_cast<Database&>(falla) : db();
                Database& otraDb = aqui ? *remota : static_cast<Database&>(falla);
                const int error = errorNumber([&] { LigaExterna::elimina(local2, otraDb, id, ClavePropia); });
                if (!falla.failed()) break;
                EXPECT_EQ(error, 2000);
                EXPECT_EQ(ligas(), ClaveOtra.toStdString());
                EXPECT_EQ(otra->ligas().substr(0, 8), ClavePropia.toStdString());
            }
            // The last run refused nothing and unlinked: link again for the next round.
            if (aqui)
                id = LigaExterna::registra(db(), *remota, otra->info, connectionInfo(), ClavePropia, {});
        }
        EXPECT_EQ(ligas(), "");
        EXPECT_EQ(otra->ligas(), "");
    }
}

TOOLCRIB_INSTANTIATE_BACKENDS(LigasExternasTest);

} // namespace
