// Log-in: who gets in, what start-up learns of the user, and an unknown name costing the same work as a
// wrong password.
#include "clsAccesoUsuario.h"
#include "ServiceError.h"
#include "UsuariosFixture.h"

#include <QHash>
#include <mutex>

namespace {

// Counts the verifications and keeps the hashes they were made against.
class UsuariosClaveObservada : public UsuariosClave
{
public:
    // Uses the minimum cost, like the fixture's key, so hashing and checking stay fast.
    UsuariosClaveObservada() : UsuariosClave(costoMinimo()) {}
    // Records the hash under the mutex before delegating, so calls from several threads cannot
    // corrupt the list; the result is the base class's.
    bool verifica(const QByteArray& hash, const QString& clave) const override
    {
        {
            std::lock_guard lock(m_mutex);
            hashes.append(hash);
        }
        return UsuariosClave::verifica(hash, clave);
    }
    // Public and mutable because verifica is const; tests read and clear it directly between
    // calls.
    mutable QList<QByteArray> hashes;

private:
    mutable std::mutex m_mutex;
};

// "$argon2id$v=19$m=8,t=1,p=1$salt$digest" -> "$argon2id$v=19$m=8,t=1,p=1": what sets the work done.
QByteArray costPart(const QByteArray& hash)
{
    // Splitting on '$' gives a leading empty part, so the first four parts are the empty part,
    // algorithm, version and parameters; joining them drops salt and digest.
    return hash.split('$').mid(0, 4).join('$');
}

class AccesoTest : public UsuariosTest
{
protected:
    // Both the user service and the log-in are rebuilt on the one observed key, so hashes written
    // by one are checked by the other.
    void SetUp() override
    {
        UsuariosTest::SetUp();
        if (IsSkipped()) return;
        observada = std::make_shared<UsuariosClaveObservada>();
        usuarios = std::make_unique<clsSrvUsuarios>(db(), observada);
        acceso = std::make_unique<clsAccesoUsuario>(db(), observada);
    }
    std::shared_ptr<UsuariosClaveObservada> observada;
    std::unique_ptr<clsAccesoUsuario> acceso;
};

// Renders a log-in result as one string, "id name admin=yes|no group=N|none", or "denied" when
// empty, so each case compares a single value.
std::string describe(const std::optional<clsAccesoUsuario::Usuario>& user)
{
    if (!user) return "denied";
    return QStringLiteral("%1 %2 admin=%3 group=%4")
        .arg(user->idUsuario)
        .arg(user->nombre, user->administrador ? QStringLiteral("yes") : QStringLiteral("no"),
             user->idGrupo ? QString::number(*user->idGrupo) : QStringLiteral("none"))
        .toStdString();
}

TEST_P(AccesoTest, WithoutUsersThereIsNoLogIn)
{
    // A freshly migrated database has no users, so no log-in is possible until one is added.
    EXPECT_FALSE(acceso->HayUsuarios());
    usuarios->AgregaUsuario(QStringLiteral("Ana"), QStringLiteral("x"), true);
    EXPECT_TRUE(acceso->HayUsuarios());
}

TEST_P(AccesoTest, OnlyTheRightNameAndPasswordGetIn)
{
    // This text serves as Beto's password and as another user's password in the Ana cases.
    const QString quoted = QStringLiteral("' OR ''='");
    const qint64 ana = usuarios->AgregaUsuario(QStringLiteral("Ana"), QStringLiteral("Ñandú-7"), true);
    const qint64 beto = usuarios->AgregaUsuario(QStringLiteral("O'Brien"), quoted, false);
    const std::string anaIn = std::to_string(ana) + " Ana admin=yes group=none";
    const std::string betoIn = std::to_string(beto) + " O'Brien admin=no group=none";

    // Names match regardless of case and surrounding blanks (" ANA " finds Ana); passwords must
    // match exactly; names built like SQL fragments, a comment, a wildcard or a statement find
    // nobody.
    const struct
    {
        const char* label;
        QString nombre;
        QString clave;
        std::string expected;
    } cases[] = {
        {"name and password", QStringLiteral("Ana"), QStringLiteral("Ñandú-7"), anaIn},
        {"name in other case and blanks", QStringLiteral(" ANA "), QStringLiteral("Ñandú-7"), anaIn},
        {"password in other case", QStringLiteral("Ana"), QStringLiteral("ÑANDÚ-7"), "denied"},
        {"password with a blank more", QStringLiteral("Ana"), QStringLiteral("Ñandú-7 "), "denied"},
        {"empty password", QStringLiteral("Ana"), QString(), "denied"},
        {"another user's password", QStringLiteral("Ana"), quoted, "denied"},
        {"unknown name", QStringLiteral("Carla"), QStringLiteral("Ñandú-7"), "denied"},
        {"empty name", QString(), QString(), "denied"},
        {"name with a quote", QStringLiteral("o'brien"), quoted, betoIn},
        {"condition in the name", QStringLiteral("x' OR '1'='1"), QStringLiteral("Ñandú-7"), "denied"},
        {"comment in the name", QStringLiteral("Ana'--"), QStringLiteral("Ñandú-7"), "denied"},
        {"wildcard name", QStringLiteral("%"), QStringLiteral("Ñandú-7"), "denied"},
        {"statement in the name", QStringLiteral("Ana'; DELETE FROM Usuarios; --"), QStringLiteral("Ñandú-7"),
         "denied"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describe(acceso->ValidaUsuario(c.nombre, c.clave)), c.expected) << c.label;
    // Still two users after the case with a DELETE in the name: nothing was run from it.
    EXPECT_EQ(usuarios->ObtenUsuarios().recordCount(), 2);
}

TEST_P(AccesoTest, TheGroupGivesTheAdministratorFlagAndTheRightsOwner)
{
    usuarios->AgregaUsuario(QStringLiteral("Ana"), QStringLiteral("a"), true);
    const qint64 almacen = usuarios->AgregaGrupo(QStringLiteral("Almacén"), false);
    const qint64 beto =
        usuarios->AgregaUsuario(QStringLiteral("Beto"), QStringLiteral("b"), false, GrupoAdministradores);
    const qint64 carla =
        usuarios->AgregaUsuario(QStringLiteral("Carla"), QStringLiteral("c"), false, almacen);
    // Beto was added with the administrator flag off but in group 1, and is reported as admin;
    // Carla, in a group without the flag, is not.
    EXPECT_EQ(describe(acceso->ValidaUsuario(QStringLiteral("Beto"), QStringLiteral("b"))),
              std::to_string(beto) + " Beto admin=yes group=1");
    EXPECT_EQ(describe(acceso->ValidaUsuario(QStringLiteral("Carla"), QStringLiteral("c"))),
              std::to_string(carla) + " Carla admin=no group=" + std::to_string(almacen));
}

TEST_P(AccesoTest, AnUnknownNameIsCheckedAgainstAHashOfTheSameCost)
{
    usuarios->AgregaUsuario(QStringLiteral("Ana"), QStringLiteral("a"), true);
    // The only stored hash is Ana's; it is ASCII text, so Latin-1 keeps its bytes.
    const QByteArray realHash =
        db().scalar(QStringLiteral("SELECT CLAVE_HASH FROM Usuarios"), {}, ColumnType::Text)
            .toString()
            .toLatin1();

    // Cleared before each try, so the count reflects that one call.
    observada->hashes.clear();
    EXPECT_FALSE(acceso->ValidaUsuario(QStringLiteral("Ana"), QStringLiteral("wrong")));
    ASSERT_EQ(observada->hashes.size(), 1) << "a wrong password is verified once";
    EXPECT_EQ(observada->hashes[0], realHash);

    observada->hashes.clear();
    EXPECT_FALSE(acceso->ValidaUsuario(QStringLiteral("Nadie"), QStringLiteral("wrong")));
    ASSERT_EQ(observada->hashes.size(), 1) << "an unknown name is verified once too";
    // An unknown name is checked once against another hash with the same algorithm, version and
    // parameters, so it costs the same work as a wrong password.
    EXPECT_NE(observada->hashes[0], realHash);
    EXPECT_EQ(costPart(observada->hashes[0]), costPart(realHash));
    EXPECT_TRUE(observada->hashes[0].startsWith("$argon2id$"));
}

TEST_P(AccesoTest, ADamagedHashLetsNobodyIn)
{
    usuarios->AgregaUsuario(QStringLiteral("Ana"), QStringLiteral("a"), true);
    // Three damaged forms: too short, parameters with no salt or digest, and 200 '$'. Each must
    // refuse both the real password and the damaged text itself.
    for (const QString& damaged :
         {QStringLiteral("a"), QStringLiteral("$argon2id$v=19$m=8,t=1,p=1$"), QString(200, u'$')}) {
        db().execute(QStringLiteral("UPDATE Usuarios SET CLAVE_HASH = ?"), {damaged});
        EXPECT_FALSE(acceso->ValidaUsuario(QStringLiteral("Ana"), QStringLiteral("a")))
            << damaged.toStdString();
        EXPECT_FALSE(acceso->ValidaUsuario(QStringLiteral("Ana"), damaged)) << damaged.toStdString();
    }
}

// Services built without a key use the program's cost: 65536 KiB of memory, two passes, one lane.
TEST_P(AccesoTest, TheProgramsOwnCostIsInteractiveArgon2id)
{
    // One real-cost hash and check: what a user of the program gets.
    clsSrvUsuarios service(db());
    clsAccesoUsuario login(db());
    const qint64 ana = service.AgregaUsuario(QStringLiteral("Ana"), QStringLiteral("Ñandú-7"), true);
    const QByteArray hash =
        db().scalar(QStringLiteral("SELECT CLAVE_HASH FROM Usuarios"), {}, ColumnType::Text)
            .toString()
            .toLatin1();
    EXPECT_EQ(costPart(hash), "$argon2id$v=19$m=65536,t=2,p=1");
    // The lower-case name still finds Ana.
    const auto user = login.ValidaUsuario(QStringLiteral("ana"), QStringLiteral("Ñandú-7"));
    ASSERT_TRUE(user);
    EXPECT_EQ(user->idUsuario, ana);
}

TOOLCRIB_INSTANTIATE_BACKENDS(AccesoTest);

} // namespace

namespace {

// Repeated wrong passwords for one user make the next try wait, longer each time; the wait is counted on
// a clock the test moves, and lasts across log-in objects (as across restarts of the program).
TEST_P(AccesoTest, RepeatedWrongPasswordsMakeTheNextTryWait)
{
    usuarios->AgregaUsuario(QStringLiteral("Ana"), QStringLiteral("buena"), true);
    // FrenoAcceso reads and writes its records through the first two lambdas and the time through
    // the third, so the test owns both the stored state and the clock.
    QHash<QString, FrenoAcceso::Registro> guardado; // the workstation's settings
    QDateTime ahora(QDate(2025, 3, 1), QTime(8, 0), Qt::UTC);
    FrenoAcceso freno([&](const QString& u) { return guardado.value(u); },
                      [&](const QString& u, const FrenoAcceso::Registro& r) { guardado.insert(u, r); },
                      [&] { return ahora; });
    // A new log-in object for each try shows the count is kept in the stored records, not in the
    // object.
    auto intento = [&](const QString& nombre, const QString& clave) -> std::string {
        clsAccesoUsuario acceso(db(), observada, &freno);
        try {
            return acceso.ValidaUsuario(nombre, clave) ? "in" : "denied";
        } catch (const ServiceError& e) {
            // A try made too soon throws message 2983, whose first argument is the seconds left to
            // wait.
            return "wait " + e.arguments().value(0).toStdString() + " (" + std::to_string(e.messageNumber()) +
                   ")";
        }
    };
    for (int i = 0; i < FrenoAcceso::FallosLibres; ++i)
        EXPECT_EQ(intento(QStringLiteral("Ana"), QStringLiteral("mala")), "denied")
            << "mistypes cost nothing";
    // " ana " is the same user as Ana, so even the right password must wait.
    EXPECT_EQ(intento(QStringLiteral("ana "), QStringLiteral("buena")), "wait 1 (2983)")
        << "the same user however typed, even with the right password";
    EXPECT_EQ(intento(QStringLiteral("Beto"), QStringLiteral("x")), "denied") << "another user is not slowed";

    // Snapshot of the verifications so far, to show the waiting try below adds none.
    const qsizetype verificadas = observada->hashes.size();
    // One second ends the 1-second wait: the next wrong try is checked and denied, and the wait
    // after it is 2.
    ahora = ahora.addSecs(1);
    EXPECT_EQ(intento(QStringLiteral("Ana"), QStringLiteral("mala")), "denied");
    EXPECT_EQ(intento(QStringLiteral("Ana"), QStringLiteral("mala")), "wait 2 (2983)") << "the wait doubles";
    EXPECT_EQ(observada->hashes.size(), verificadas + 1) << "a try made while waiting is not even checked";
    // Two more seconds end that wait; the right password gets in and resets the count, so the next
    // wrong try is plainly denied.
    ahora = ahora.addSecs(2);
    EXPECT_EQ(intento(QStringLiteral("Ana"), QStringLiteral("buena")), "in");
    EXPECT_EQ(intento(QStringLiteral("Ana"), QStringLiteral("mala")), "denied")
        << "a success clears the count";
}

TEST(FrenoAccesoDemora, GrowsFromOneSecondToItsCeiling)
{
    // Up to two failures cost nothing; from three, the wait is 2 to the power (fallos − 3)
    // seconds: 3 → 1, 5 → 4, 12 → 512. At 13 it would be 1024, so it is capped at 900.
    const std::pair<int, int> cases[] = {{0, 0}, {2, 0},    {3, 1},    {4, 2},
                                         {5, 4}, {12, 512}, {13, 900}, {999, 900}};
    for (const auto& [fallos, segundos] : cases)
        EXPECT_EQ(FrenoAcceso::demora(fallos), segundos) << fallos;
}

} // namespace
