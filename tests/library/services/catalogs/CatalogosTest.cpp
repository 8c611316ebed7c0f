// Units, classifications and packages as catalogues: listing, uniqueness without regard to letter case
// (also between two workstations), changes, and deletion that never loses an entry still in use.
#include "CatalogFixture.h"
#include "RecordSetDump.h"
#include "ServiceError.h"
#include "clsSrvCatalogos.h"

#include <latch>
#include <thread>

namespace {

// Runs once per back end through TOOLCRIB_INSTANTIATE_BACKENDS; each test starts from a freshly
// migrated database with the seeded units and classifications.
class CatalogosTest : public CatalogFixture
{
protected:
    void SetUp() override
    {
        CatalogFixture::SetUp();
        if (IsSkipped()) return;
        // Built only after migration and skipping, since the service works on the tables of db().
        srv = std::make_unique<clsSrvCatalogos>(db());
    }
    qint64 unitId(const QString& description)
    {
        // Looks up a seeded unit by its exact description, as migration wrote it.
        return db()
            .scalar(QStringLiteral("SELECT ID_UNIDADES FROM CatUnidades WHERE DESCRIPCION = ?"),
                    {description}, ColumnType::Integer)
            .toInt64();
    }
    std::unique_ptr<clsSrvCatalogos> srv;
};

// The three kinds the tests loop over; the kinds 0, 4 and 8 are refused with 2130.
constexpr int AllKinds[] = {TipoCatalogo::Unidades, TipoCatalogo::Clasificaciones, TipoCatalogo::Paquetes};

TEST_P(CatalogosTest, EachKindGivesItsFieldsOrderedByFoldedDescription)
{
    struct Case
    {
        int kind;
        QStringList columns;
        std::string seeded;
    };
    // Migration seeds eight units and six classifications and no packages, so the package case
    // dumps as an empty string.
    const Case cases[] = {
        {1, {"ID_UNIDADES", "DESCRIPCION"}, "Caja | Juego | Kilogramo | Litro | Metro | Par | Pieza | Rollo"},
        {2,
         {"ID_CLASIFICACIONES", "DESCRIPCION", "TIPO"},
         "Consumible | Equipo de seguridad | General | Herramienta eléctrica | Herramienta manual | "
         "Instrumento de medición"},
        {3, {"ID_PAQUETE", "DESCRIPCION"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Without an id, ObtenCatalogo returns every entry of the kind.
        const RecordSet set = srv->ObtenCatalogo(c.kind);
        QStringList names;
        for (const Column& column : set.columns())
            names << column.name;
        EXPECT_EQ(names, c.columns);
        EXPECT_EQ(dump(set, {"DESCRIPCION"}), c.seeded);
    }
    // Code point order of the folded text on both back ends: Ñ comes after Z, letter case is ignored.
    for (const char* d : {"Ñandú", "Zeta", "alfa"})
        srv->AgregaCatalogo(TipoCatalogo::Paquetes, entryRecord(d));
    // "alfa" sorts before "Zeta" because case is folded; "Ñandú" sorts last because the code point
    // of Ñ lies above every ASCII letter.
    EXPECT_EQ(dump(srv->ObtenCatalogo(TipoCatalogo::Paquetes), {"DESCRIPCION"}), "alfa | Zeta | Ñandú");
}

TEST_P(CatalogosTest, AnIdGivesOnlyThatEntryAndAnUnknownKindIsRefused)
{
    const qint64 par = unitId(QStringLiteral("Par"));
    // With no column list, dump gives every field, here the id followed by the description.
    EXPECT_EQ(dump(srv->ObtenCatalogo(TipoCatalogo::Unidades, par)), std::to_string(par) + " Par");
    // An unknown id yields an empty set, not an error.
    EXPECT_EQ(srv->ObtenCatalogo(TipoCatalogo::Unidades, 999999).recordCount(), 0);
    for (int kind : {0, 4, 8}) {
        SCOPED_TRACE(kind);
        // Listing, adding and deleting each check the kind first and raise 2130.
        EXPECT_EQ(errorNumber([&] { srv->ObtenCatalogo(kind); }), 2130);
        EXPECT_EQ(errorNumber([&] { srv->AgregaCatalogo(kind, entryRecord("X")); }), 2130);
        EXPECT_EQ(errorNumber([&] { srv->EliminaCatalogo(kind, 1); }), 2130);
    }
}

TEST_P(CatalogosTest, ADescriptionIsTakenWhateverItsLetterCaseAndBlanks)
{
    for (int kind : AllKinds) {
        SCOPED_TRACE(kind);
        // Every case below is compared against this entry.
        const qint64 id = srv->AgregaCatalogo(kind, entryRecord(QStringLiteral("Llave Ñ")));
        struct Case
        {
            const char* description;
            qint64 excluded;
            bool free;
        };
        // Trimming and case are ignored, but N and Ñ differ, and a prefix such as "Llave" does not
        // match. Passing the entry's own id excludes it, so it counts as free. Blank and empty
        // text are reported as not free.
        const Case cases[] = {
            {"Llave Ñ", 0, false}, {"llave ñ", 0, false}, {"  LLAVE Ñ  ", 0, false}, {"Llave N", 0, true},
            {"Llave", 0, true},    {"llave ñ", id, true}, // its own entry, being changed
            {"   ", 0, false},     {"", 0, false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.description);
            EXPECT_EQ(srv->ValidaDescripcionCatalogo(kind, QString::fromUtf8(c.description), c.excluded),
                      c.free);
        }
        const qint64 before = srv->ObtenCatalogo(kind).recordCount();
        // The duplicate add raises 2132 and leaves the row count unchanged.
        EXPECT_EQ(errorNumber([&] { srv->AgregaCatalogo(kind, entryRecord(QStringLiteral(" LLAVE ñ"))); }),
                  2132);
        EXPECT_EQ(srv->ObtenCatalogo(kind).recordCount(), before);
    }
}

TEST_P(CatalogosTest, AddStoresTheTrimmedDescriptionAndTheClassificationsTipo)
{
    // The blanks around the text are trimmed away and TIPO 2 is stored.
    const qint64 withTipo =
        srv->AgregaCatalogo(TipoCatalogo::Clasificaciones, entryRecord("  Torquímetros  ", 2));
    const qint64 without = srv->AgregaCatalogo(TipoCatalogo::Clasificaciones, entryRecord("Brocas"));
    EXPECT_EQ(dump(srv->ObtenCatalogo(TipoCatalogo::Clasificaciones, withTipo), {"DESCRIPCION", "TIPO"}),
              "Torquímetros 2");
    // A classification added without TIPO reads back as 0.
    EXPECT_EQ(dump(srv->ObtenCatalogo(TipoCatalogo::Clasificaciones, without), {"DESCRIPCION", "TIPO"}),
              "Brocas 0");
    // A unit's record may carry a TIPO it does not keep.
    const qint64 unit = srv->AgregaCatalogo(TipoCatalogo::Unidades, entryRecord("Galón", 5));
    // The dump shows only the id and description, because a unit has no TIPO column.
    EXPECT_EQ(dump(srv->ObtenCatalogo(TipoCatalogo::Unidades, unit)), std::to_string(unit) + " Galón");
}

TEST_P(CatalogosTest, RecordsWithoutADescriptionAreRefused)
{
    // The count and Caja's id are taken first, so the test can show below that neither failing
    // path wrote anything.
    const qint64 units = count(QStringLiteral("CatUnidades"));
    const qint64 caja = unitId(QStringLiteral("Caja"));
    // This record has a row but no DESCRIPCION column.
    RecordSet noField({{QStringLiteral("NOMBRE"), ColumnType::Text, 10}});
    noField.addNew();
    noField.setValue(u"NOMBRE", QStringLiteral("Caja"));
    noField.update();
    // This record has the column but no row.
    const RecordSet noRow({{QStringLiteral("DESCRIPCION"), ColumnType::Text, 100}});
    struct Case
    {
        const char* name;
        RecordSet record;
        int message;
    };
    // Blank or null text gives 2131; a missing field or row gives 2134. Add and modify must agree
    // on every case.
    const Case cases[] = {
        {"blank", entryRecord(QStringLiteral(" \t ")), 2131},
        {"null", entryRecord(QString()), 2131},
        {"no DESCRIPCION field", noField, 2134},
        {"no row", noRow, 2134},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorNumber([&] { srv->AgregaCatalogo(TipoCatalogo::Unidades, c.record); }), c.message);
        EXPECT_EQ(errorNumber([&] { srv->ModificaCatalogo(TipoCatalogo::Unidades, c.record, caja); }),
                  c.message);
    }
    EXPECT_EQ(count(QStringLiteral("CatUnidades")), units);
    EXPECT_EQ(dump(srv->ObtenCatalogo(TipoCatalogo::Unidades, caja), {"DESCRIPCION"}), "Caja");
}

TEST_P(CatalogosTest, ModifyKeepsDescriptionsUniqueButAllowsACaseChangeOfItsOwn)
{
    const qint64 caja = unitId(QStringLiteral("Caja"));
    // A change of case only is allowed, because the entry's own id is excluded from the uniqueness
    // check.
    srv->ModificaCatalogo(TipoCatalogo::Unidades, entryRecord("CAJA"), caja);
    EXPECT_EQ(dump(srv->ObtenCatalogo(TipoCatalogo::Unidades, caja), {"DESCRIPCION"}), "CAJA");

    // "par" folds to the seeded "Par", so the change is refused with 2132 and Caja keeps "CAJA".
    EXPECT_EQ(errorNumber([&] { srv->ModificaCatalogo(TipoCatalogo::Unidades, entryRecord("par"), caja); }),
              2132);
    EXPECT_EQ(dump(srv->ObtenCatalogo(TipoCatalogo::Unidades, caja), {"DESCRIPCION"}), "CAJA");

    // An id with no entry gives 2133.
    EXPECT_EQ(
        errorNumber([&] { srv->ModificaCatalogo(TipoCatalogo::Unidades, entryRecord("Bulto"), 999999); }),
        2133);

    const qint64 cls = srv->AgregaCatalogo(TipoCatalogo::Clasificaciones, entryRecord("Brocas", 1));
    // For a classification, modify also replaces TIPO, here 1 becomes 3.
    srv->ModificaCatalogo(TipoCatalogo::Clasificaciones, entryRecord("Brocas de cobalto", 3), cls);
    EXPECT_EQ(dump(srv->ObtenCatalogo(TipoCatalogo::Clasificaciones, cls), {"DESCRIPCION", "TIPO"}),
              "Brocas de cobalto 3");
}

TEST_P(CatalogosTest, AnEntryInUseIsKeptAndItsUsesAreNamed)
{
    const qint64 pieza = unitId(QStringLiteral("Pieza"));
    const qint64 metro = unitId(QStringLiteral("Metro"));
    // Pieza is used by two tools.
    addTool(QStringLiteral("T-1"), pieza);
    addTool(QStringLiteral("T-2"), pieza);
    const qint64 usedCls = srv->AgregaCatalogo(TipoCatalogo::Clasificaciones, entryRecord("Usada"));
    // Only T-1 uses usedCls.
    db().execute(
        QStringLiteral("UPDATE CatHerramientas SET ID_CLASIFICACION = ? WHERE CLAVE_HERRAMIENTA = 'T-1'"),
        {usedCls});
    const qint64 freeCls = srv->AgregaCatalogo(TipoCatalogo::Clasificaciones, entryRecord("Libre"));
    const qint64 paquete = srv->AgregaCatalogo(TipoCatalogo::Paquetes, entryRecord("Kit"));
    // The package gets one line, for tool T-3 with quantity 2.
    srv->GuardaHerramientaPaquete(paquete, addTool(QStringLiteral("T-3")), Decimal4::fromInt(2));

    struct Case
    {
        const char* name;
        int kind;
        qint64 id;
        bool deleted;
        const char* uses;
    };
    // A unit or classification that tools reference is kept, and usos names the table and its
    // number of uses. A package is deleted together with its own lines.
    const Case cases[] = {
        {"unit of two tools", TipoCatalogo::Unidades, pieza, false, "CatHerramientas=2"},
        {"unit of none", TipoCatalogo::Unidades, metro, true, ""},
        {"classification of a tool", TipoCatalogo::Clasificaciones, usedCls, false, "CatHerramientas=1"},
        {"classification of none", TipoCatalogo::Clasificaciones, freeCls, true, ""},
        {"package with its own lines", TipoCatalogo::Paquetes, paquete, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ResultadoEliminaCatalogo r = srv->EliminaCatalogo(c.kind, c.id);
        EXPECT_EQ(r.eliminado, c.deleted);
        EXPECT_EQ(r.usos, QString::fromUtf8(c.uses));
        EXPECT_EQ(srv->ObtenCatalogo(c.kind, c.id).recordCount(), c.deleted ? 0 : 1);
    }
    // No tool was deleted along with a catalogue entry.
    EXPECT_EQ(count(QStringLiteral("CatHerramientas")), 3);
    EXPECT_EQ(count(QStringLiteral("PaquetesHerramientas")), 0); // the deleted package's lines went with it
    // Deleting Metro a second time finds nothing and raises 2133.
    EXPECT_EQ(errorNumber([&] { srv->EliminaCatalogo(TipoCatalogo::Unidades, metro); }), 2133);
}

TEST_P(CatalogosTest, AReferenceOnlyTheDatabaseKnowsRefusesTheDeleteWithoutAnError)
{
    // A table the service does not look at (a later version's, say) still keeps its unit.
    db().executeRaw(QStringLiteral(
        "CREATE TABLE OtraReferencia (ID_UNIDAD BIGINT REFERENCES CatUnidades (ID_UNIDADES))"));
    const qint64 rollo = unitId(QStringLiteral("Rollo"));
    db().execute(QStringLiteral("INSERT INTO OtraReferencia (ID_UNIDAD) VALUES (?)"), {rollo});

    Transaction outer(db()); // inside a caller's transaction, which must stay usable afterwards
    // The foreign key of the extra table refuses the delete. The service reports it as not
    // deleted, with empty usos, and throws nothing.
    const ResultadoEliminaCatalogo r = srv->EliminaCatalogo(TipoCatalogo::Unidades, rollo);
    EXPECT_FALSE(r.eliminado);
    EXPECT_EQ(r.usos, QString());
    // An add after the refused delete shows that the outer transaction still works.
    const qint64 tarima = srv->AgregaCatalogo(TipoCatalogo::Unidades, entryRecord("Tarima"));
    outer.commit();
    // After the commit, Rollo survives and Tarima is stored.
    EXPECT_EQ(srv->ObtenCatalogo(TipoCatalogo::Unidades, rollo).recordCount(), 1);
    EXPECT_EQ(srv->ObtenCatalogo(TipoCatalogo::Unidades, tarima).recordCount(), 1);
}

TEST_P(CatalogosTest, OnlyAReferenceMeansInUseAnyOtherRefusalIsAnError)
{
    const qint64 rollo = unitId(QStringLiteral("Rollo"));
    // A rule of the database refuses the delete: that says nothing about the entry being in use.
    if (backend() == Backend::SQLite)
        db().executeRaw(QStringLiteral(
            "CREATE TRIGGER tc_niega BEFORE DELETE ON CatUnidades BEGIN SELECT RAISE(ABORT, 'no'); END"));
    else
        db().executeRaw(QStringLiteral(
            "CREATE FUNCTION tc_niega() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'no'; "
            "END $$; "
            "CREATE TRIGGER tc_niega BEFORE DELETE ON CatUnidades FOR EACH ROW EXECUTE FUNCTION tc_niega()"));
    // A trigger's refusal is not a reference, so the service throws, here 2003.
    EXPECT_EQ(errorNumber([&] { srv->EliminaCatalogo(TipoCatalogo::Unidades, rollo); }), 2003);
    // SQLite's DROP TRIGGER takes no table, while PostgreSQL's needs ON CatUnidades.
    db().executeRaw(QStringLiteral("DROP TRIGGER tc_niega") +
                    (backend() == Backend::SQLite ? QString() : QStringLiteral(" ON CatUnidades")));

    // Another workstation holds the row longer than this one waits (a save's write lock on SQLite is
    // taken at BEGIN, so only the server can hold a single row).
    if (backend() == Backend::PostgreSQL) {
        auto other = openAgain();
        Transaction holding(*other);
        // The no-op update takes a row lock, which is held until `holding` ends with this block.
        other->execute(
            QStringLiteral("UPDATE CatUnidades SET DESCRIPCION = DESCRIPCION WHERE ID_UNIDADES = ?"),
            {rollo});
        // This session then waits at most 200 ms for the lock, and the delete fails with 2601.
        db().executeRaw(QStringLiteral("SET lock_timeout = '200ms'"));
        EXPECT_EQ(errorNumber([&] { srv->EliminaCatalogo(TipoCatalogo::Unidades, rollo); }), 2601);
    }
    // None of the refusals removed Rollo.
    EXPECT_EQ(srv->ObtenCatalogo(TipoCatalogo::Unidades, rollo).recordCount(), 1);
}

TEST_P(CatalogosTest, TwoWorkstationsAddingTheSameDescriptionOneWins)
{
    for (int kind : AllKinds) {
        SCOPED_TRACE(kind);
        // Each thread needs its own connection, so that the two adds run in separate sessions.
        std::unique_ptr<Database> connections[2] = {openAgain(), openAgain()};
        const QString texts[2] = {QStringLiteral("ABC"), QStringLiteral("abc")};
        int outcome[2] = {-1, -1};
        // Both threads wait on the latch and then add at the same moment.
        std::latch start(2);
        std::thread workers[2];
        for (int i = 0; i < 2; ++i)
            workers[i] = std::thread([&, i] {
                clsSrvCatalogos own(*connections[i]);
                start.arrive_and_wait();
                // The outcome is 0 when the add throws nothing.
                outcome[i] = errorNumber([&] { own.AgregaCatalogo(kind, entryRecord(texts[i])); });
            });
        for (std::thread& w : workers)
            w.join();
        // Exactly one add succeeds and the other loses with 2132.
        EXPECT_EQ(std::min(outcome[0], outcome[1]), 0);
        EXPECT_EQ(std::max(outcome[0], outcome[1]), 2132);
        // A third spelling in a different case is already taken.
        EXPECT_FALSE(srv->ValidaDescripcionCatalogo(kind, QStringLiteral("aBc")));
        RecordSet set = srv->ObtenCatalogo(kind);
        set.setFilter(QStringLiteral("DESCRIPCION = 'abc'"));
        // Only one row for the text exists, not two.
        EXPECT_EQ(set.recordCount(), 1);
    }
}

TEST_P(CatalogosTest, QuotesWildcardsAndCommentsInADescriptionAreText)
{
    // Quotes, a percent sign, a double dash, a statement-like tail and an underscore must all be
    // stored as plain text.
    const char* const texts[] = {"O'Brien", "50% acero", "a--b", "x'; DROP TABLE CatUnidades; --", "_"};
    for (const char* text : texts)
        srv->AgregaCatalogo(TipoCatalogo::Unidades, entryRecord(QString::fromUtf8(text)));
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // Each text is found as taken, so it was stored exactly as given.
        EXPECT_FALSE(srv->ValidaDescripcionCatalogo(TipoCatalogo::Unidades, QString::fromUtf8(text)));
    }
    // Neither % nor _ matches anything but itself.
    for (const char* text : {"5", "50", "%", "a-b", "o'brie", "x"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(srv->ValidaDescripcionCatalogo(TipoCatalogo::Unidades, QString::fromUtf8(text)));
    }
    // The table survives the statement-like text, and 8 seeded units plus 5 added ones are
    // present.
    EXPECT_TRUE(db().tableExists(QStringLiteral("CatUnidades")));
    EXPECT_EQ(count(QStringLiteral("CatUnidades")), 8 + 5);
}

TEST_P(CatalogosTest, ConceptsComeByMovementType)
{
    struct Case
    {
        int type;
        std::string concepts;
    };
    // Types 1 and 2 list their concepts ordered by SECUENCIA; other types give an empty set.
    const Case cases[] = {
        {1, "1 1 1 Inventario inicial | 2 1 2 Compra | 3 1 3 Regreso de reparación | 4 1 4 Ajuste de "
            "inventario"},
        {2,
         "5 2 1 Consumo | 6 2 2 Envío a reparación | 7 2 3 Baja por devolución en mal estado | 8 2 4 Baja | "
         "9 2 5 Ajuste de inventario"},
        {0, ""},
        {3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(dump(srv->ObtenConceptos(c.type), {"ID_CONCEPTO", "TIPO", "SECUENCIA", "DESCRIPCION"}),
                  c.concepts);
    }
}

} // namespace

// Runs every CatalogosTest on each configured back end.
TOOLCRIB_INSTANTIATE_BACKENDS(CatalogosTest);
