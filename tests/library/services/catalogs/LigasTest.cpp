// Links to external databases: stored without the other database's password, one row per linked database,
// and the rule by which a link still refers to a tool.
#include "CatalogFixture.h"
#include "RecordSetDump.h"
#include "ServiceError.h"
#include "clsSrvLigas.h"

namespace {

// Builds a file connection whose password contains "clave", so the search for that text in every
// stored column can catch a leaked password; the dump shows this row's catalog stored as NULL.
ConnectionInfo fileDb(const QString& path)
{
    ConnectionInfo info;
    info.dataSource = path;
    info.catalog = QStringLiteral("ignorado");
    info.user = QStringLiteral("admin");
    info.password = QStringLiteral("clave-del-archivo");
    return info;
}

// Builds a server connection with kind 1, the same text as user and catalog, and a password that
// also contains "clave"; the dump shows host, catalog and user stored and the password as NULL.
ConnectionInfo serverDb(const QString& host, const QString& catalog)
{
    ConnectionInfo info;
    info.kind = 1;
    info.dataSource = host;
    info.catalog = catalog;
    info.user = QStringLiteral("almacen");
    info.password = QStringLiteral("clave-del-servidor");
    return info;
}

class LigasTest : public CatalogFixture
{
protected:
    // The skip check comes before creating the service, because a skipped back end has no database
    // to hand it.
    void SetUp() override
    {
        CatalogFixture::SetUp();
        if (IsSkipped()) return;
        srv = std::make_unique<clsSrvLigas>(db());
    }
    std::unique_ptr<clsSrvLigas> srv;
    // A fixed day, so the FECHA column dumps the same text on every run.
    const QDate day{2024, 3, 15};
};

TEST_P(LigasTest, ALinkKeepsHowToReachTheOtherDatabaseButNeverItsPassword)
{
    const qint64 a = srv->AgregaLiga(fileDb(QStringLiteral("/datos/compras.db")), QStringLiteral("Compras"),
                                     QStringLiteral("{A-1}"), day);
    const qint64 b = srv->AgregaLiga(serverDb(QStringLiteral("srv:5432"), QStringLiteral("almacen")),
                                     QString(), QStringLiteral("{B-2}"), day);
    // Ids are generated by the database, so the expected text is built from the returned values.
    const std::string ids[] = {std::to_string(a), std::to_string(b)};
    // The dump joins fields with spaces and rows with " | ", writing NULL for null. The file row
    // shows kind 3 and the server row kind 1, and both rows show NULL for the password.
    EXPECT_EQ(dump(srv->ObtenLigas()),
              ids[0] + " Compras 3 /datos/compras.db NULL admin NULL {A-1} 2024-03-15 | " + ids[1] +
                  " NULL 1 srv:5432 almacen almacen NULL {B-2} 2024-03-15");

    // Not in any column, whatever the query asks for.
    const qint64 withPassword =
        db().scalar(
                QStringLiteral("SELECT count(*) FROM ConexionesExternas WHERE CN_PASSWORDADMIN IS NOT NULL "
                               "OR CN_DESCRIPCION LIKE '%clave%' OR CN_ARCHIVODB LIKE '%clave%' "
                               "OR CN_CATALOGOINICIAL LIKE '%clave%' OR CN_USUARIOID LIKE '%clave%'"),
                {}, ColumnType::Integer)
            .toInt64();
    // A zero count holds for both rows: the password column is null, and no text column holds any
    // part of either helper's password.
    EXPECT_EQ(withPassword, 0);
}

// The second key has surrounding spaces, yet it returns the first id. This means the key is
// compared after trimming, and the one row takes the newer description, path and day.
TEST_P(LigasTest, LinkingADatabaseAgainRefreshesItsOneRow)
{
    const qint64 first = srv->AgregaLiga(fileDb(QStringLiteral("/viejo/compras.db")),
                                         QStringLiteral("Compras"), QStringLiteral("{A-1}"), day);
    const qint64 again =
        srv->AgregaLiga(fileDb(QStringLiteral("/nuevo/compras.db")), QStringLiteral("Compras 2"),
                        QStringLiteral(" {A-1} "), day.addDays(1));
    EXPECT_EQ(again, first);
    EXPECT_EQ(dump(srv->ObtenLigas(), {"CN_DESCRIPCION", "CN_ARCHIVODB", "CLAVE_UNICA_DB", "FECHA"}),
              "Compras 2 /nuevo/compras.db {A-1} 2024-03-16");
}

// A blank key is refused with 2150 and an empty data source with 2152, and neither call leaves a
// row.
TEST_P(LigasTest, ALinkNeedsAKeyAndAPlace)
{
    EXPECT_EQ(
        errorNumber([&] { srv->AgregaLiga(fileDb(QStringLiteral("/d/x.db")), {}, QStringLiteral("  ")); }),
        2150);
    EXPECT_EQ(errorNumber([&] { srv->AgregaLiga(fileDb(QString()), {}, QStringLiteral("{K}")); }), 2152);
    EXPECT_EQ(srv->ObtenLigas().recordCount(), 0);
}

TEST_P(LigasTest, ALinkRefersToAToolWhileItExistsAndRecordsTheTool)
{
    const qint64 t1 = addTool(QStringLiteral("T-1"));
    const qint64 t2 = addTool(QStringLiteral("T-2"));
    const qint64 a =
        srv->AgregaLiga(fileDb(QStringLiteral("/datos/compras.db")), {}, QStringLiteral("{A}"), day);
    const qint64 b = srv->AgregaLiga(serverDb(QStringLiteral("srv:5432"), QStringLiteral("almacen")), {},
                                     QStringLiteral("{B}"), day);

    // Each step runs its action and then compares the text listed for each tool; steps run in
    // order, so each starts from the state the previous one left.
    struct Step
    {
        const char* name;
        std::function<void()> action;
        const char* linksOfT1;
        const char* linksOfT2;
    };
    // Recording the same link twice lists it once. A file link is listed by its path and a server
    // link as "host (catalog)", one per line with a trailing newline. Removing link B clears what
    // B recorded for both tools.
    const Step steps[] = {
        {"nothing recorded", [] {}, "", ""},
        {"A uses T-1", [&] { srv->marcaHerramientaEnUso(QStringLiteral("{A}"), t1); }, "/datos/compras.db\n",
         ""},
        {"A records it again", [&] { srv->marcaHerramientaEnUso(QStringLiteral("{A}"), t1); },
         "/datos/compras.db\n", ""},
        {"B uses T-1", [&] { srv->marcaHerramientaEnUso(QStringLiteral("{B}"), t1); },
         "/datos/compras.db\nsrv:5432 (almacen)\n", ""},
        {"A stops using T-1", [&] { EXPECT_TRUE(srv->liberaHerramientaEnUso(QStringLiteral("{A}"), t1)); },
         "srv:5432 (almacen)\n", ""},
        {"B uses T-2", [&] { srv->marcaHerramientaEnUso(QStringLiteral("{B}"), t2); }, "srv:5432 (almacen)\n",
         "srv:5432 (almacen)\n"},
        {"link B removed", [&] { EXPECT_TRUE(srv->EliminaLiga(b)); }, "", ""},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.action();
        EXPECT_EQ(srv->ObtenLigasHerramienta(t1), QString::fromUtf8(s.linksOfT1));
        EXPECT_EQ(srv->ObtenLigasHerramienta(t2), QString::fromUtf8(s.linksOfT2));
    }
    // Removing B took its records with it: linking that database again starts with none.
    EXPECT_EQ(count(QStringLiteral("LigasHerramientas")), 0);
    // Linking key {B} again gives a fresh row with no recorded tools, so tool 2 lists nothing.
    srv->AgregaLiga(serverDb(QStringLiteral("srv:5432"), QStringLiteral("almacen")), {},
                    QStringLiteral("{B}"), day);
    EXPECT_EQ(srv->ObtenLigasHerramienta(t2), QString());
    // Returns false because row b was removed; the re-added link received a different id.
    EXPECT_FALSE(srv->EliminaLiga(b));
    EXPECT_TRUE(srv->EliminaLiga(a));
}

TEST_P(LigasTest, OnlyALinkedDatabaseMayRecordAToolAndTheRecordGuardsTheTool)
{
    const qint64 tool = addTool(QStringLiteral("T-1"));
    // A key with no link is refused with 2151 even though the tool exists.
    EXPECT_EQ(errorNumber([&] { srv->marcaHerramientaEnUso(QStringLiteral("{NADIE}"), tool); }), 2151);
    const qint64 link = srv->AgregaLiga(fileDb(QStringLiteral("/d/o.db")), {}, QStringLiteral("{A}"), day);
    // A linked key with an unknown tool id is refused with 2137, and releasing a tool that was
    // never recorded returns false.
    EXPECT_EQ(errorNumber([&] { srv->marcaHerramientaEnUso(QStringLiteral("{A}"), 999999); }), 2137);
    srv->marcaHerramientaEnUso(QStringLiteral("{A}"), tool);
    EXPECT_FALSE(srv->liberaHerramientaEnUso(QStringLiteral("{A}"), 999999));

    // Even a delete that did not ask first cannot take a tool a link uses.
    const QString remove = QStringLiteral("DELETE FROM CatHerramientas WHERE ID_HERRAMIENTA = ?");
    // The delete goes straight through db(), not through the service, so the refusal with 2600
    // comes from the database layer itself.
    EXPECT_EQ(errorNumber([&] { db().execute(remove, {tool}); }), 2600);
    srv->EliminaLiga(link);
    // Once the link is removed, its records go with it, and the same delete now removes exactly
    // one row.
    EXPECT_EQ(db().execute(remove, {tool}), 1);
}

TEST_P(LigasTest, KeysWithQuotesAndCommentsAreText)
{
    const qint64 tool = addTool(QStringLiteral("T-1"));
    const QString key = QStringLiteral("x'; DROP TABLE ConexionesExternas; --");
    const QString path = QStringLiteral("/datos/o'brien 100%.db");
    // The key and the path hold quotes, a comment marker and a percent sign, and both are stored
    // and listed exactly as given.
    srv->AgregaLiga(fileDb(path), {}, key, day);
    srv->marcaHerramientaEnUso(key, tool);
    EXPECT_EQ(srv->ObtenLigasHerramienta(tool), path + u'\n');
    // Only a prefix of the stored key is given, and it is refused with 2151, so keys match whole.
    EXPECT_EQ(errorNumber([&] { srv->marcaHerramientaEnUso(QStringLiteral("x'"), tool); }), 2151);
    EXPECT_EQ(dump(srv->ObtenLigas(), {"CLAVE_UNICA_DB"}), key.toStdString());
}

} // namespace

// Runs every LigasTest case once per back end.
TOOLCRIB_INSTANTIATE_BACKENDS(LigasTest);
