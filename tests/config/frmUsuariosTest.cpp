// The users and rights screen on a real crib: an administrator and a store keeper with fewer rights are
// created through it, the rights it saves are the ones the next log-in reads, and what must not happen
// (a weak password, the last administrator lost, a user who captured documents deleted, a user removing
// himself) is refused with the dialog left as it was.
#include "frmUsuarios.h"
#include "ConfigFixture.h"
#include "RecordSetDump.h"
#include "clsAccesoUsuario.h"
#include "clsSrvUsuarios.h"
#include "frmUsuarioEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

namespace {

class frmUsuariosTest : public ConfigFixture
{
protected:
    std::unique_ptr<frmUsuarios> pantalla()
    {
        auto p = std::make_unique<frmUsuarios>(context(), clave);
        p->defineModulos({{1, 1, QStringLiteral("Herramientas")}, {2, 8, QStringLiteral("Movimientos")}});
        p->gReFormLoad();
        return p;
    }
    // Scripts the user editor: fills it and presses Aceptar; returns what the dialog answered.
    void llenaUsuario(const QString& nombre, const QString& clave, const QString& repetida,
                      bool admin = false, const QString& grupo = {})
    {
        f.ui.answerExecAs<frmUsuarioEditor>([=](frmUsuarioEditor& e) {
            e.txtNombre->setText(nombre);
            e.txtClave->setText(clave);
            e.txtClaveRepetida->setText(repetida);
            e.chkAdministrador->setChecked(admin);
            if (!grupo.isEmpty()) e.cboGrupo->setCurrentText(grupo);
            e.cmdAceptar->click();
            return e.result();
        });
    }
    std::string usuarios()
    {
        return dump(clsSrvUsuarios(db(), clave).ObtenUsuarios(),
                    {QStringLiteral("NOMBRE"), QStringLiteral("GRUPO"), QStringLiteral("ES_ADMINISTRADOR"),
                     QStringLiteral("DESHABILITADO")});
    }
    // Logs `nombre` in as start-up does and answers whether he may open module 8 of group 2.
    bool puedeAbrirMovimientos(const QString& nombre, const QString& contrasena)
    {
        const auto user = clsAccesoUsuario(db(), clave).ValidaUsuario(nombre, contrasena);
        EXPECT_TRUE(user);
        if (!user) return false;
        f.permisos->EliminaCache();
        f.state.userId = qint32(user->idUsuario);
        f.state.isAdministrator = user->administrador;
        f.state.userGroup = user->idGrupo ? QVariant::fromValue(*user->idGrupo) : QVariant();
        f.permisos->setRightsQuery(
            [this](int mode, qint64 key) { return clsSrvUsuarios(db(), clave).ObtenPermisos(mode, key); });
        return f.permisos->TienePermiso(2, 8, 0, false);
    }
};

TEST_P(frmUsuariosTest, AnAdministratorAndAStoreKeeperWithFewerRights)
{
    auto p = pantalla();
    EXPECT_FALSE(p->cmdModificar->isEnabled()) << "no user to change yet";

    // The first user: a weak password and a mistyped one are refused with the editor still open.
    f.ui.answerExecAs<frmUsuarioEditor>([&](frmUsuarioEditor& e) {
        EXPECT_TRUE(e.lblReglaClave->isVisibleTo(&e)) << "the rule is stated on the screen";
        e.txtNombre->setText(QStringLiteral("Ana"));
        e.chkAdministrador->setChecked(true);
        e.txtClave->setText(QStringLiteral("corta1"));
        e.txtClaveRepetida->setText(QStringLiteral("corta1"));
        e.cmdAceptar->click();
        e.txtClave->setText(QStringLiteral("martillo42"));
        e.txtClaveRepetida->setText(QStringLiteral("martillo24"));
        e.cmdAceptar->click();
        e.txtClaveRepetida->setText(QStringLiteral("martillo42"));
        e.cmdAceptar->click();
        return e.result();
    });
    f.ui.answerMessage(MsgButton::Ok, QStringLiteral("al menos 8"));
    f.ui.answerMessage(MsgButton::Ok, QStringLiteral("no coinciden"));
    p->cmdAgregar->click();

    // A group "Almacén" and its store keeper.
    f.ui.answerExecAs<frmUsuarioEditor>([&](frmUsuarioEditor& e) {
        EXPECT_FALSE(e.txtClave->isVisibleTo(&e)) << "a group has no password";
        e.txtNombre->setText(QStringLiteral("Almacén"));
        e.cmdAceptar->click();
        return e.result();
    });
    p->cmdAgregarGrupo->click();
    llenaUsuario(QStringLiteral("Beto"), QStringLiteral("llave2024"), QStringLiteral("llave2024"), false,
                 QStringLiteral("Almacén"));
    p->cmdAgregar->click();
    EXPECT_EQ(usuarios(), "Ana NULL true false | Beto Almacén false false");

    // The group may not open movements.
    p->tabOpciones->setCurrentIndex(1);
    p->cboPermisosDe->setCurrentIndex(p->cboPermisosDe->findText(QStringLiteral("Grupo: Almacén")));
    ASSERT_EQ(p->grdPermisos->rowCount(), 2);
    EXPECT_EQ(p->grdPermisos->item(1, 0)->text(), QStringLiteral("Movimientos"));
    EXPECT_EQ(p->grdPermisos->item(1, frmUsuarios::PrimeraColumnaDerecho)->checkState(), Qt::Checked)
        << "no row yet: every right";
    EXPECT_TRUE(puedeAbrirMovimientos(QStringLiteral("beto"), QStringLiteral("llave2024")));
    p->grdPermisos->item(1, frmUsuarios::PrimeraColumnaDerecho)->setCheckState(Qt::Unchecked);
    f.ui.answerMessage(MsgButton::Ok, QStringLiteral("Grupo: Almacén"));
    p->cmdGuardarPermisos->click();

    // Taken at the next log-in: the store keeper cannot open movements, the administrator can.
    EXPECT_FALSE(puedeAbrirMovimientos(QStringLiteral("Beto"), QStringLiteral("llave2024")));
    EXPECT_TRUE(puedeAbrirMovimientos(QStringLiteral("Ana"), QStringLiteral("martillo42")));
}

TEST_P(frmUsuariosTest, RefusalsKeepUsersAndTheAdministrator)
{
    clsSrvUsuarios srv(db(), clave);
    const qint64 ana = srv.AgregaUsuario(QStringLiteral("Ana"), QStringLiteral("martillo42"), true);
    const qint64 beto = srv.AgregaUsuario(QStringLiteral("Beto"), QStringLiteral("llave2024"), false);
    db().execute(
        QStringLiteral(
            "INSERT INTO MovimientosMaster (TIPO, ID_CONCEPTO, ID_USUARIO, FECHA) VALUES (1, 1, ?, ?)"),
        {beto, QDate(2025, 1, 31)});
    f.state.userId = qint32(ana);
    auto p = pantalla();

    // Ana is logged in: she can neither delete nor disable herself, nor stop being the last administrator.
    ASSERT_TRUE(p->seleccionaUsuario(ana));
    EXPECT_FALSE(p->cmdEliminar->isEnabled());
    EXPECT_FALSE(p->cmdDeshabilitar->isEnabled());
    f.ui.answerExecAs<frmUsuarioEditor>([&](frmUsuarioEditor& e) {
        EXPECT_EQ(e.txtNombre->text(), QStringLiteral("Ana"));
        e.chkAdministrador->setChecked(false);
        e.cmdAceptar->click();
        return e.result();
    });
    f.ui.answerMessage(MsgButton::Ok, QStringLiteral("al menos un usuario administrador"));
    QTest::keyClick(p->grdUsuarios, Qt::Key_Return);

    // Beto captured a movement: deleting him offers to disable him instead.
    ASSERT_TRUE(p->seleccionaUsuario(beto));
    EXPECT_EQ(p->cmdDeshabilitar->text(), QStringLiteral("&Deshabilitar"));
    f.ui.answerMessage(MsgButton::Yes, QStringLiteral("¿Desea eliminar al usuario Beto"));
    f.ui.answerMessage(MsgButton::Yes, QStringLiteral("capturó documentos"));
    p->cmdEliminar->click();
    EXPECT_EQ(usuarios(), "Ana NULL true false | Beto NULL false true");
    EXPECT_FALSE(
        clsAccesoUsuario(db(), clave).ValidaUsuario(QStringLiteral("Beto"), QStringLiteral("llave2024")));
    EXPECT_EQ(p->cmdDeshabilitar->text(), QStringLiteral("&Habilitar"));
    p->cmdDeshabilitar->click();
    EXPECT_EQ(usuarios(), "Ana NULL true false | Beto NULL false false");

    // A user changes his own password only with the current one.
    ASSERT_TRUE(p->seleccionaUsuario(ana));
    f.ui.answerExecAs<frmUsuarioEditor>([&](frmUsuarioEditor& e) {
        EXPECT_TRUE(e.txtClaveActual->isVisibleTo(&e));
        e.txtClaveActual->setText(QStringLiteral("adivino1"));
        e.txtClave->setText(QStringLiteral("sierra2025"));
        e.txtClaveRepetida->setText(QStringLiteral("sierra2025"));
        e.cmdAceptar->click();
        e.txtClaveActual->setText(QStringLiteral("martillo42"));
        e.cmdAceptar->click();
        return e.result();
    });
    f.ui.answerMessage(MsgButton::Ok, QStringLiteral("contraseña actual no es correcta"));
    p->cmdClave->click();
    EXPECT_TRUE(
        clsAccesoUsuario(db(), clave).ValidaUsuario(QStringLiteral("Ana"), QStringLiteral("sierra2025")));
}

// "Change my password" is open to a user without the administrator flag, on his own password only.
TEST_P(frmUsuariosTest, AStoreKeeperChangesHisOwnPasswordFromTheMenu)
{
    // Without users nobody has a password to change.
    f.state.userId = -1;
    f.ui.answerMessage(MsgButton::Ok, QStringLiteral("No hay usuarios"));
    frmUsuarioEditor::abrePropia(context(), nullptr);

    clsSrvUsuarios usuarios(db(), clave);
    usuarios.AgregaUsuario(QStringLiteral("Ana"), QStringLiteral("martillo42"), true);
    const qint64 beto = usuarios.AgregaUsuario(QStringLiteral("Beto"), QStringLiteral("llave2024"), false);
    f.state.userId = qint32(beto);
    f.state.isAdministrator = false;
    f.ui.answerExecAs<frmUsuarioEditor>([](frmUsuarioEditor& e) {
        EXPECT_TRUE(e.txtClaveActual->isVisibleTo(&e)) << "his current password is asked first";
        EXPECT_FALSE(e.txtNombre->isVisibleTo(&e));
        e.txtClaveActual->setText(QStringLiteral("llave2024"));
        e.txtClave->setText(QStringLiteral("pinzas2026"));
        e.txtClaveRepetida->setText(QStringLiteral("pinzas2026"));
        e.cmdAceptar->click();
        return e.result();
    });
    frmUsuarioEditor::abrePropia(context(), nullptr);
    clsAccesoUsuario acceso(db(), clave);
    EXPECT_TRUE(acceso.ValidaUsuario(QStringLiteral("Beto"), QStringLiteral("pinzas2026")));
    EXPECT_FALSE(acceso.ValidaUsuario(QStringLiteral("Beto"), QStringLiteral("llave2024")));
    EXPECT_TRUE(acceso.ValidaUsuario(QStringLiteral("Ana"), QStringLiteral("martillo42"))) << "no one else's";
}

TEST_P(frmUsuariosTest, AGroupWithUsersIsNotDeleted)
{
    clsSrvUsuarios srv(db(), clave);
    srv.AgregaUsuario(QStringLiteral("Ana"), QStringLiteral("martillo42"), false, 1);
    auto p = pantalla();
    ASSERT_TRUE(p->seleccionaGrupo(1));
    f.ui.answerMessage(MsgButton::Yes, QStringLiteral("¿Desea eliminar el grupo Administradores"));
    f.ui.answerMessage(MsgButton::Ok, QStringLiteral("tiene usuarios"));
    p->cmdEliminarGrupo->click();
    EXPECT_EQ(dump(srv.ObtenGrupos(), {QStringLiteral("DESCRIPCION")}), "Administradores");
    EXPECT_EQ(p->cboPermisosDe->count(), 0) << "an administrators' group needs no rights";
}

TOOLCRIB_INSTANTIATE_BACKENDS(frmUsuariosTest);

} // namespace
