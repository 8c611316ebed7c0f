// What a tool change does to its serial-numbered units: renames, initial numbers when tracking starts,
// the units that go when it stops, and every refusal leaving the tool and its units as they were.
#include "ServiceError.h"
#include "ToolsFixture.h"

namespace {

using HerramientasSeriesTest = ToolsFixture;

// Bit values to combine. Modifico, Elimina and Inicializa set SE_MODIFICO_SERIE, ELIMINA_SERIES
// and SE_INICIALIZA_SERIES in the record. SinBanderas instead sends a record with only DESCRIPCION
// and SERIE, with no flag columns at all.
enum Flags
{
    Modifico = 1,
    Elimina = 2,
    Inicializa = 4,
    SinBanderas = 8
};
// Picks the ID_SERIE of a serial row. Nueva maps to 0, which becomes NULL. S1 and S2 are the
// tool's own units. DeOtra is the unit of a different tool.
enum Row
{
    Nueva = 0,
    S1 = 1,
    S2 = 2,
    DeOtra = 9
};

// One row of the table: the tool's state before, the editor's record and rows, and the expected
// message and units.
struct Case
{
    const char* name;
    bool tracked; // the tool before: tracked with units S1 (with history) and S2, or untracked
    bool serie;   // SERIE in the editor's record
    int flags;    // Flags
    std::vector<std::pair<Row, const char*>> rows;
    bool noRows = false; // no serial record set at all
    int stock = 2;       // in store
    bool lent = false;   // one more unit (tracked) or one unit of stock (untracked) is with an employee
    // Expected message number, with 0 for an accepted change.
    int message = 0;
    // Written in the fixture's units() format, "description@status" for each unit.
    const char* units = ""; // the tool's units afterwards
};

// Builds serial rows shaped like the editor's. An id of 0 or less becomes NULL for a new unit.
// PARTIDA and ID_DETALLEMOV are NULL, Ubicacion is 1 and SELECCION is false.
RecordSet seriesRows(qint64 tool, const std::vector<std::pair<qint64, QString>>& rows)
{
    RecordSet set({{QStringLiteral("ID_SERIE"), ColumnType::Integer, 0},
                   {QStringLiteral("ID_HERRAMIENTA"), ColumnType::Integer, 0},
                   {QStringLiteral("PARTIDA"), ColumnType::Integer, 0},
                   {QStringLiteral("SERIE_DESC"), ColumnType::Text, 30},
                   {QStringLiteral("Ubicacion"), ColumnType::Integer, 0},
                   {QStringLiteral("SELECCION"), ColumnType::Boolean, 0},
                   {QStringLiteral("ID_DETALLEMOV"), ColumnType::Integer, 0}});
    for (const auto& [id, desc] : rows)
        set.appendRow({id > 0 ? Value(id) : Value(), Value(tool), Value(), Value(desc), Value(1),
                       Value(false), Value()});
    return set;
}

// For example, "tracking stops: units without history go" sends SERIE false with Elimina. S2 has
// no history and goes, while S1 stays with another status, so the result is "S1@3". A refused case
// expects its units unchanged, and an empty units string for a tool that was untracked.
TEST_P(HerramientasSeriesTest, SerialNumbersFollowTheEditorsFlags)
{
    // clang-format off
    const Case cases[] = {
        // name                                            tracked serie  flags                  rows                                   noRows stock lent  message units
        {"rename one unit",                                  true,  true,  Modifico,              {{S1, "S1-X"}, {S2, "S2"}},             false, 2, false, 0,    "S1-X@1 S2@1"},
        {"two units swap numbers",                           true,  true,  Modifico,              {{S1, "S2"}, {S2, "S1"}},               false, 2, false, 0,    "S2@1 S1@1"},
        {"rename to a number in use, another case",          true,  true,  Modifico,              {{S1, "s2"}},                           false, 2, false, 2112, "S1@1 S2@1"},
        {"blank number",                                     true,  true,  Modifico,              {{S1, "S1"}, {S2, "  "}},               false, 2, false, 2111, "S1@1 S2@1"},
        {"number of 31 characters",                          true,  true,  Modifico,              {{S1, "1234567890123456789012345678901"}}, false, 2, false, 2103, "S1@1 S2@1"},
        {"unit of another tool",                             true,  true,  Modifico,              {{DeOtra, "OT-1"}},                     false, 2, false, 2113, "S1@1 S2@1"},
        {"rows without the edited flag are not applied",     true,  true,  0,                     {{S1, "ZZ"}},                           false, 2, false, 0,    "S1@1 S2@1"},
        {"a unit more than the stock",                       true,  true,  Modifico,              {{S1, "S1"}, {S2, "S2"}, {Nueva, "S3"}}, false, 2, false, 2114, "S1@1 S2@1"},
        {"tracking starts with a number per unit",           false, true,  Inicializa | Modifico, {{Nueva, "A1"}, {Nueva, " A2 "}},       false, 2, false, 0,    "A1@1 A2@1"},
        {"tracking starts short of numbers",                 false, true,  Inicializa | Modifico, {{Nueva, "A1"}},                        false, 2, false, 2114, ""},
        {"tracking starts with repeated numbers",            false, true,  Inicializa | Modifico, {{Nueva, "A1"}, {Nueva, "a1"}},         false, 2, false, 2112, ""},
        {"tracking starts without numbers for the stock",    false, true,  Inicializa,            {},                                     true,  2, false, 2114, ""},
        {"tracking starts on a tool with no stock",          false, true,  Inicializa,            {},                                     true,  0, false, 0,    ""},
        {"tracking starts while some is lent",               false, true,  Inicializa | Modifico, {{Nueva, "A1"}, {Nueva, "A2"}},         false, 2, true,  2109, ""},
        {"tracking started at another workstation",          true,  true,  Inicializa | Modifico, {{Nueva, "A1"}},                        false, 2, false, 2110, "S1@1 S2@1"},
        {"tracking stops: units without history go",         true,  false, Elimina,               {},                                     true,  2, false, 0,    "S1@3"},
        {"tracking stops while a unit is lent",              true,  false, Elimina,               {},                                     true,  2, true,  2109, "S1@1 S2@1 S3@2"},
        {"tracking stops, read from SERIE alone",            true,  false, SinBanderas,           {},                                     true,  2, false, 0,    "S1@3"},
        {"tracking stopped at another workstation",          false, false, Elimina,               {},                                     true,  2, false, 2110, ""},
        {"tracking changed with no flag set",                true,  false, 0,                     {},                                     true,  2, false, 2110, "S1@1 S2@1"},
    };
    // clang-format on
    const qint64 employee = addEmployee(QStringLiteral("Ana"));
    // A second tracked tool with one unit. It must be unchanged at the end, even after the case
    // that sends OT-1 as a row for another tool.
    const qint64 otherTool = addTool(QStringLiteral("OTRA"), QStringLiteral("Otra"), true);
    const qint64 otherUnit = unit(otherTool, QStringLiteral("OT-1"));
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh key per case, so the cases never clash with one another.
        const QString key = QStringLiteral("K-%1").arg(++n);
        const qint64 tool = addTool(key, QStringLiteral("Original"), c.tracked);
        // When `lent` is set, one piece of stock is also recorded as with an employee.
        setStock(tool, c.stock, c.lent ? 1 : 0);
        qint64 s1 = 0, s2 = 0;
        // S1 gets a movement line, so it has history. S2 has none. S3 exists only when lent, held
        // by Ana.
        if (c.tracked) {
            s1 = unit(tool, QStringLiteral("S1"));
            db().execute(
                QStringLiteral("INSERT INTO MovimientosSeries (ID_DETALLEMOV, ID_SERIE) VALUES (?, ?)"),
                {movementLine(tool), s1});
            s2 = unit(tool, QStringLiteral("S2"));
            if (c.lent) unit(tool, QStringLiteral("S3"), 2, employee);
        }
        std::vector<std::pair<qint64, QString>> rows;
        // Turns the case's Row markers into real unit ids for this tool.
        for (const auto& [row, desc] : c.rows)
            rows.push_back({row == S1       ? s1
                            : row == S2     ? s2
                            : row == DeOtra ? otherUnit
                                            : 0,
                            QString::fromUtf8(desc)});
        const RecordSet series = seriesRows(tool, rows);

        RecordSet record;
        // Without flag columns, the service has only the change in SERIE to go on.
        if (c.flags & SinBanderas) {
            record = RecordSet({{QStringLiteral("DESCRIPCION"), ColumnType::Text, 255},
                                {QStringLiteral("SERIE"), ColumnType::Boolean, 0}});
            record.appendRow({Value(QStringLiteral("Cambiada")), Value(c.serie)});
        } else {
            record =
                toolRecord(key, QStringLiteral("Cambiada"), unidad(QStringLiteral("Pieza")), -1, c.serie);
            set(record, QStringLiteral("SE_MODIFICO_SERIE"), bool(c.flags & Modifico));
            set(record, QStringLiteral("ELIMINA_SERIES"), bool(c.flags & Elimina));
            set(record, QStringLiteral("SE_INICIALIZA_SERIES"), bool(c.flags & Inicializa));
        }
        // noRows passes a null pointer instead of an empty set.
        EXPECT_EQ(
            errorNumber([&] { tools->ModificaHerramienta(record, tool, c.noRows ? nullptr : &series); }),
            c.message);
        EXPECT_EQ(units(tool), c.units);
        // A refused change leaves the tool as it was; an accepted one writes it whole.
        const RecordSet after = tools->ObtenHerramienta(tool);
        // For example, "tracking stops while a unit is lent" is refused, so it must read "Original
        // true". An accepted stop reads "Cambiada false".
        EXPECT_EQ(dump(after, {QStringLiteral("DESCRIPCION"), QStringLiteral("SERIE")}),
                  c.message ? std::string("Original ") + (c.tracked ? "true" : "false")
                            : std::string("Cambiada ") + (c.serie ? "true" : "false"));
    }
    EXPECT_EQ(units(otherTool), "OT-1@1");
}

TEST_P(HerramientasSeriesTest, RenamedUnitKeepsItsHistory)
{
    const qint64 tool = addTool(QStringLiteral("T-1"), QStringLiteral("Taladro"), true);
    setStock(tool, 1);
    // SN-001 is tied to a movement line through MovimientosSeries, so it has history.
    const qint64 s1 = unit(tool, QStringLiteral("SN-001"));
    const qint64 line = movementLine(tool);
    db().execute(QStringLiteral("INSERT INTO MovimientosSeries (ID_DETALLEMOV, ID_SERIE) VALUES (?, ?)"),
                 {line, s1});
    RecordSet record = toolRecord(QStringLiteral("T-1"), QStringLiteral("Taladro"),
                                  unidad(QStringLiteral("Pieza")), -1, true);
    set(record, QStringLiteral("SE_MODIFICO_SERIE"), true);
    const RecordSet series = seriesRows(tool, {{s1, QStringLiteral("SN-001-B")}});
    tools->ModificaHerramienta(record, tool, &series);
    // The history row joins through the unchanged ID_SERIE, so it now shows the new number.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT s.SERIE_DESC FROM MovimientosSeries m JOIN "
                                         "SeriesHerramienta s ON s.ID_SERIE = m.ID_SERIE "
                                         "WHERE m.ID_DETALLEMOV = ?"),
                          {line}, ColumnType::Text),
              Value(QStringLiteral("SN-001-B")));
    // The tool still has history, so it stays.
    EXPECT_FALSE(tools->EliminaHerramienta(tool, QStringLiteral("T-1")));
}

// Runs both tests once per back end.
TOOLCRIB_INSTANTIATE_BACKENDS(HerramientasSeriesTest);

} // namespace
