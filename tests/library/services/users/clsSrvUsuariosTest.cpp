// Users and groups: what is stored of a password, names, uniqueness across workstations, the rule that an
// administrator remains, and deletes refused while in use.
#include "UsuariosFixture.h"

#include <latch>
#include <thread>

namespace {

class UsuariosServiceTest : public UsuariosTest
{
protected:
    // Reads CLAVE_HASH straight from Usuarios by id, since the service's list does not return that
    // column.
    QString storedHash(qint64 id)
    {
        return db()
            .scalar(QStringLiteral("SELECT CLAVE_HASH FROM Usuarios WHERE ID_USUARIO = ?"), {id},
                    ColumnType::Text)
            .toString();
    }
    // The table name is pasted into the SQL text; only fixed names from these tests are passed.
    qint64 count(const QString& table)
    {
        return db()
            .scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table), {}, ColumnType::Integer)
            .toInt64();
    }
};

TEST_P(UsuariosServiceTest, ANewDatabaseHasNoUsersAndTheAdministratorsGroup)
{
    EXPECT_EQ(usuarios->ObtenUsuarios().recordCount(), 0);
    // A new database already holds group 1, Administradores, with its administrator flag true.
    EXPECT_EQ(dump(usuarios->ObtenGrupos()), "1 Administradores true");
}

TEST_P(UsuariosServiceTest, OnlyASaltedArgon2idHashOfThePasswordIsStored)
{
    // Non-ASCII letters, quotes and spaces must pass through hashing and verification intact.
    const QString password = QStringLiteral("Ñandú 'secreta' 42");
    const qint64 ana = usuarios->AgregaUsuario(QStringLiteral("Ana"), password, true);
    const qint64 beto =
        usuarios->AgregaUsuario(QStringLiteral("Beto"), password, false, GrupoAdministradores);

    const QString hashAna = storedHash(ana), hashBeto = storedHash(beto);
    EXPECT_TRUE(hashAna.startsWith(QStringLiteral("$argon2id$"))) << hashAna.toStdString();
    EXPECT_FALSE(hashAna.contains(QStringLiteral("secreta")));
    // Both users have the same password but must get different stored hashes, because each hash
    // has its own salt.
    EXPECT_NE(hashAna, hashBeto) << "the same password must not give the same hash";
    // The stored text is handed to verifica as bytes to check the original password against it.
    EXPECT_TRUE(clave->verifica(hashAna.toLatin1(), password));

    // The list gives no hash and no password.
    const RecordSet list = usuarios->ObtenUsuarios();
    EXPECT_EQ(list.fieldIndex(u"CLAVE_HASH"), -1);
    // Ana has no group, so her group id and description are NULL; Beto shows group 1 and its name.
    EXPECT_EQ(dump(list),
              QStringLiteral("%1 Ana true NULL NULL true false | %2 Beto false 1 Administradores true false")
                  .arg(ana)
                  .arg(beto)
                  .toStdString());
    EXPECT_FALSE(QString::fromStdString(dump(list)).contains(QStringLiteral("$argon2")));
}

TEST_P(UsuariosServiceTest, NamesAndPasswordsAreChecked)
{
    // An administrator exists first, so the later users added without the flag are not refused for
    // that reason.
    usuarios->AgregaUsuario(QStringLiteral("Admin"), QStringLiteral("x"), true);
    const struct
    {
        const char* label;
        QString nombre;
        QString clave;
        int message; // 0: accepted
    } cases[] = {
        {"empty name", QString(), QStringLiteral("x"), 2167},
        {"blank name", QStringLiteral("   "), QStringLiteral("x"), 2167},
        {"51 characters", QString(51, u'a'), QStringLiteral("x"), 2167},
        {"50 characters of two bytes", QString(50, u'ñ'), QStringLiteral("x"), 0},
        {"empty password", QStringLiteral("Carla"), QString(), 2168},
        {"blank password is a password", QStringLiteral("Dora"), QStringLiteral(" "), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorNumber([&] { usuarios->AgregaUsuario(c.nombre, c.clave, false); }), c.message)
            << c.label;
    }
    // Admin plus the two accepted cases, "50 characters of two bytes" and "Dora": the refused adds
    // wrote nothing.
    EXPECT_EQ(count(QStringLiteral("Usuarios")), 3);
}

TEST_P(UsuariosServiceTest, NamesAreStoredTrimmedAndUniqueWithoutRegardToCase)
{
    // The leading and trailing spaces are dropped before storing, as the list shows "Ñandú Pérez".
    const qint64 ana = usuarios->AgregaUsuario(QStringLiteral("  Ñandú Pérez "), QStringLiteral("x"), true);
    const qint64 beto = usuarios->AgregaUsuario(QStringLiteral("Beto"), QStringLiteral("x"), false);
    EXPECT_EQ(dump(usuarios->ObtenUsuarios(), {QStringLiteral("NOMBRE")}), "Beto | Ñandú Pérez");

    // Uniqueness ignores case, including accented capitals: "ÑANDÚ PÉREZ" clashes with "Ñandú
    // Pérez", whether on add or on renaming another user.
    EXPECT_EQ(errorNumber([&] {
                  usuarios->AgregaUsuario(QStringLiteral("ÑANDÚ PÉREZ"), QStringLiteral("x"), false);
              }),
              2165);
    EXPECT_EQ(errorNumber([&] {
                  usuarios->ModificaUsuario(beto, QStringLiteral("ñandú pérez"), false, std::nullopt);
              }),
              2165);
    // Accents count: "Nandu Perez" is another name.
    EXPECT_EQ(errorNumber([&] {
                  usuarios->AgregaUsuario(QStringLiteral("Nandu Perez"), QStringLiteral("x"), false);
              }),
              0);
    // A user may change the case of their own name.
    usuarios->ModificaUsuario(ana, QStringLiteral("ÑANDÚ PÉREZ"), true, std::nullopt);
    // The list is sorted by name, and "Nandu Perez" sorts before "ÑANDÚ PÉREZ".
    EXPECT_EQ(dump(usuarios->ObtenUsuarios(), {QStringLiteral("NOMBRE")}),
              "Beto | Nandu Perez | ÑANDÚ PÉREZ");

    usuarios->AgregaGrupo(QStringLiteral("Almacén"), false);
    EXPECT_EQ(errorNumber([&] { usuarios->AgregaGrupo(QStringLiteral("ALMACÉN"), true); }), 2166);
    // The built-in Administradores group counts for group-name uniqueness too, regardless of case.
    EXPECT_EQ(errorNumber([&] { usuarios->AgregaGrupo(QStringLiteral("administradores"), true); }), 2166);
}

TEST_P(UsuariosServiceTest, TwoWorkstationsAddingTheSameNameOneWins)
{
    // Two separate connections act as two workstations. The latch of 2 releases both threads
    // together, so both adds run at the same time.
    auto first = openAgain(), second = openAgain();
    std::latch start(2);
    int messages[2] = {-1, -1};
    auto add = [&](Database* connection, const QString& name, int* message) {
        // Each thread builds its own service on its own connection, sharing only clave.
        clsSrvUsuarios service(*connection, clave);
        start.arrive_and_wait();
        *message = errorNumber([&] { service.AgregaUsuario(name, QStringLiteral("x"), true); });
    };
    std::thread a(add, first.get(), QStringLiteral("Ñandú"), &messages[0]);
    std::thread b(add, second.get(), QStringLiteral("ÑANDÚ"), &messages[1]);
    a.join();
    b.join();
    // Whichever thread wins, one gets 0 and the other gets 2165. The -1 starting values would fail
    // these checks if a thread never recorded its result.
    EXPECT_EQ(std::min(messages[0], messages[1]), 0);
    EXPECT_EQ(std::max(messages[0], messages[1]), 2165);
    // Only the winner's row exists.
    EXPECT_EQ(count(QStringLiteral("Usuarios")), 1);
}

TEST_P(UsuariosServiceTest, AnAdministratorAlwaysRemainsOnceThereAreUsers)
{
    // The first user must be an administrator, by flag or by group.
    EXPECT_EQ(
        errorNumber([&] { usuarios->AgregaUsuario(QStringLiteral("Beto"), QStringLiteral("x"), false); }),
        2171);
    // The refused first user left no row behind.
    EXPECT_EQ(count(QStringLiteral("Usuarios")), 0);
    // Ana is an administrator only through the group, which the rule accepts.
    const qint64 ana =
        usuarios->AgregaUsuario(QStringLiteral("Ana"), QStringLiteral("x"), false, GrupoAdministradores);
    const qint64 beto = usuarios->AgregaUsuario(QStringLiteral("Beto"), QStringLiteral("x"), false);

    const struct
    {
        const char* label;
        std::function<void()> change;
    } refused[] = {
        {"last administrator leaves the group",
         [&] { usuarios->ModificaUsuario(ana, QStringLiteral("Ana"), false, std::nullopt); }},
        {"the group stops being administrator",
         [&] { usuarios->ModificaGrupo(GrupoAdministradores, QStringLiteral("Administradores"), false); }},
        {"last administrator deleted", [&] { usuarios->EliminaUsuario(ana); }},
    };
    // Each change would remove the only administrator while Beto remains a user, so each is
    // refused with 2171.
    for (const auto& c : refused)
        EXPECT_EQ(errorNumber(c.change), 2171) << c.label;
    EXPECT_EQ(dump(usuarios->ObtenUsuarios(), {QStringLiteral("NOMBRE"), QStringLiteral("ES_ADMINISTRADOR")}),
              "Ana true | Beto false");

    // With a second administrator the first may go; alone, the last user may go too.
    usuarios->ModificaUsuario(beto, QStringLiteral("Beto"), true, std::nullopt);
    EXPECT_TRUE(usuarios->EliminaUsuario(ana));
    // Beto is the last user and may be deleted: the rule applies only while there are users.
    EXPECT_TRUE(usuarios->EliminaUsuario(beto));
    EXPECT_EQ(usuarios->ObtenUsuarios().recordCount(), 0);
}

TEST_P(UsuariosServiceTest, AUserWhoCapturedDocumentsIsKept)
{
    const qint64 ana = usuarios->AgregaUsuario(QStringLiteral("Ana"), QStringLiteral("x"), true);
    const qint64 beto = usuarios->AgregaUsuario(QStringLiteral("Beto"), QStringLiteral("x"), true);
    const qint64 carla = usuarios->AgregaUsuario(QStringLiteral("Carla"), QStringLiteral("x"), true);
    // Ana is tied to a movement and Beto to a custody document. The custody row needs an employee,
    // which is inserted first.
    db().execute(
        QStringLiteral(
            "INSERT INTO MovimientosMaster (TIPO, ID_CONCEPTO, ID_USUARIO, FECHA) VALUES (1, 1, ?, ?)"),
        {ana, QDate(2025, 1, 31)});
    const qint64 empleado =
        db().insert(QStringLiteral("INSERT INTO CatHerrEmpleados (NOMBRE) VALUES ('Luis')"), {},
                    QStringLiteral("ID_EMPLEADO"));
    db().execute(
        QStringLiteral("INSERT INTO ResguardosMaster (TIPO, FECHA, ID_EMPLEADO, ID_USUARIO, ESTATUS) "
                       "VALUES (1, ?, ?, ?, 1)"),
        {QDate(2025, 1, 31), empleado, beto});

    EXPECT_FALSE(usuarios->EliminaUsuario(ana)) << "captured a movement";
    EXPECT_FALSE(usuarios->EliminaUsuario(beto)) << "captured a custody";
    EXPECT_TRUE(usuarios->EliminaUsuario(carla));
    // Deleting an id that is already gone still returns true.
    EXPECT_TRUE(usuarios->EliminaUsuario(carla)) << "already gone";
    EXPECT_EQ(dump(usuarios->ObtenUsuarios(), {QStringLiteral("NOMBRE")}), "Ana | Beto");
}

TEST_P(UsuariosServiceTest, AGroupWithMembersIsKeptAndAnEmptyOneGoesWithItsRights)
{
    usuarios->AgregaUsuario(QStringLiteral("Ana"), QStringLiteral("x"), true);
    const qint64 almacen = usuarios->AgregaGrupo(QStringLiteral("Almacén"), false);
    const qint64 taller = usuarios->AgregaGrupo(QStringLiteral("Taller"), false);
    const qint64 beto = usuarios->AgregaUsuario(QStringLiteral("Beto"), QStringLiteral("x"), false, almacen);
    // Only the group and module are set; the rights are left NULL.
    RecordSet rights(clsSrvUsuarios::columnasPermisos());
    rights.addNew();
    rights.setValue(u"ID_GRUPO", 1);
    rights.setValue(u"ID_MODULO", 1);
    rights.update();
    usuarios->GuardaPermisos(clsSrvUsuarios::PorGrupo, taller, rights);

    // Almacén still has Beto as a member, so it is kept. Taller is empty, so it goes, and its one
    // rights row goes with it.
    EXPECT_FALSE(usuarios->EliminaGrupo(almacen));
    EXPECT_TRUE(usuarios->EliminaGrupo(taller));
    EXPECT_EQ(count(QStringLiteral("Permisos")), 0);
    EXPECT_EQ(dump(usuarios->ObtenGrupos(), {QStringLiteral("DESCRIPCION")}), "Administradores | Almacén");

    // Taking Beto out of the group empties Almacén, so it can now be deleted.
    usuarios->ModificaUsuario(beto, QStringLiteral("Beto"), false, std::nullopt);
    EXPECT_TRUE(usuarios->EliminaGrupo(almacen));
    // After the delete, the Almacén id is unknown and is refused with 2170, both as a user's group
    // and as a group to modify.
    EXPECT_EQ(errorNumber([&] { usuarios->ModificaUsuario(beto, QStringLiteral("Beto"), false, almacen); }),
              2170);
    EXPECT_EQ(errorNumber([&] { usuarios->ModificaGrupo(almacen, QStringLiteral("Otro"), false); }), 2170);
    // An unknown user id gives 2169.
    EXPECT_EQ(
        errorNumber([&] { usuarios->ModificaUsuario(9999, QStringLiteral("Nadie"), false, std::nullopt); }),
        2169);
}

TEST_P(UsuariosServiceTest, ChangingThePasswordReplacesTheHash)
{
    const qint64 ana = usuarios->AgregaUsuario(QStringLiteral("Ana"), QStringLiteral("vieja"), true);
    // The hash is kept so the change can be seen to replace it.
    const QByteArray before = storedHash(ana).toLatin1();
    usuarios->CambiaClave(ana, QStringLiteral("nueva"));
    const QByteArray after = storedHash(ana).toLatin1();
    EXPECT_FALSE(clave->verifica(after, QStringLiteral("vieja")));
    EXPECT_TRUE(clave->verifica(after, QStringLiteral("nueva")));
    EXPECT_NE(before, after);

    // Both refused changes, an empty password and an unknown user, must leave Ana's hash as it
    // was.
    EXPECT_EQ(errorNumber([&] { usuarios->CambiaClave(ana, QString()); }), 2168);
    EXPECT_EQ(errorNumber([&] { usuarios->CambiaClave(9999, QStringLiteral("x")); }), 2169);
    EXPECT_EQ(storedHash(ana).toLatin1(), after);
}

TOOLCRIB_INSTANTIATE_BACKENDS(UsuariosServiceTest);

} // namespace
