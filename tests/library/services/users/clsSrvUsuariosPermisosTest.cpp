// Rights: the record set by user (mode 1) and by group (mode 2), saving an owner's rows, and the rows
// that are refused before anything is written.
#include "UsuariosFixture.h"

namespace {

// One rights row. modulo is a Value so that a case can leave the module NULL with Value().
struct Derecho
{
    qint64 grupo;
    Value modulo;
    bool ejecucion, altas, modificacion, bajas, reportes;
};

// Builds a set with the service's own permission columns and adds and commits one record per
// Derecho. An empty list gives an empty set that still has the columns, which is how an owner's
// rows are cleared.
RecordSet permisos(std::initializer_list<Derecho> rows)
{
    RecordSet set(clsSrvUsuarios::columnasPermisos());
    for (const Derecho& d : rows) {
        set.addNew();
        set.setValue(u"ID_GRUPO", d.grupo);
        set.setValue(u"ID_MODULO", d.modulo);
        set.setValue(u"EJECUCION", d.ejecucion);
        set.setValue(u"ALTAS", d.altas);
        set.setValue(u"MODIFICACION", d.modificacion);
        set.setValue(u"BAJAS", d.bajas);
        set.setValue(u"REPORTES", d.reportes);
        set.update();
    }
    return set;
}

class PermisosTest : public UsuariosTest
{
protected:
    // Admin is added first because the first user must be an administrator. Beto belongs to no
    // group and Carla belongs to Almacén. A skipped backend returns before adding anything, so the
    // ids stay 0.
    void SetUp() override
    {
        UsuariosTest::SetUp();
        if (IsSkipped()) return;
        usuarios->AgregaUsuario(QStringLiteral("Admin"), QStringLiteral("x"), true);
        almacen = usuarios->AgregaGrupo(QStringLiteral("Almacén"), false);
        beto = usuarios->AgregaUsuario(QStringLiteral("Beto"), QStringLiteral("x"), false);
        carla = usuarios->AgregaUsuario(QStringLiteral("Carla"), QStringLiteral("x"), false, almacen);
    }
    qint64 almacen = 0, beto = 0, carla = 0;
};

TEST_P(PermisosTest, TheRightsRecordSetHasTheFieldsTheLookUpReads)
{
    // Beto has nothing saved, yet the empty set still carries the full column list.
    const RecordSet empty = usuarios->ObtenPermisos(clsSrvUsuarios::PorUsuario, beto);
    EXPECT_EQ(empty.recordCount(), 0);
    QStringList names;
    for (const Column& c : empty.columns())
        names << c.name;
    EXPECT_EQ(names.join(u','),
              QStringLiteral("ID_GRUPO,ID_MODULO,EJECUCION,ALTAS,MODIFICACION,BAJAS,REPORTES"));

    // The look-up filters the set as "ID_GRUPO = g AND ID_MODULO = m" and reads one action's field.
    usuarios->GuardaPermisos(
        clsSrvUsuarios::PorUsuario, beto,
        permisos({{2, 9, true, false, true, false, true}, {1, 1, true, true, false, false, false}}));
    RecordSet rights = usuarios->ObtenPermisos(clsSrvUsuarios::PorUsuario, beto);
    rights.setFilter(QStringLiteral("ID_GRUPO = 2 AND ID_MODULO = 9"));
    ASSERT_EQ(rights.recordCount(), 1);
    EXPECT_TRUE(rights.value(u"MODIFICACION").toBool());
    EXPECT_FALSE(rights.value(u"BAJAS").toBool());
    // Read as an integer, a true right gives -1, not 1.
    EXPECT_EQ(rights.value(u"EJECUCION").toInt64(), -1) << "a true right compares equal to -1";
}

TEST_P(PermisosTest, EachOwnerHasItsOwnRowsOrderedByGroupAndModule)
{
    // Beto's user id and Almacén's group id are both 2: the mode alone tells the owners apart.
    ASSERT_EQ(beto, almacen);
    usuarios->GuardaPermisos(
        clsSrvUsuarios::PorUsuario, beto,
        permisos({{2, 14, true, false, false, false, true}, {1, 3, false, false, false, false, false}}));
    usuarios->GuardaPermisos(clsSrvUsuarios::PorGrupo, almacen,
                             permisos({{1, 1, true, true, true, true, true}}));

    // {2, 14} was saved before {1, 3} but is listed after it, so the rows come back sorted by
    // ID_GRUPO, then ID_MODULO.
    EXPECT_EQ(dump(usuarios->ObtenPermisos(clsSrvUsuarios::PorUsuario, beto)),
              "1 3 false false false false false | 2 14 true false false false true");
    EXPECT_EQ(dump(usuarios->ObtenPermisos(clsSrvUsuarios::PorGrupo, almacen)),
              "1 1 true true true true true");
    // Carla is read by her group; her own user id owns nothing.
    EXPECT_EQ(usuarios->ObtenPermisos(clsSrvUsuarios::PorUsuario, carla).recordCount(), 0);
}

TEST_P(PermisosTest, SavingReplacesEveryRowOfTheOwner)
{
    usuarios->GuardaPermisos(
        clsSrvUsuarios::PorGrupo, almacen,
        permisos({{1, 1, true, true, true, true, true}, {1, 2, true, true, true, true, true}}));
    // Edited as a screen does: read, change, hand back.
    RecordSet rights = usuarios->ObtenPermisos(clsSrvUsuarios::PorGrupo, almacen);
    rights.moveFirst();
    // Deletes the (1, 1) row. The record that setValue then changes is the (1, 2) row, whose ALTAS
    // turns false, as the expected dump shows.
    rights.deleteRecord();
    rights.setValue(u"ALTAS", false);
    rights.update();
    rights.addNew();
    rights.setValue(u"ID_GRUPO", 2);
    rights.setValue(u"ID_MODULO", 8);
    rights.setValue(u"EJECUCION", true); // the other rights left NULL read as denied
    rights.update();
    usuarios->GuardaPermisos(clsSrvUsuarios::PorGrupo, almacen, rights);
    EXPECT_EQ(dump(usuarios->ObtenPermisos(clsSrvUsuarios::PorGrupo, almacen)),
              "1 2 true false true true true | 2 8 true false false false false");

    // Saving an empty set deletes every row of the owner.
    usuarios->GuardaPermisos(clsSrvUsuarios::PorGrupo, almacen, permisos({}));
    EXPECT_EQ(usuarios->ObtenPermisos(clsSrvUsuarios::PorGrupo, almacen).recordCount(), 0);
}

TEST_P(PermisosTest, BadRowsAndOwnersAreRefusedAndNothingChanges)
{
    usuarios->GuardaPermisos(clsSrvUsuarios::PorUsuario, beto,
                             permisos({{1, 1, true, false, false, false, false}}));
    // Each case must be refused with its message number. After each one, Beto's single saved row
    // must be unchanged, even when the case targets another owner.
    const struct
    {
        const char* label;
        int modo;
        qint64 dueno;
        RecordSet rows;
        int message;
    } cases[] = {
        {"module group 3", 1, beto,
         permisos({{1, 2, true, true, true, true, true}, {3, 1, true, true, true, true, true}}), 2173},
        {"module group 0", 1, beto, permisos({{0, 1, true, true, true, true, true}}), 2173},
        {"no module", 1, beto, permisos({{1, Value(), true, true, true, true, true}}), 2177},
        {"a module twice", 1, beto,
         permisos({{2, 9, true, true, true, true, true}, {2, 9, false, false, false, false, false}}), 2174},
        {"unknown user", 1, 9999, permisos({{1, 1, true, true, true, true, true}}), 2169},
        {"unknown group", 2, 9999, permisos({{1, 1, true, true, true, true, true}}), 2170},
        {"mode 0", 0, beto, permisos({}), 2172},
        {"mode 3", 3, beto, permisos({}), 2172},
        {"a field missing", 1, beto,
         RecordSet({{QStringLiteral("ID_GRUPO"), ColumnType::Integer, 0},
                    {QStringLiteral("ID_MODULO"), ColumnType::Integer, 0}}),
         2008},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorNumber([&] { usuarios->GuardaPermisos(c.modo, c.dueno, c.rows); }), c.message)
            << c.label;
        // Checked after every case, so a refused save that wrote or deleted anything is caught at
        // the case that did it.
        EXPECT_EQ(dump(usuarios->ObtenPermisos(clsSrvUsuarios::PorUsuario, beto)),
                  "1 1 true false false false false")
            << c.label;
    }
    // Reading also checks the mode: 3 is neither PorUsuario nor PorGrupo.
    EXPECT_EQ(errorNumber([&] { usuarios->ObtenPermisos(3, beto); }), 2172);
}

TEST_P(PermisosTest, RemovingAUserRemovesItsRights)
{
    usuarios->GuardaPermisos(clsSrvUsuarios::PorUsuario, beto,
                             permisos({{1, 1, true, false, false, false, false}}));
    // Beto captured no document, so he is deleted, and the count of 0 shows that his one rights
    // row went with him.
    ASSERT_TRUE(usuarios->EliminaUsuario(beto));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM Permisos"), {}, ColumnType::Integer).toInt64(),
              0);
}

TOOLCRIB_INSTANTIATE_BACKENDS(PermisosTest);

} // namespace
