// The rules the database itself keeps, whatever a service does: stock and holdings never negative,
// quantities positive, booleans 0 / -1, document status and return state in range, a serial-numbered
// unit in exactly one place, documents that cannot lose their lines, and case-insensitive uniqueness
// of keys and names that folds Spanish letters the same on both back ends.
#include "SchemaFixture.h"

#include "ServiceError.h"

#include <QHash>

namespace {

// SetUp builds a known set of rows and stores each generated key under a name, and statements
// refer to those keys as "{name}" placeholders that expand fills in before they run.
class SchemaConstraintsTest : public SchemaTest
{
protected:
    void SetUp() override
    {
        SchemaTest::SetUp();
        // HasFatalFailure catches a failed migration in SchemaTest::SetUp, so no rows are written
        // to a half-built schema.
        if (IsSkipped() || HasFatalFailure()) return;
        // A serial-numbered tool with 3 in the store and 2 lent to Ana on one custody line (unit S-1 among
        // them), a return document of hers, a unit S-2 in the store, an entry document, and a tool, an
        // employee, a package and a user with no history.
        const qint64 unit = count(QStringLiteral("SELECT MIN(ID_UNIDADES) FROM CatUnidades"));
        // Per the setup comment, 30000 in the store and 20000 in custody mean 3 and 2 pieces, so
        // one piece is 10000 here. SERIE = -1 is the true value of the 0 / -1 booleans. This
        // insert calls db().insert directly because it binds the unit with "?", and the insert
        // helper binds nothing.
        put("tool",
            db().insert(QStringLiteral(
                            "INSERT INTO CatHerramientas (CLAVE_HERRAMIENTA, DESCRIPCION, ID_UNIDAD, SERIE, "
                            "EXISTENCIAS_ALMACEN, EXISTENCIAS_RESGUARDO) VALUES ('T-1', 'Taladro', ?, -1, "
                            "30000, 20000)"),
                        {unit}, QStringLiteral("ID_HERRAMIENTA")));
        // T-2 has no history, so the rule cases can delete it, or use it as a second tool on a
        // line, without touching any other rule.
        put("unused",
            db().insert(
                QStringLiteral(
                    "INSERT INTO CatHerramientas (CLAVE_HERRAMIENTA, DESCRIPCION) VALUES ('T-2', 'Lima')"),
                {}, QStringLiteral("ID_HERRAMIENTA")));
        put("emp", insert("INSERT INTO CatHerrEmpleados (NOMBRE) VALUES ('Ana')", "ID_EMPLEADO"));
        // Luis has no documents, so deleting him is the accepted twin of "history keeps its
        // employee".
        put("emp2", insert("INSERT INTO CatHerrEmpleados (NOMBRE) VALUES ('Luis')", "ID_EMPLEADO"));
        put("package", insert("INSERT INTO CatPaquetes (DESCRIPCION) VALUES ('Básico')", "ID_PAQUETE"));
        put("user", insert("INSERT INTO Usuarios (NOMBRE, CLAVE_HASH) VALUES ('ana', '$argon2id$v=19$x')",
                           "ID_USUARIO"));
        // S-1 is at place 2 with Ana as its employee, so it is lent. That is why writing it off is
        // refused, and why it can only go back to the store together with its employee.
        put("serial",
            insert("INSERT INTO SeriesHerramienta (ID_HERRAMIENTA, SERIE_DESC, UBICACION, ID_EMPLEADO) "
                   "VALUES ({tool}, 'S-1', 2, {emp})",
                   "ID_SERIE"));
        // S-2 keeps the default place and has no employee, so it can be written off or lent in the
        // rule cases.
        put("serial2",
            insert("INSERT INTO SeriesHerramienta (ID_HERRAMIENTA, SERIE_DESC) VALUES ({tool}, 'S-2')",
                   "ID_SERIE"));
        // The custody document has type 1 and status 1. The limit-date cases use its date: the
        // same day is accepted and the day before is refused.
        put("custody", insert("INSERT INTO ResguardosMaster (TIPO, FECHA, ID_EMPLEADO, ID_USUARIO, ESTATUS) "
                              "VALUES (1, '2024-03-01', {emp}, -1, 1)",
                              "DOCUMENTO"));
        // The line hands over 20000, the tool's whole custody stock. The returned-quantity case
        // therefore accepts 20000 and refuses 20001.
        put("line",
            insert("INSERT INTO ResguardosDetalle (DOCUMENTO, PARTIDA, ID_HERRAMIENTA, CANTIDAD_RESGUARDO) "
                   "VALUES ({custody}, 1, {tool}, 20000)",
                   "ID_DETALLERESG"));
        // This link to S-1 is what lets a return of {serial} on {line} pass while {serial2} is
        // refused.
        run("INSERT INTO ResguardosSeries (ID_DETALLERESG, ID_SERIE) VALUES ({line}, {serial})");
        // The return document has type 2 and status 4, which is the only status the "return status
        // always 4" case lets it keep.
        put("return", insert("INSERT INTO ResguardosMaster (TIPO, FECHA, ID_EMPLEADO, ID_USUARIO, ESTATUS) "
                             "VALUES (2, '2024-03-05', {emp}, -1, 4)",
                             "DOCUMENTO"));
        // Ana's holding equals the custody quantity, so the holding rule can take away exactly
        // 20000 but not 20001.
        run("INSERT INTO ExistenciasEmpleado (ID_EMPLEADO, ID_HERRAMIENTA, BALANCE) VALUES ({emp}, {tool}, "
            "20000)");
        // The movement-line cases attach their lines to this type-1 movement through {entry}.
        put("entry", insert("INSERT INTO MovimientosMaster (TIPO, ID_CONCEPTO, ID_USUARIO, FECHA) "
                            "VALUES (1, 2, -1, '2024-03-01')",
                            "ID_MASTERMOVIMIENTO"));
    }

    // `sql` with every "{name}" replaced by the key stored under that name.
    QString expand(const char* sql) const
    {
        QString text = QString::fromUtf8(sql);
        // Every stored name is tried in turn; a placeholder whose name was never stored stays in
        // the text unchanged.
        for (auto it = m_keys.cbegin(); it != m_keys.cend(); ++it)
            text.replace(u'{' + it.key() + u'}', QString::number(it.value()));
        return text;
    }
    // QHash::insert replaces an existing value, so storing a name a second time overwrites its
    // key.
    void put(const char* name, qint64 key) { m_keys.insert(QString::fromLatin1(name), key); }
    qint64 insert(const char* sql, const char* idColumn)
    {
        // The expanded SQL runs with no bound parameters, so any value a statement needs must come
        // from the text or a placeholder.
        return db().insert(expand(sql), {}, QString::fromLatin1(idColumn));
    }
    void run(const char* sql) { db().execute(expand(sql)); }

    // Runs `sql` in a transaction that is then rolled back; true when the database accepted it.
    bool accepts(const char* sql, QString* error = nullptr)
    {
        // tx is never committed, so on both return paths its destructor rolls the statement back.
        // Each case therefore starts from the rows SetUp left.
        Transaction tx(db());
        try {
            db().execute(expand(sql));
            return true;
        } catch (const ServiceError& e) {
            // Arguments, text and detail are joined so that when an accepted twin is refused, the
            // test output shows the database's own reason.
            if (error) *error = e.arguments().join(u' ') + e.text() + e.detail();
            return false;
        }
    }

private:
    // Maps a name to its generated key; SetUp fills it and expand reads it.
    QHash<QString, qint64> m_keys;
};

// Each rule as a pair: a statement the database takes, and its near twin that breaks the rule. The
// accepted twin shows that the refusal comes from the rule, not from a slip in the statement.
struct RuleCase
{
    // Shown through SCOPED_TRACE, so a failure names the rule it belongs to.
    const char* name;
    // The statement the database must take; its success proves the refused twin is well formed.
    const char* accepted;
    // The same statement changed just enough to break the rule.
    const char* refused;
};

// Each pair sits on the edge of its rule. For example, 30000 less 30000 leaves 0 and passes, while
// 30000 less 30001 leaves -1 and is refused. The uniqueness cases use INSERT … SELECT … UNION ALL
// to put two colliding rows into one statement, so the collision happens inside the single
// statement that accepts rolls back. The cases run against the same SetUp rows, and no case sees
// another's changes.
constexpr RuleCase RuleCases[] = {
    {"store stock never negative",
     "UPDATE CatHerramientas SET EXISTENCIAS_ALMACEN = EXISTENCIAS_ALMACEN - 30000 WHERE ID_HERRAMIENTA = "
     "{tool}",
     "UPDATE CatHerramientas SET EXISTENCIAS_ALMACEN = EXISTENCIAS_ALMACEN - 30001 WHERE ID_HERRAMIENTA = "
     "{tool}"},
    {"custody stock never negative",
     "UPDATE CatHerramientas SET EXISTENCIAS_RESGUARDO = EXISTENCIAS_RESGUARDO - 20000 WHERE ID_HERRAMIENTA "
     "= {tool}",
     "UPDATE CatHerramientas SET EXISTENCIAS_RESGUARDO = EXISTENCIAS_RESGUARDO - 20001 WHERE ID_HERRAMIENTA "
     "= {tool}"},
    {"employee holdings never negative",
     "UPDATE ExistenciasEmpleado SET BALANCE = BALANCE - 20000 WHERE ID_EMPLEADO = {emp}",
     "UPDATE ExistenciasEmpleado SET BALANCE = BALANCE - 20001 WHERE ID_EMPLEADO = {emp}"},
    {"unit cost never negative", "UPDATE CatHerramientas SET PRECIO = 0 WHERE ID_HERRAMIENTA = {tool}",
     "UPDATE CatHerramientas SET PRECIO = -1 WHERE ID_HERRAMIENTA = {tool}"},
    {"boolean is 0 or -1", "UPDATE CatHerramientas SET SERIE = 0 WHERE ID_HERRAMIENTA = {tool}",
     "UPDATE CatHerramientas SET SERIE = 1 WHERE ID_HERRAMIENTA = {tool}"},
    {"no image is NULL, not -1", "UPDATE CatHerrEmpleados SET ID_IMAGEN = NULL WHERE ID_EMPLEADO = {emp}",
     "UPDATE CatHerrEmpleados SET ID_IMAGEN = -1 WHERE ID_EMPLEADO = {emp}"},
    {"blank description", "INSERT INTO CatUnidades (DESCRIPCION) VALUES ('Bolsa')",
     "INSERT INTO CatUnidades (DESCRIPCION) VALUES ('   ')"},
    {"package quantity above zero",
     "INSERT INTO PaquetesHerramientas (ID_PAQUETE, ID_HERRAMIENTA, CANTIDAD) VALUES ({package}, {tool}, "
     "10000)",
     "INSERT INTO PaquetesHerramientas (ID_PAQUETE, ID_HERRAMIENTA, CANTIDAD) VALUES ({package}, {tool}, 0)"},

    {"movement line quantity above zero",
     "INSERT INTO MovimientosDetalle (ID_MASTERMOVIMIENTO, PARTIDA, ID_HERRAMIENTA, CANTIDAD) VALUES "
     "({entry}, 1, {tool}, 1)",
     "INSERT INTO MovimientosDetalle (ID_MASTERMOVIMIENTO, PARTIDA, ID_HERRAMIENTA, CANTIDAD) VALUES "
     "({entry}, 1, {tool}, 0)"},
    {"movement line cost never negative",
     "INSERT INTO MovimientosDetalle (ID_MASTERMOVIMIENTO, PARTIDA, ID_HERRAMIENTA, CANTIDAD, COSTO) VALUES "
     "({entry}, 1, {tool}, 10000, 0)",
     "INSERT INTO MovimientosDetalle (ID_MASTERMOVIMIENTO, PARTIDA, ID_HERRAMIENTA, CANTIDAD, COSTO) VALUES "
     "({entry}, 1, {tool}, 10000, -1)"},
    {"line numbers unique in a document",
     "INSERT INTO MovimientosDetalle (ID_MASTERMOVIMIENTO, PARTIDA, ID_HERRAMIENTA, CANTIDAD) VALUES "
     "({entry}, 1, {tool}, 1)",
     "INSERT INTO MovimientosDetalle (ID_MASTERMOVIMIENTO, PARTIDA, ID_HERRAMIENTA, CANTIDAD) SELECT "
     "{entry}, 1, {tool}, 1 "
     "UNION ALL SELECT {entry}, 1, {unused}, 1"},
    {"concept name unique within its type only",
     "INSERT INTO CatConceptosMovim (TIPO, SECUENCIA, DESCRIPCION) VALUES (1, 50, 'BAJA POR DEVOLUCIÓN EN "
     "MAL ESTADO')",
     "INSERT INTO CatConceptosMovim (TIPO, SECUENCIA, DESCRIPCION) VALUES (2, 50, 'BAJA POR DEVOLUCIÓN EN "
     "MAL ESTADO')"},
    {"concept of the movement type",
     "INSERT INTO MovimientosMaster (TIPO, ID_CONCEPTO, ID_USUARIO, FECHA) VALUES (2, 7, -1, '2024-03-02')",
     "INSERT INTO MovimientosMaster (TIPO, ID_CONCEPTO, ID_USUARIO, FECHA) VALUES (1, 7, -1, '2024-03-02')"},

    {"custody status 1 to 3", "UPDATE ResguardosMaster SET ESTATUS = 3 WHERE DOCUMENTO = {custody}",
     "UPDATE ResguardosMaster SET ESTATUS = 4 WHERE DOCUMENTO = {custody}"},
    {"custody status never 0", "UPDATE ResguardosMaster SET ESTATUS = 2 WHERE DOCUMENTO = {custody}",
     "UPDATE ResguardosMaster SET ESTATUS = 0 WHERE DOCUMENTO = {custody}"},
    {"return status always 4", "UPDATE ResguardosMaster SET ESTATUS = 4 WHERE DOCUMENTO = {return}",
     "UPDATE ResguardosMaster SET ESTATUS = 1 WHERE DOCUMENTO = {return}"},
    {"limit date not before the document date",
     "UPDATE ResguardosMaster SET FECHA_LIMITE = '2024-03-01' WHERE DOCUMENTO = {custody}",
     "UPDATE ResguardosMaster SET FECHA_LIMITE = '2024-02-29' WHERE DOCUMENTO = {custody}"},
    {"no limit date on a return",
     "UPDATE ResguardosMaster SET FECHA_LIMITE = NULL WHERE DOCUMENTO = {return}",
     "UPDATE ResguardosMaster SET FECHA_LIMITE = '2024-12-31' WHERE DOCUMENTO = {return}"},
    {"returned at most what was handed over",
     "UPDATE ResguardosDetalle SET CANTIDAD_DEVUELTA = 20000 WHERE ID_DETALLERESG = {line}",
     "UPDATE ResguardosDetalle SET CANTIDAD_DEVUELTA = 20001 WHERE ID_DETALLERESG = {line}"},
    {"custody line only under a custody document",
     "INSERT INTO ResguardosDetalle (DOCUMENTO, PARTIDA, ID_HERRAMIENTA, CANTIDAD_RESGUARDO) VALUES "
     "({custody}, 2, {tool}, 1)",
     "INSERT INTO ResguardosDetalle (DOCUMENTO, PARTIDA, ID_HERRAMIENTA, CANTIDAD_RESGUARDO) VALUES "
     "({return}, 2, {tool}, 1)"},
    {"return line only under a return document",
     "INSERT INTO DevolucionesDetalle (DOCUMENTO, PARTIDA, ID_DETALLERESG, ID_HERRAMIENTA, CANTIDAD) VALUES "
     "({return}, 1, {line}, {tool}, 10000)",
     "INSERT INTO DevolucionesDetalle (DOCUMENTO, PARTIDA, ID_DETALLERESG, ID_HERRAMIENTA, CANTIDAD) VALUES "
     "({custody}, 1, {line}, {tool}, 10000)"},
    {"return state up to 5",
     "INSERT INTO DevolucionesDetalle (DOCUMENTO, PARTIDA, ID_DETALLERESG, ID_HERRAMIENTA, CANTIDAD, "
     "ESTADO_DEVOLUCION) VALUES ({return}, 1, {line}, {tool}, 10000, 5)",
     "INSERT INTO DevolucionesDetalle (DOCUMENTO, PARTIDA, ID_DETALLERESG, ID_HERRAMIENTA, CANTIDAD, "
     "ESTADO_DEVOLUCION) VALUES ({return}, 1, {line}, {tool}, 10000, 6)"},
    {"return state from 1",
     "INSERT INTO DevolucionesDetalle (DOCUMENTO, PARTIDA, ID_DETALLERESG, ID_HERRAMIENTA, CANTIDAD, "
     "ESTADO_DEVOLUCION) VALUES ({return}, 1, {line}, {tool}, 10000, 1)",
     "INSERT INTO DevolucionesDetalle (DOCUMENTO, PARTIDA, ID_DETALLERESG, ID_HERRAMIENTA, CANTIDAD, "
     "ESTADO_DEVOLUCION) VALUES ({return}, 1, {line}, {tool}, 10000, 0)"},
    {"returned unit was lent on that line",
     "INSERT INTO DevolucionesDetalle (DOCUMENTO, PARTIDA, ID_DETALLERESG, ID_HERRAMIENTA, CANTIDAD, "
     "ID_SERIE) VALUES ({return}, 1, {line}, {tool}, 10000, {serial})",
     "INSERT INTO DevolucionesDetalle (DOCUMENTO, PARTIDA, ID_DETALLERESG, ID_HERRAMIENTA, CANTIDAD, "
     "ID_SERIE) VALUES ({return}, 1, {line}, {tool}, 10000, {serial2})"},
    {"a unit comes back once from its line",
     "INSERT INTO DevolucionesDetalle (DOCUMENTO, PARTIDA, ID_DETALLERESG, ID_HERRAMIENTA, CANTIDAD, "
     "ID_SERIE) VALUES ({return}, 1, {line}, {tool}, 10000, {serial})",
     "INSERT INTO DevolucionesDetalle (DOCUMENTO, PARTIDA, ID_DETALLERESG, ID_HERRAMIENTA, CANTIDAD, "
     "ID_SERIE) "
     "SELECT {return}, 1, {line}, {tool}, 10000, {serial} UNION ALL SELECT {return}, 2, {line}, {tool}, "
     "10000, {serial}"},

    {"unit back in the store leaves the employee",
     "UPDATE SeriesHerramienta SET UBICACION = 1, ID_EMPLEADO = NULL WHERE ID_SERIE = {serial}",
     "UPDATE SeriesHerramienta SET UBICACION = 1 WHERE ID_SERIE = {serial}"},
    {"unit lent names its employee",
     "UPDATE SeriesHerramienta SET UBICACION = 2, ID_EMPLEADO = {emp} WHERE ID_SERIE = {serial2}",
     "UPDATE SeriesHerramienta SET UBICACION = 2 WHERE ID_SERIE = {serial2}"},
    {"unit written off belongs to no one",
     "UPDATE SeriesHerramienta SET UBICACION = 3 WHERE ID_SERIE = {serial2}",
     "UPDATE SeriesHerramienta SET UBICACION = 3 WHERE ID_SERIE = {serial}"},
    {"no fourth place for a unit", "UPDATE SeriesHerramienta SET UBICACION = 1 WHERE ID_SERIE = {serial2}",
     "UPDATE SeriesHerramienta SET UBICACION = 4 WHERE ID_SERIE = {serial2}"},

    {"history keeps its tool", "DELETE FROM CatHerramientas WHERE ID_HERRAMIENTA = {unused}",
     "DELETE FROM CatHerramientas WHERE ID_HERRAMIENTA = {tool}"},
    {"history keeps its employee", "DELETE FROM CatHerrEmpleados WHERE ID_EMPLEADO = {emp2}",
     "DELETE FROM CatHerrEmpleados WHERE ID_EMPLEADO = {emp}"},
    {"right for a user or a group, not both",
     "INSERT INTO Permisos (ID_USUARIO, ID_GRUPO, ID_MODULO) VALUES ({user}, 1, 1)",
     "INSERT INTO Permisos (ID_USUARIO, ID_GRUPO_USUARIO, ID_GRUPO, ID_MODULO) VALUES ({user}, 1, 1, 1)"},
    {"right for someone", "INSERT INTO Permisos (ID_GRUPO_USUARIO, ID_GRUPO, ID_MODULO) VALUES (1, 2, 8)",
     "INSERT INTO Permisos (ID_GRUPO, ID_MODULO) VALUES (2, 8)"},
    {"right of a module group 1 or 2",
     "INSERT INTO Permisos (ID_USUARIO, ID_GRUPO, ID_MODULO) VALUES ({user}, 2, 9)",
     "INSERT INTO Permisos (ID_USUARIO, ID_GRUPO, ID_MODULO) VALUES ({user}, 3, 9)"},
    {"one company logo", "INSERT INTO ConfiguracionLogo (ID_LOGO, FORMATO) VALUES (1, 'PNG')",
     "INSERT INTO ConfiguracionLogo (ID_LOGO, FORMATO) VALUES (2, 'PNG')"},
};

TEST_P(SchemaConstraintsTest, EachRuleRefusesWhatBreaksIt)
{
    // EXPECT rather than ASSERT lets one broken rule be reported without hiding the ones after it.
    for (const RuleCase& c : RuleCases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_TRUE(accepts(c.accepted, &error)) << error.toStdString();
        // No error text is asked for here, since a refusal is the expected outcome.
        EXPECT_FALSE(accepts(c.refused));
    }
}

TEST_P(SchemaConstraintsTest, RemovingADocumentTakesItsLinesButNeverAReturnedLine)
{
    // A return document goes with its lines; a custody document whose line came back partly stays.
    run("INSERT INTO DevolucionesDetalle (DOCUMENTO, PARTIDA, ID_DETALLERESG, ID_HERRAMIENTA, CANTIDAD, "
        "ID_SERIE) "
        "VALUES ({return}, 1, {line}, {tool}, 10000, {serial})");
    // The partial return line points at {line}, which blocks deleting the custody document.
    // accepts rolls the attempt back, so the rows are still there for the next steps.
    EXPECT_FALSE(accepts("DELETE FROM ResguardosMaster WHERE DOCUMENTO = {custody}"));
    // Deleting the return document takes its DevolucionesDetalle line with it. This has to come
    // first, because that line is what blocks the custody delete.
    run("DELETE FROM ResguardosMaster WHERE DOCUMENTO = {return}");
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM DevolucionesDetalle")), 0);
    // With the returned line gone, the custody document can be deleted, and its line and its
    // series links go with it.
    run("DELETE FROM ResguardosMaster WHERE DOCUMENTO = {custody}");
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ResguardosDetalle")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ResguardosSeries")), 0);
    // The units themselves are history and stay.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM SeriesHerramienta")), 2);
}

// Keys and names compared without regard to case, Spanish letters included: the second row is refused
// when it folds to the first.
struct FoldCase
{
    const char* name;
    // May also contain "{name}" placeholders, which expand fills in, as the serial-number case
    // does with {unused}.
    const char* insert; // one "?" for the text
    // Inserted first, and it must succeed.
    const char* first;
    // Inserted second, into the same table.
    const char* second;
    // True when the second text folds to the first and must be refused.
    bool collides;
};

// Case is folded but accents are not removed. "ÑANDÚ" and "ñandú" differ only in case and collide,
// while "nandu" drops the accents and the eñe and is a distinct key.
constexpr FoldCase FoldCases[] = {
    {"tool key, accents and eñe",
     "INSERT INTO CatHerramientas (CLAVE_HERRAMIENTA, DESCRIPCION) VALUES (?, 'x')", "ÑANDÚ", "ñandú", true},
    {"tool key without accents is another key",
     "INSERT INTO CatHerramientas (CLAVE_HERRAMIENTA, DESCRIPCION) VALUES (?, 'x')", "ÑANDÚ", "nandu", false},
    {"tool key, plain letters",
     "INSERT INTO CatHerramientas (CLAVE_HERRAMIENTA, DESCRIPCION) VALUES (?, 'x')", "llave-10", "LLAVE-10",
     true},
    {"employee name", "INSERT INTO CatHerrEmpleados (NOMBRE) VALUES (?)", "José Peña", "JOSÉ PEÑA", true},
    {"employee name without accents", "INSERT INTO CatHerrEmpleados (NOMBRE) VALUES (?)", "José Peña",
     "Jose Pena", false},
    {"unit", "INSERT INTO CatUnidades (DESCRIPCION) VALUES (?)", "Cañón", "CAÑÓN", true},
    {"classification", "INSERT INTO CatClasificaciones (DESCRIPCION) VALUES (?)", "Eléctrica", "eléctrica",
     true},
    {"package", "INSERT INTO CatPaquetes (DESCRIPCION) VALUES (?)", "Juego de baño", "JUEGO DE BAÑO", true},
    {"user name", "INSERT INTO Usuarios (NOMBRE, CLAVE_HASH) VALUES (?, '$argon2id$v=19$x')", "Íñigo",
     "ÍÑIGO", true},
    {"serial number of one tool",
     "INSERT INTO SeriesHerramienta (ID_HERRAMIENTA, SERIE_DESC) VALUES ({unused}, ?)", "sn-ñ1", "SN-Ñ1",
     true},
    {"exit concept", "INSERT INTO CatConceptosMovim (TIPO, SECUENCIA, DESCRIPCION) VALUES (2, 50, ?)",
     "Préstamo", "PRÉSTAMO", true},
};

TEST_P(SchemaConstraintsTest, FoldedUniquenessOfKeysAndNames)
{
    for (const FoldCase& c : FoldCases) {
        SCOPED_TRACE(c.name);
        // tx is never committed, so each case's rows are gone before the next one runs. This is
        // why both employee cases can insert "José Peña".
        Transaction tx(db());
        const QString sql = expand(c.insert);
        // ASSERT ends the test when the first row fails, since the collision check would then
        // prove nothing.
        ASSERT_NO_THROW(db().execute(sql, {QString::fromUtf8(c.first)}));
        bool refused = false;
        try {
            // The second insert runs in its own savepoint, so a refusal rolls back only to that
            // point and the outer transaction stays usable.
            Transaction inner(db());
            db().execute(sql, {QString::fromUtf8(c.second)});
            inner.commit();
        } catch (const ServiceError&) {
            refused = true;
        }
        EXPECT_EQ(refused, c.collides);
    }
}

TOOLCRIB_INSTANTIATE_BACKENDS(SchemaConstraintsTest);

} // namespace
