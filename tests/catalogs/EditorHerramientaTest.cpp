// The tool editor's save without widgets: the checks in their order with the message each shows, the
// key change by letter case only, serial tracking switched on and off, and the serial rows checked.
#include "EditorHerramienta.h"
#include "CatalogsFixture.h"
#include "Decimal4.h"
#include "clsSrvHerramientas.h"

#include <QDate>

namespace {

// Drives EditorHerramienta, the tool editor, with no widgets on every back end. The second
// constructor argument is 0 in the add tests and 1 in the change tests.
class EditorHerramientaTest : public CatalogsFixture
{
protected:
    // Returns fields that pass the missing-data checks: key, description and the id of the unit
    // "Pieza" from the migrated crib.
    CamposHerramienta campos(const QString& clave, const QString& descripcion)
    {
        CamposHerramienta c;
        c.clave = clave;
        c.descripcion = descripcion;
        c.idUnidad = unidad(QStringLiteral("Pieza"));
        return c;
    }
    // Sets the store stock directly in SQL. The quantity is stored as a Decimal4.
    void existencias(qint64 id, int almacen)
    {
        db().execute(
            QStringLiteral("UPDATE CatHerramientas SET EXISTENCIAS_ALMACEN = ? WHERE ID_HERRAMIENTA = ?"),
            {Decimal4::fromInt(almacen), id});
    }
    // Puts one unit of the tool in custody: an employee, a custody document of TIPO 1 and ESTATUS
    // 1, and one detail line of quantity 1. Each insert returns the generated key named last,
    // which links the next row.
    void enResguardo(qint64 id)
    {
        const qint64 empleado =
            db().insert(QStringLiteral("INSERT INTO CatHerrEmpleados (NOMBRE) VALUES ('Ana')"), {},
                        QStringLiteral("ID_EMPLEADO"));
        const qint64 doc = db().insert(
            QStringLiteral("INSERT INTO ResguardosMaster (TIPO, FECHA, ID_EMPLEADO, ID_USUARIO, ESTATUS) "
                           "VALUES (1, ?, ?, -1, 1)"),
            {QDate(2024, 3, 2), empleado}, QStringLiteral("DOCUMENTO"));
        db().insert(QStringLiteral("INSERT INTO ResguardosDetalle (DOCUMENTO, TIPO, PARTIDA, ID_HERRAMIENTA, "
                                   "CANTIDAD_RESGUARDO) VALUES (?, 1, 1, ?, ?)"),
                    {doc, id, Decimal4::fromInt(1)}, QStringLiteral("ID_DETALLERESG"));
    }
    // Reads the tool back through the service and moves to its first row so value() reads it.
    RecordSet guardada(qint64 id)
    {
        clsSrvHerramientas srv(db());
        RecordSet rs = srv.ObtenHerramienta(id);
        rs.moveFirst();
        return rs;
    }
};

TEST_P(EditorHerramientaTest, MissingDataIsCheckedInOrderBeforeAnythingIsAsked)
{
    using Foco = EditorHerramienta::Foco;
    struct Case
    {
        QString clave, descripcion;
        bool conUnidad;
        Foco foco;
    };
    // The description is asked first, then the key, then the unit; blanks count as empty.
    const Case cases[] = {
        {"", "", false, Foco::Descripcion},
        {"T-1", "   ", true, Foco::Descripcion},
        {"", "Martillo", false, Foco::Clave},
        {"T-1", "Martillo", false, Foco::Unidad},
    };
    for (const Case& c : cases) {
        // A fresh editor for each case, so no earlier failure carries over. Message 508 is
        // expected every time, and only the focus tells which field was missing.
        EditorHerramienta e(db(), 0);
        CamposHerramienta x = campos(c.clave, c.descripcion);
        // -1 stands for no unit chosen.
        if (!c.conUnidad) x.idUnidad = -1;
        const auto r = e.guarda(x, QStringLiteral("alta"));
        EXPECT_FALSE(r.guardado);
        EXPECT_EQ(r.mensaje, 508) << c.clave.toStdString() << "/" << c.descripcion.toStdString();
        EXPECT_EQ(r.foco, c.foco) << c.clave.toStdString() << "/" << c.descripcion.toStdString();
    }
    // None of the refused saves may have written a row.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM CatHerramientas"), {}, ColumnType::Integer)
                  .toInt64(),
              0);
}

TEST_P(EditorHerramientaTest, AddRefusesAKeyInUseWhateverItsCaseAndKeepsTheNewId)
{
    herramienta(QStringLiteral("O'BRIEN-1"), QStringLiteral("Llave"));
    EditorHerramienta e(db(), 0);
    // The stored key contains an apostrophe, so the check has to work with quotes in the key. Both
    // the same key and its lower-case form give 710 with the focus on the key.
    for (const QString& clave : {QStringLiteral("O'BRIEN-1"), QStringLiteral("o'brien-1")}) {
        const auto r = e.guarda(campos(clave, QStringLiteral("Otra")), QStringLiteral("alta"));
        EXPECT_EQ(r.mensaje, 710) << clave.toStdString();
        EXPECT_EQ(r.foco, EditorHerramienta::Foco::Clave);
    }
    // After two refusals the same editor must still add a tool, and idActivo() must then be the
    // new tool's id.
    const auto r = e.guarda(campos(QStringLiteral("P-1"), QStringLiteral("Pinzas")), QStringLiteral("alta"));
    ASSERT_TRUE(r.guardado);
    EXPECT_EQ(guardada(e.idActivo()).value(u"CLAVE_HERRAMIENTA").toString(), QStringLiteral("P-1"));
}

TEST_P(EditorHerramientaTest, ModifyChecksTheKeyOnlyWhenItChangedBeyondLetterCase)
{
    const qint64 id = herramienta(QStringLiteral("abc"), QStringLiteral("Arco"));
    herramienta(QStringLiteral("XYZ"), QStringLiteral("Otra"));
    // lee fills c from the stored tool, including the unit's description, not just its id.
    EditorHerramienta e(db(), 1);
    CamposHerramienta c;
    ASSERT_TRUE(e.lee(id, c));
    EXPECT_EQ(c.unidad, QStringLiteral("Pieza"));

    // Another tool's key in other letter case is refused with 710.
    c.clave = QStringLiteral("xyz");
    EXPECT_EQ(e.guarda(c, QStringLiteral("cambio")).mensaje, 710);

    c.clave = QStringLiteral("ABC"); // its own key in capitals: no existence question, saved
    c.descripcion = QStringLiteral("Arco de sierra");
    ASSERT_TRUE(e.guarda(c, QStringLiteral("cambio")).guardado);
    RecordSet rs = guardada(id);
    EXPECT_EQ(rs.value(u"CLAVE_HERRAMIENTA").toString(), QStringLiteral("ABC"));
    EXPECT_EQ(rs.value(u"DESCRIPCION").toString(), QStringLiteral("Arco de sierra"));
}

TEST_P(EditorHerramientaTest, SerialRowsAreCheckedBlankFirstThenByTheService)
{
    // Serial tracking is on but there is no stock, so preparaSeries answers 739 and no serial rows
    // are captured.
    const qint64 sinExistencias = herramienta(QStringLiteral("S-0"), QStringLiteral("Sin piezas"), true);
    EditorHerramienta vacio(db(), 1);
    CamposHerramienta c0;
    ASSERT_TRUE(vacio.lee(sinExistencias, c0));
    EXPECT_EQ(vacio.preparaSeries(), 739);
    EXPECT_FALSE(vacio.seriesCapturadas());

    const qint64 id = herramienta(QStringLiteral("S-1"), QStringLiteral("Taladro"));
    existencias(id, 2);
    EditorHerramienta e(db(), 1);
    CamposHerramienta c;
    ASSERT_TRUE(e.lee(id, c));
    bool captura = false;
    // Switching tracking on with 2 pieces in store and no numbers returns 0 and sets captura.
    // preparaSeries then makes one row per piece, which gives 2 rows.
    EXPECT_EQ(e.cambiaSerie(true, captura), 0);
    EXPECT_TRUE(captura) << "two pieces in store without numbers";
    ASSERT_EQ(e.preparaSeries(), 0);
    ASSERT_EQ(e.series().recordCount(), 2);
    c.serie = true;

    // Blank numbers are refused with 718 before the service is asked about duplicates. Next, "N-1"
    // and "n-1" count as the same number and are refused with 1060, with a non-empty argument.
    EXPECT_EQ(e.guarda(c, QStringLiteral("cambio")).mensaje, 718) << "blank numbers";
    const auto numera = [&](const QString& a, const QString& b) {
        RecordSet& s = e.series();
        s.moveFirst();
        s.setValue(u"SERIE_DESC", a);
        s.update();
        s.moveNext();
        s.setValue(u"SERIE_DESC", b);
        s.update();
    };
    numera(QStringLiteral("N-1"), QStringLiteral("n-1"));
    const auto repetida = e.guarda(c, QStringLiteral("cambio"));
    EXPECT_EQ(repetida.mensaje, 1060);
    EXPECT_FALSE(repetida.argumento.isEmpty());

    numera(QStringLiteral("N-1"), QStringLiteral("N-2"));
    // With two distinct numbers and the rows marked as modified, the save stores SERIE true and
    // writes both rows to SeriesHerramienta.
    e.marcaSeriesModificadas();
    ASSERT_TRUE(e.guarda(c, QStringLiteral("cambio")).guardado);
    EXPECT_TRUE(guardada(id).value(u"SERIE").toBool());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM SeriesHerramienta WHERE ID_HERRAMIENTA = ?"),
                          {id}, ColumnType::Integer)
                  .toInt64(),
              2);
}

TEST_P(EditorHerramientaTest, TrackingCannotChangeWhileUnitsAreInCustody)
{
    const qint64 id = herramienta(QStringLiteral("R-1"), QStringLiteral("Prestada"));
    // With a unit in custody, switching tracking is refused with 719, and captura is cleared even
    // though it came in true.
    enResguardo(id);
    EditorHerramienta e(db(), 1);
    CamposHerramienta c;
    ASSERT_TRUE(e.lee(id, c));
    bool captura = true;
    EXPECT_EQ(e.cambiaSerie(true, captura), 719);
    EXPECT_FALSE(captura);
}

TEST_P(EditorHerramientaTest, RecordFlagsTellTrackingSwitchedOnOrOff)
{
    struct Case
    {
        bool antes, ahora, elimina, inicializa;
    };
    // Each case gives the tracking before and after. ELIMINA_SERIES is set only when tracking is
    // switched off and SE_INICIALIZA_SERIES only when it is switched on; unchanged tracking sets
    // neither.
    const Case cases[] = {{false, false, false, false},
                          {false, true, false, true},
                          {true, false, true, false},
                          {true, true, false, false}};
    for (const Case& k : cases) {
        // The key is built from the two flags so the four tools don't share a key.
        const qint64 id =
            herramienta(QStringLiteral("F-%1%2").arg(k.antes).arg(k.ahora), QStringLiteral("x"), k.antes);
        EditorHerramienta e(db(), 1);
        CamposHerramienta c;
        ASSERT_TRUE(e.lee(id, c));
        c.serie = k.ahora;
        RecordSet r = e.registro(c);
        r.moveFirst();
        EXPECT_EQ(r.value(u"ELIMINA_SERIES").toBool(), k.elimina) << k.antes << k.ahora;
        EXPECT_EQ(r.value(u"SE_INICIALIZA_SERIES").toBool(), k.inicializa) << k.antes << k.ahora;
        // No image was given to herramienta (default -1), so the record carries -1.
        EXPECT_EQ(r.value(u"ID_IMAGEN").toInt64(), -1);
    }
}

// Runs every test of this fixture once per back end.
TOOLCRIB_INSTANTIATE_BACKENDS(EditorHerramientaTest);

} // namespace
