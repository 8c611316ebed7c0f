// The tool catalogue service: what the list, the editor and the document editors read, the refusals,
// conditions that carry hostile text, and deletes that must never lose history.
#include "Condition.h"
#include "HerramientasNombres.h"
#include "ServiceError.h"
#include "ToolsFixture.h"

namespace {

using HerramientasTest = ToolsFixture;

// Joins "NAME:type" for each declared column with single spaces, so an expectation pins column
// names, order and types without looking at any row.
std::string columnsOf(const RecordSet& set)
{
    QStringList out;
    for (const Column& c : set.columns())
        out << c.name + u':' + columnTypeName(c.type);
    return out.join(u' ').toStdString();
}

// A key given as "  T-001 " comes back trimmed as "T-001" from the single read, the list and the
// drop-down alike.
TEST_P(HerramientasTest, AddedToolReadsBackInTheListTheEditorAndTheDropDown)
{
    const qint64 pieza = unidad(QStringLiteral("Pieza")),
                 manual = clasificacion(QStringLiteral("Herramienta manual"));
    RecordSet record =
        toolRecord(QStringLiteral("  T-001 "), QStringLiteral("Llave española 12 mm"), pieza, manual, true);
    set(record, QStringLiteral("ESPECIFICACIONES"), QStringLiteral("Cromo-vanadio\nboca y estría"));
    set(record, QStringLiteral("LOCALIZACION"), QStringLiteral("Anaquel 3"));
    set(record, QStringLiteral("CLAVE_FABRICANTE"), QStringLiteral("TR-12"));
    const qint64 id = tools->AgregaHerramienta(record);
    // ASSERT, not EXPECT, so nothing below runs with an id that was never created.
    ASSERT_GT(id, 0);
    // Three in the store and two in custody: the list's EXISTENCIAS_TOTALES shows 5 (3 + 2), while
    // the drop-down's EXISTENCIAS shows only the store's 3.
    setStock(id, 3, 2);

    const RecordSet one = tools->ObtenHerramienta(id);
    // ID_IMAGEN was sent as -1 by toolRecord and reads back as NULL; SERIE reads back as true.
    EXPECT_EQ(
        dump(one, {QStringLiteral("CLAVE_HERRAMIENTA"), QStringLiteral("CLAVE_FABRICANTE"),
                   QStringLiteral("UNIDAD"), QStringLiteral("CLASIFICACION"), QStringLiteral("LOCALIZACION"),
                   QStringLiteral("SERIE"), QStringLiteral("ID_IMAGEN")}),
        "T-001 TR-12 Pieza Herramienta manual Anaquel 3 true NULL");
    // The single read carries the ids alongside the names, so the editor can preselect the unit
    // and the classification.
    EXPECT_EQ(one.valueAt(0, one.fieldIndex(u"ID_UNIDAD")), Value(pieza));
    EXPECT_EQ(one.valueAt(0, one.fieldIndex(u"ID_CLASIFICACION")), Value(manual));
    EXPECT_EQ(one.valueAt(0, one.fieldIndex(u"ESPECIFICACIONES")),
              Value(QStringLiteral("Cromo-vanadio\nboca y estría")));

    // Mode 1 list row: id, key, description, unit, classification, image, serial flag, location,
    // then the total of 5.
    EXPECT_EQ(dump(tools->ObtenHerramientas(QString(), 1)),
              std::to_string(id) +
                  " T-001 Llave española 12 mm Pieza Herramienta manual NULL true Anaquel 3 5");
    EXPECT_EQ(dump(tools->ObtenHerramientasExistencia(0)),
              std::to_string(id) + " T-001 Llave española 12 mm 3 Pieza true NULL");
    // An id with no tool yields an empty set rather than an error.
    EXPECT_EQ(tools->ObtenHerramienta(id + 100).recordCount(), 0);
}

TEST_P(HerramientasTest, ListsDeclareTheSameColumnsOnEveryBackEnd)
{
    // One tool exists, so every set below has a row as well as its columns.
    addTool(QStringLiteral("T-001"));
    // Mode 1 declares the same columns as mode 0 plus EXISTENCIAS_TOTALES at the end; the
    // drop-down has EXISTENCIAS in fourth place.
    const std::pair<RecordSet, const char*> cases[] = {
        {tools->ObtenHerramientas(QString(), 0),
         "ID_HERRAMIENTA:integer CLAVE_HERRAMIENTA:text DESCRIPCION:text UNIDAD:text CLASIFICACION:text "
         "ID_IMAGEN:integer SERIE:boolean LOCALIZACION:text"},
        {tools->ObtenHerramientas(QString(), 1),
         "ID_HERRAMIENTA:integer CLAVE_HERRAMIENTA:text DESCRIPCION:text UNIDAD:text CLASIFICACION:text "
         "ID_IMAGEN:integer SERIE:boolean LOCALIZACION:text EXISTENCIAS_TOTALES:decimal"},
        {tools->ObtenHerramienta(1),
         "ID_HERRAMIENTA:integer ID_UNIDAD:integer ID_CLASIFICACION:integer UNIDAD:text CLASIFICACION:text "
         "CLAVE_HERRAMIENTA:text CLAVE_FABRICANTE:text DESCRIPCION:text ESPECIFICACIONES:text "
         "LOCALIZACION:text "
         "SERIE:boolean ID_IMAGEN:integer"},
        {tools->ObtenHerramientasExistencia(0),
         "ID_HERRAMIENTA:integer CLAVE_HERRAMIENTA:text DESCRIPCION:text EXISTENCIAS:decimal UNIDAD:text "
         "SERIE:boolean ID_IMAGEN:integer"},
    };
    for (const auto& [set, expected] : cases)
        EXPECT_EQ(columnsOf(set), expected);
    // A mode of 2 in the list and of -1 in the drop-down are both refused with the same number.
    EXPECT_EQ(errorNumber([&] { tools->ObtenHerramientas(QString(), 2); }), 2117);
    EXPECT_EQ(errorNumber([&] { tools->ObtenHerramientasExistencia(-1); }), 2117);
}

TEST_P(HerramientasTest, ListsComeInFoldedKeyOrder)
{
    // Keys mixing digits, both cases and accented letters, added out of order.
    for (const char* key : {"b-2", "Á-1", "a-9", "B-1", "10", "ñ"})
        addTool(QString::fromUtf8(key));
    // Case is ignored and accents are not: B-1 sorts before b-2 because '1' < '2', yet Á-1 comes
    // after b-2 and ñ comes last, after the plain letters. Both lists share this order.
    EXPECT_EQ(dump(tools->ObtenHerramientas(QString()), {QStringLiteral("CLAVE_HERRAMIENTA")}),
              "10 | a-9 | B-1 | b-2 | Á-1 | ñ");
    EXPECT_EQ(dump(tools->ObtenHerramientasExistencia(), {QStringLiteral("CLAVE_HERRAMIENTA")}),
              "10 | a-9 | B-1 | b-2 | Á-1 | ñ");
}

TEST_P(HerramientasTest, AddRefusesWhatTheCatalogueCannotHold)
{
    // Two stored keys, one with accents, so collisions can be tried in another case and with
    // surrounding blanks.
    addTool(QStringLiteral("T-001"));
    addTool(QStringLiteral("Ñandú-1"));
    const qint64 pieza = unidad(QStringLiteral("Pieza"));
    struct Case
    {
        const char* name;
        std::function<void(RecordSet&)> change;
        int message;
    };
    const Case cases[] = {
        {"key in another case",
         [](RecordSet& r) { set(r, QStringLiteral("CLAVE_HERRAMIENTA"), QStringLiteral("t-001")); }, 2100},
        {"key with accents in another case",
         [](RecordSet& r) { set(r, QStringLiteral("CLAVE_HERRAMIENTA"), QStringLiteral("ÑANDÚ-1")); }, 2100},
        {"key with blanks around it",
         [](RecordSet& r) { set(r, QStringLiteral("CLAVE_HERRAMIENTA"), QStringLiteral(" T-001  ")); }, 2100},
        {"blank key",
         [](RecordSet& r) { set(r, QStringLiteral("CLAVE_HERRAMIENTA"), QStringLiteral("   ")); }, 2102},
        {"null key", [](RecordSet& r) { set(r, QStringLiteral("CLAVE_HERRAMIENTA"), Value()); }, 2102},
        {"blank description", [](RecordSet& r) { set(r, QStringLiteral("DESCRIPCION"), QString()); }, 2102},
        {"key of 256 characters",
         [](RecordSet& r) { set(r, QStringLiteral("CLAVE_HERRAMIENTA"), QString(256, u'ñ')); }, 2103},
        {"location of 51 characters",
         [](RecordSet& r) { set(r, QStringLiteral("LOCALIZACION"), QString(51, u'x')); }, 2103},
        {"unit that does not exist", [](RecordSet& r) { set(r, QStringLiteral("ID_UNIDAD"), 9999); }, 2106},
        {"classification that does not exist",
         [](RecordSet& r) { set(r, QStringLiteral("ID_CLASIFICACIONES"), 9999); }, 2107},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh valid record, so only the one change it makes can cause
        // the refusal.
        RecordSet record = toolRecord(QStringLiteral("T-NEW"), QStringLiteral("Nueva"), pieza);
        c.change(record);
        EXPECT_EQ(errorNumber([&] { tools->AgregaHerramienta(record); }), c.message) << c.name;
    }
    // None of the refused adds left a row behind.
    EXPECT_EQ(count(QStringLiteral("CatHerramientas")), 2);
    // The longest texts the columns hold are taken, counted in characters.
    RecordSet longest = toolRecord(QString(255, u'ñ'), QString(255, u'é'), pieza);
    set(longest, QStringLiteral("LOCALIZACION"), QString(50, u'á'));
    // 255 ñ, 255 é and 50 á are accepted, while 256 ñ and 51 x above are refused, which pins each
    // limit at its exact edge.
    EXPECT_GT(tools->AgregaHerramienta(longest), 0);
    // A record set with the right columns but no row is refused with its own number.
    EXPECT_EQ(errorNumber([&] {
                  tools->AgregaHerramienta(RecordSet(toolRecord(QString(), QString(), 0).columns()));
              }),
              2115);
}

TEST_P(HerramientasTest, LookAlikeKeysAndHiddenCharactersAreRefused)
{
    // The stored key that the look-alike cases collide with.
    addTool(QStringLiteral("H-00001"));
    const qint64 pieza = unidad(QStringLiteral("Pieza"));
    // Returns an edit that captures the field name and text by value, so it outlives this call
    // inside the case table.
    const auto field = [](const char* name, const QString& text) {
        return [name, text](RecordSet& r) { set(r, QString::fromLatin1(name), text); };
    };
    struct Case
    {
        const char* name;
        std::function<void(RecordSet&)> change;
        int message;
    };
    // Invisible or direction-changing characters and tabs share one refusal number; NUL shares
    // another.
    const Case cases[] = {
        {"full-width digits are the same key",
         field("CLAVE_HERRAMIENTA", QString::fromUtf16(u"H-\uFF10\uFF10\uFF10\uFF10\uFF11")), 2100},
        {"a zero-width space in a key", field("CLAVE_HERRAMIENTA", QString::fromUtf16(u"H-0000\u200B1")),
         2970},
        {"a right-to-left override in a key", field("CLAVE_HERRAMIENTA", QString::fromUtf16(u"\u202EH-1")),
         2970},
        {"a tab in a key", field("CLAVE_HERRAMIENTA", QStringLiteral("H\t2")), 2970},
        {"a bidirectional isolate in a description",
         field("DESCRIPCION", QString::fromUtf16(u"Llave \u2066x\u2069")), 2970},
        {"a NUL in a description", field("DESCRIPCION", QString::fromUtf16(u"Llave\u0000 oculta", 13)), 2969},
        {"a NUL in the tool details", field("ESPECIFICACIONES", QString::fromUtf16(u"a\u0000b", 3)), 2969},
    };
    for (const Case& c : cases) {
        RecordSet record = toolRecord(QStringLiteral("T-NEW"), QStringLiteral("Nueva"), pieza);
        c.change(record);
        EXPECT_EQ(errorNumber([&] { tools->AgregaHerramienta(record); }), c.message) << c.name;
    }
    // Only H-00001 remains, so none of the refused records was stored.
    EXPECT_EQ(count(QStringLiteral("CatHerramientas")), 1);
    // A key typed in a compatibility form is stored as the key it looks like; a decomposed accent in a
    // description is stored composed.
    RecordSet ancho = toolRecord(QString::fromUtf16(u"\uFF34-2"), QString::fromUtf16(u"Pin\u0303a"), pieza);
    const qint64 id = tools->AgregaHerramienta(ancho);
    // Read straight from the table, bypassing the service, so what is checked is the stored form:
    // full-width T becomes "T-2" and n plus a combining tilde becomes the single ñ.
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT CLAVE_HERRAMIENTA FROM CatHerramientas WHERE ID_HERRAMIENTA = ?"),
                    {id}, ColumnType::Text),
        Value(QStringLiteral("T-2")));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT DESCRIPCION FROM CatHerramientas WHERE ID_HERRAMIENTA = ?"),
                          {id}, ColumnType::Text),
              Value(QString::fromUtf16(u"Pi\u00F1a")));
}

TEST_P(HerramientasTest, FilterNamesTheListFieldsAndTheTableFieldsOfTheFilterBuilder)
{
    const qint64 pieza = unidad(QStringLiteral("Pieza")), juego = unidad(QStringLiteral("Juego"));
    const qint64 manual = clasificacion(QStringLiteral("Herramienta manual")),
                 medicion = clasificacion(QStringLiteral("Instrumento de medición"));
    // A: Pieza, manual. B: Juego, manual, serial. C: Pieza, measurement. D: unit id 0, so its
    // UNIDAD is NULL.
    const qint64 a = tools->AgregaHerramienta(
        toolRecord(QStringLiteral("A"), QStringLiteral("Martillo de bola"), pieza, manual));
    tools->AgregaHerramienta(
        toolRecord(QStringLiteral("B"), QStringLiteral("Juego de dados"), juego, manual, true));
    const qint64 c = tools->AgregaHerramienta(
        toolRecord(QStringLiteral("C"), QStringLiteral("Calibrador"), pieza, medicion));
    // A tool whose own description is a unit's name tells the two DESCRIPCION fields apart.
    tools->AgregaHerramienta(toolRecord(QStringLiteral("D"), QStringLiteral("Juego"), 0));
    // A has 4 in the store and 1 in custody (total 5); C has 1 in the store; B and D have none.
    setStock(a, 4, 1);
    setStock(c, 1);
    // Comparisons ignore case, 'juego' matching Juego. A bare DESCRIPCION is the tool's own,
    // picking D; the table prefix picks the unit's or the classification's. LIKE takes '*' as a
    // wildcard, so '*de*' matches "Martillo de bola" and "Juego de dados".
    const std::pair<const char*, const char*> cases[] = {
        {"", "A B C D"},
        {"CatUnidades.DESCRIPCION = 'juego'", "B"},
        {"UNIDAD = 'JUEGO'", "B"},
        {"CatHerramientas.DESCRIPCION = 'juego'", "D"},
        {"DESCRIPCION = 'juego'", "D"},
        {"CatClasificaciones.DESCRIPCION LIKE 'instrumento%'", "C"},
        {"CLASIFICACION = 'Herramienta manual' AND UNIDAD <> 'Juego'", "A"},
        {"UNIDAD IS NULL", "D"},
        {"CatHerramientas.DESCRIPCION LIKE '*de*'", "A B"},
        {"SERIE = TRUE", "B"},
        {"EXISTENCIAS_TOTALES >= 2", "A"},
        {"EXISTENCIAS > 0 AND NOT (CLAVE_HERRAMIENTA = 'a')", "C"},
        {"ID_IMAGEN IS NULL AND LOCALIZACION = ''", "A B C D"},
    };
    for (const auto& [filter, keys] : cases) {
        const RecordSet list = tools->ObtenHerramientas(QString::fromUtf8(filter), 1);
        QStringList got;
        // Column 1 is CLAVE_HERRAMIENTA in the mode 1 list, so the keys are collected in list
        // order.
        for (int r = 0; r < list.recordCount(); ++r)
            got << list.valueAt(r, 1).toString();
        EXPECT_EQ(got.join(u' ').toStdString(), keys) << filter;
    }
    // An unknown field, a table outside the query and a comparison with no value are each refused;
    // only a nonzero number is required.
    for (const char* bad : {"PRECIO_VENTA > 0", "CatEmpleados.NOMBRE = 'x'", "CLAVE_HERRAMIENTA = "})
        EXPECT_NE(errorNumber([&] { tools->ObtenHerramientas(QString::fromUtf8(bad)); }), 0) << bad;
}

TEST_P(HerramientasTest, KeysWithQuotesPercentDashesAndSemicolonsAreOnlyText)
{
    const QStringList keys = {QStringLiteral("O'BRIEN"), QStringLiteral("50%"), QStringLiteral("A--B"),
                              QStringLiteral("X'; DROP TABLE CatHerramientas; --"), QStringLiteral("_1")};
    for (const QString& key : keys)
        addTool(key);
    for (const QString& key : keys) {
        // quoteLiteral makes the key a text literal, doubling quotes, so O'BRIEN becomes
        // 'O''BRIEN'.
        const QString condition = QStringLiteral("CLAVE_HERRAMIENTA = ") + quoteLiteral(key);
        EXPECT_TRUE(tools->ExisteClaveHerramienta(condition)) << key.toStdString();
        // The lower-case form still finds each key, so lookups ignore case.
        EXPECT_TRUE(tools->ExisteClaveHerramienta(QStringLiteral("CLAVE_HERRAMIENTA = ") +
                                                  quoteLiteral(key.toLower())))
            << key.toStdString();
        EXPECT_EQ(tools->ObtenHerramientas(condition).recordCount(), 1) << key.toStdString();
    }
    const std::pair<const char*, bool> lookups[] = {
        {"CLAVE_HERRAMIENTA = 'O''BRIEN '", false}, // blanks count in a condition
        {"CLAVE_HERRAMIENTA = '50'", false},        // % is a character outside LIKE
        {"CLAVE_HERRAMIENTA = 'A'", false},         // -- is not a comment inside a text
        {"CLAVE_HERRAMIENTA = 'X'''", false},
        {"CLAVE_HERRAMIENTA = '1'", false},
        {"CLAVE_HERRAMIENTA LIKE 'x''; drop%'", true}, // LIKE still works on such text
    };
    for (const auto& [condition, exists] : lookups)
        EXPECT_EQ(tools->ExisteClaveHerramienta(QString::fromUtf8(condition)), exists) << condition;
    // Text that would be SQL is refused by the parser, never run.
    for (const char* hostile : {"CLAVE_HERRAMIENTA = 'x'; DELETE FROM CatHerramientas", "1 = 1 --",
                                "CLAVE_HERRAMIENTA = 'x' OR 1=1; DROP TABLE CatHerramientas"})
        EXPECT_NE(errorNumber([&] { tools->ExisteClaveHerramienta(QString::fromUtf8(hostile)); }), 0)
            << hostile;
    // All five keys survive, so none of the texts above deleted or dropped anything.
    EXPECT_EQ(count(QStringLiteral("CatHerramientas")), keys.size());
    EXPECT_FALSE(tools->ExisteClaveHerramienta(QStringLiteral("CLAVE_HERRAMIENTA = 'T-999'")));
}

TEST_P(HerramientasTest, ChangeWritesTheRecordAndKeepsWhatItDoesNotCarry)
{
    const qint64 pieza = unidad(QStringLiteral("Pieza")), caja = unidad(QStringLiteral("Caja"));
    RecordSet record = toolRecord(QStringLiteral("T-001"), QStringLiteral("Broca"), pieza);
    set(record, QStringLiteral("CLAVE_FABRICANTE"), QStringLiteral("FAB-9"));
    set(record, QStringLiteral("ID_IMAGEN"), 12);
    // Stored with manufacturer's key FAB-9 and image 12.
    const qint64 id = tools->AgregaHerramienta(record);
    const qint64 other = addTool(QStringLiteral("T-002"));

    // The editor's record: no manufacturer's key (NULL keeps it), a new unit, no image, case-only key change.
    RecordSet change = toolRecord(QStringLiteral("t-001"), QStringLiteral("Broca 1/4"), caja);
    set(change, QStringLiteral("CLAVE_FABRICANTE"), Value());
    // The case-only change to t-001 is not a collision, because the only match is the tool being
    // changed; its image sent as -1 reads back as NULL.
    tools->ModificaHerramienta(change, id);
    EXPECT_EQ(dump(tools->ObtenHerramienta(id),
                   {QStringLiteral("CLAVE_HERRAMIENTA"), QStringLiteral("CLAVE_FABRICANTE"),
                    QStringLiteral("DESCRIPCION"), QStringLiteral("UNIDAD"), QStringLiteral("ID_IMAGEN")}),
              "t-001 FAB-9 Broca 1/4 Caja NULL");

    // A record with only some fields changes only those.
    RecordSet partial({{QStringLiteral("Localizacion"), ColumnType::Text, 50}});
    partial.addNew();
    partial.setValue(0, QStringLiteral("Cajón 7"));
    // update commits the new row into the set; the service reads committed rows.
    partial.update();
    tools->ModificaHerramienta(partial, id);
    EXPECT_EQ(
        dump(tools->ObtenHerramienta(id), {QStringLiteral("CLAVE_HERRAMIENTA"), QStringLiteral("DESCRIPCION"),
                                           QStringLiteral("LOCALIZACION")}),
        "t-001 Broca 1/4 Cajón 7");

    // T-001 equals the first tool's t-001 once case is ignored, so giving it to the other tool is
    // refused.
    EXPECT_EQ(errorNumber([&] {
                  tools->ModificaHerramienta(toolRecord(QStringLiteral("T-001"), QStringLiteral("X"), pieza),
                                             other);
              }),
              2100);
    // Id 999 has no tool.
    EXPECT_EQ(errorNumber([&] {
                  tools->ModificaHerramienta(toolRecord(QStringLiteral("T-003"), QStringLiteral("X"), pieza),
                                             999);
              }),
              2104);
    // A blank description is refused even for a tool that exists.
    EXPECT_EQ(errorNumber([&] {
                  tools->ModificaHerramienta(toolRecord(QStringLiteral("T-003"), QStringLiteral(" "), pieza),
                                             id);
              }),
              2102);
    // Neither refused change wrote anything: the other tool still has T-002 and its description.
    EXPECT_EQ(dump(tools->ObtenHerramientas(QString()),
                   {QStringLiteral("CLAVE_HERRAMIENTA"), QStringLiteral("DESCRIPCION")}),
              "t-001 Broca 1/4 | T-002 Herramienta");
}

TEST_P(HerramientasTest, DeleteRefusesEveryToolWithHistoryAndLosesNothing)
{
    const qint64 employee = addEmployee(QStringLiteral("Ana"));
    struct Case
    {
        const char* name;
        // Writes one kind of history for the tool it is given.
        std::function<void(qint64 tool)> history;
    };
    const Case cases[] = {
        {"a movement line", [&](qint64 t) { movementLine(t); }},
        {"a custody line", [&](qint64 t) { custodyLine(employee, t); }},
        {"a returned custody line",
         [&](qint64 t) {
             const qint64 line = custodyLine(employee, t);
             // The custody is returned, yet both lines remain as history.
             returnLine(employee, line, t);
         }},
        {"holdings at zero", [&](qint64 t) { holdings(employee, t, 0); }},
        {"a serial unit", [&](qint64 t) { unit(t, QStringLiteral("S-1")); }},
        {"a package line", [&](qint64 t) { packageLine(t); }},
        {"stock in store", [&](qint64 t) { setStock(t, 1); }},
        {"a linked database that uses it",
         [&](qint64 t) {
             // A plain insert, because a link row is enough to block the delete.
             db().execute(
                 QStringLiteral(
                     "INSERT INTO LigasHerramientas (CLAVE_UNICA_DB, ID_HERRAMIENTA) VALUES ('{otra}', ?)"),
                 {t});
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Keys H-1, H-2 and so on give each case its own tool.
        const QString key = QStringLiteral("H-%1").arg(++n);
        const qint64 tool = addTool(key);
        c.history(tool);
        // Refusal is a false return, not an error, and the tool still reads back afterwards.
        EXPECT_FALSE(tools->EliminaHerramienta(tool, key)) << c.name;
        EXPECT_EQ(tools->ObtenHerramienta(tool).recordCount(), 1) << c.name;
    }
    const qint64 free = addTool(QStringLiteral("LIBRE"));
    // The key passed must match the tool's current key; any other key refuses.
    EXPECT_FALSE(tools->EliminaHerramienta(free, QStringLiteral("OTRA"))) << "renamed since it was chosen";
    // "libre" matches "LIBRE", so the key check ignores case.
    EXPECT_TRUE(tools->EliminaHerramienta(free, QStringLiteral("libre")));
    EXPECT_EQ(tools->ObtenHerramienta(free).recordCount(), 0);
    EXPECT_FALSE(tools->EliminaHerramienta(free, QString())) << "already gone";
    // The eight tools with history remain and LIBRE is gone, so the count equals the number of
    // cases.
    EXPECT_EQ(count(QStringLiteral("CatHerramientas")), n);
}

TEST_P(HerramientasTest, PriceChangeAndStockDropDown)
{
    const qint64 a = addTool(QStringLiteral("A")), b = addTool(QStringLiteral("B"));
    // A has no store stock and 3 in custody; B has 2 in the store.
    setStock(a, 0, 3);
    setStock(b, 2);
    tools->CambiaPrecio(a, Decimal4::fromRaw(1234567));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT PRECIO FROM CatHerramientas WHERE ID_HERRAMIENTA = ?"), {a},
                          ColumnType::Decimal),
              Value(Decimal4::fromRaw(1234567)));
    // A zero price is accepted.
    tools->CambiaPrecio(a, Decimal4());
    EXPECT_EQ(errorNumber([&] { tools->CambiaPrecio(a, Decimal4::fromRaw(-1)); }), 2108);
    EXPECT_EQ(errorNumber([&] { tools->CambiaPrecio(999, Decimal4::fromInt(1)); }), 2104);
    // The refused calls left A's price at zero.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT PRECIO FROM CatHerramientas WHERE ID_HERRAMIENTA = ?"), {a},
                          ColumnType::Decimal),
              Value(Decimal4()));

    // Mode 0 lists every tool, mode 1 those with stock in the store (custody does not count).
    EXPECT_EQ(dump(tools->ObtenHerramientasExistencia(0),
                   {QStringLiteral("CLAVE_HERRAMIENTA"), QStringLiteral("EXISTENCIAS")}),
              "A 0 | B 2");
    // A is dropped: its 3 units are all in custody.
    EXPECT_EQ(dump(tools->ObtenHerramientasExistencia(1),
                   {QStringLiteral("CLAVE_HERRAMIENTA"), QStringLiteral("EXISTENCIAS")}),
              "B 2");
}

TEST_P(HerramientasTest, DeletedImageLeavesEveryToolThatShowedIt)
{
    const qint64 pieza = unidad(QStringLiteral("Pieza"));
    // D's -1 is stored as NULL, not as an image id.
    const std::pair<const char*, int> images[] = {{"A", 7}, {"B", 7}, {"C", 8}, {"D", -1}};
    for (const auto& [key, image] : images) {
        RecordSet r = toolRecord(QString::fromLatin1(key), QStringLiteral("x"), pieza);
        set(r, QStringLiteral("ID_IMAGEN"), image);
        tools->AgregaHerramienta(r);
    }
    // Returns the number of tools changed: A and B, which showed image 7; C keeps 8.
    EXPECT_EQ(tools->QuitaImagenHerramientas(7, QStringLiteral("Imagen eliminada: Martillo")), 2);
    EXPECT_EQ(tools->TextoProceso(), QStringLiteral("Imagen eliminada: Martillo"));
    EXPECT_EQ(dump(tools->ObtenHerramientas(QString()),
                   {QStringLiteral("CLAVE_HERRAMIENTA"), QStringLiteral("ID_IMAGEN")}),
              "A NULL | B NULL | C 8 | D NULL");
    // No tool holds -1, since D's was stored NULL, so nothing is changed.
    EXPECT_EQ(tools->QuitaImagenHerramientas(-1, QString()), 0);
}

TEST_P(HerramientasTest, ListNamesAUnitAddedAfterTheNamesWereRead)
{
    HerramientasNombres nombres(db(), true);
    // The unit is inserted after the names object was built, yet it still resolves.
    const qint64 nueva = db().insert(QStringLiteral("INSERT INTO CatUnidades (DESCRIPCION) VALUES ('Galón')"),
                                     {}, QStringLiteral("ID_UNIDADES"));
    EXPECT_EQ(nombres.unidad(Value(nueva)), Value(QStringLiteral("Galón")));
    EXPECT_EQ(nombres.unidad(Value(unidad(QStringLiteral("Pieza")))), Value(QStringLiteral("Pieza")));
    // A null id and an id with no classification both give a null Value.
    EXPECT_EQ(nombres.clasificacion(Value()), Value());
    EXPECT_EQ(nombres.clasificacion(Value(qint64(9999))), Value());
}

// Without this instantiation the TEST_P cases above would never run.
TOOLCRIB_INSTANTIATE_BACKENDS(HerramientasTest);

} // namespace
