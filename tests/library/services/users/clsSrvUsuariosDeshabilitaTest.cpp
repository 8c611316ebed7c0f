// Disabled users: kept with their documents, refused at log-in, and never the administrator that must
// remain.
#include "UsuariosFixture.h"
#include "clsAccesoUsuario.h"

namespace {

class UsuariosDeshabilitaTest : public UsuariosTest
{
protected:
    // Validates with the password "clave", which every user in these tests is given, so an empty
    // result means the user was refused even though the password was right. Each call builds a new
    // clsAccesoUsuario over the same database and clave.
    std::optional<clsAccesoUsuario::Usuario> entra(const QString& nombre)
    {
        return clsAccesoUsuario(db(), clave).ValidaUsuario(nombre, QStringLiteral("clave"));
    }
    std::string lista()
    {
        // Renders each user as "NOMBRE DESHABILITADO" and joins them with " | ", for example "Ana
        // false | Beto true".
        return dump(usuarios->ObtenUsuarios(), {QStringLiteral("NOMBRE"), QStringLiteral("DESHABILITADO")});
    }
};

TEST_P(UsuariosDeshabilitaTest, ADisabledUserIsKeptButCannotLogInUntilEnabledAgain)
{
    usuarios->AgregaUsuario(QStringLiteral("Ana"), QStringLiteral("clave"), true);
    const qint64 beto = usuarios->AgregaUsuario(QStringLiteral("Beto"), QStringLiteral("clave"), false);
    // The movement row ties Beto to a captured document. Deleting him is therefore refused, and
    // disabling is the only way left to retire him.
    db().execute(
        QStringLiteral(
            "INSERT INTO MovimientosMaster (TIPO, ID_CONCEPTO, ID_USUARIO, FECHA) VALUES (1, 1, ?, ?)"),
        {beto, QDate(2025, 1, 31)});
    ASSERT_FALSE(usuarios->EliminaUsuario(beto)) << "captured a movement";

    usuarios->DeshabilitaUsuario(beto, true);
    EXPECT_EQ(lista(), "Ana false | Beto true");
    // The log-in name ignores case: "beto" matches the stored "Beto". The refusal comes only from
    // the disabled flag.
    EXPECT_FALSE(entra(QStringLiteral("beto"))) << "the right password of a disabled user";
    EXPECT_TRUE(entra(QStringLiteral("Ana")));

    usuarios->DeshabilitaUsuario(beto, false);
    // Enabling Beto again restores log-in, and "BETO" matches him too.
    ASSERT_TRUE(entra(QStringLiteral("BETO")));
    EXPECT_EQ(entra(QStringLiteral("BETO"))->idUsuario, beto);
    // beto + 100 is an id that no user has, so disabling it is refused with 2169, the unknown-user
    // message.
    EXPECT_EQ(errorNumber([&] { usuarios->DeshabilitaUsuario(beto + 100, true); }), 2169);
}

TEST_P(UsuariosDeshabilitaTest, TheAdministratorThatMustRemainIsAnEnabledOne)
{
    const qint64 ana = usuarios->AgregaUsuario(QStringLiteral("Ana"), QStringLiteral("clave"), true);
    // Ana is an administrator by her flag, and Beto only through GrupoAdministradores. Carla is
    // neither.
    const qint64 beto =
        usuarios->AgregaUsuario(QStringLiteral("Beto"), QStringLiteral("clave"), false, GrupoAdministradores);
    usuarios->AgregaUsuario(QStringLiteral("Carla"), QStringLiteral("clave"), false);

    // Two administrators: one may be disabled; then the other is the last one.
    usuarios->DeshabilitaUsuario(ana, true);
    // Ana is now disabled, so each of these changes would leave no enabled administrator, and each
    // must be refused with 2171.
    const struct
    {
        const char* label;
        std::function<void()> change;
    } refused[] = {
        {"last enabled administrator disabled", [&] { usuarios->DeshabilitaUsuario(beto, true); }},
        {"last enabled administrator leaves the group",
         [&] { usuarios->ModificaUsuario(beto, QStringLiteral("Beto"), false, std::nullopt); }},
        {"the group stops being administrator",
         [&] { usuarios->ModificaGrupo(GrupoAdministradores, QStringLiteral("Administradores"), false); }},
        {"last enabled administrator deleted", [&] { usuarios->EliminaUsuario(beto); }},
    };
    for (const auto& c : refused)
        EXPECT_EQ(errorNumber(c.change), 2171) << c.label;
    // Ana is still disabled and Beto is untouched, so no refused change wrote anything.
    EXPECT_EQ(lista(), "Ana true | Beto false | Carla false") << "every refused change left all as it was";

    // Enabling the other one again frees the first.
    usuarios->DeshabilitaUsuario(ana, false);
    // With Ana enabled again, Beto is no longer the last enabled administrator, so disabling him
    // is accepted.
    usuarios->DeshabilitaUsuario(beto, true);
    EXPECT_EQ(lista(), "Ana false | Beto true | Carla false");
}

TOOLCRIB_INSTANTIATE_BACKENDS(UsuariosDeshabilitaTest);

} // namespace
