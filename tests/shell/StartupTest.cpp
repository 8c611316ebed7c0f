// Start-up from Main to the working main window, its failure paths, the schema upkeep on first and
// later openings, log-in and the backup reminder, reconnect and change of user.
#include "ShellTestSupport.h"

#include "Database.h"
#include "KnownDatabases.h"
#include "ListScreenFixture.h"
#include "MDIPrincipal.h"
#include "RightsRows.h"
#include "SchemaMigrator.h"
#include "ServiceError.h"
#include "clsSrvConfiguracion.h"
#include "clsSrvImagenes.h"
#include "clsSrvUsuarios.h"
#include "clsVentanaInicio.h"
#include "frmAccesoUsuario.h"
#include "frmClaveArchivo.h"
#include "frmClaveNueva.h"
#include "frmIniciaAplicacion.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// A database as an earlier run left it: schema, company name, optionally users and settings.
void prepareDatabase(const QString& path, const std::shared_ptr<const UsuariosClave>& clave, bool withUser,
                     const QList<std::pair<QString, QString>>& general = {}, const QString& password = {})
{
    // Database::open creates the file when it is missing, and encrypts it when a password is
    // given.
    ConnectionInfo info;
    info.dataSource = path;
    info.password = password;
    auto db = Database::open(info);
    // The schema is brought up for the "main" set before anything is written, so the tables the
    // services write to exist.
    SchemaMigrator::upgrade(*db, QStringLiteral("main"));
    clsSrvConfiguracion config(*db);
    config.Escribe(QStringLiteral("EMPRESA"), QStringLiteral("Nombre"), QStringLiteral("Taller Central"));
    for (const auto& [key, value] : general)
        config.Escribe(QStringLiteral("GENERAL"), key, value);
    // A plain test crib is marked as the demonstration crib, which opens without the offer to encrypt it
    // (and quickly: an encrypted file costs its key derivation at every opening).
    if (password.isEmpty())
        config.Escribe(QStringLiteral("GENERAL"), QStringLiteral("CribDemostracion"), QStringLiteral("1"));
    // The optional user is added with the last argument true; the log-in tests find that user to
    // be an administrator.
    if (withUser)
        clsSrvUsuarios(*db, clave).AgregaUsuario(QStringLiteral("Ana"), QStringLiteral("clave-ana"), true);
}

// Reads a setting through a fresh configuration service on the session's own connection; Refresca
// loads the current rows before Lee, so values the session wrote are seen.
QString setting(modPrincipal& p, const QString& section, const QString& key)
{
    clsSrvConfiguracion config(p.conexion().Conexion());
    config.Refresca();
    return config.Lee(section, key);
}

// Answers the chooser with a new file database at `path`.
ScriptedUi::ExecAnswer createFile(const QString& path, std::function<void()> check = {})
{
    // Answers whichever dialog is exec'd first, cast to the chooser, so it fits only when the
    // chooser is that dialog. The optional check runs while start-up waits on it; both password
    // fields get the same value, long enough to pass the minimum.
    return [path, check](QDialog& dialog) {
        auto& chooser = static_cast<clsSelectorConexion&>(dialog);
        if (check) check();
        chooser.newFileButton()->setChecked(true);
        chooser.pathEdit()->setText(path);
        chooser.passwordEdit()->setText(QStringLiteral("secreto-1"));
        chooser.confirmEdit()->setText(QStringLiteral("secreto-1"));
        chooser.accept();
        // result() tells whether accept() went through or was refused.
        return chooser.result();
    };
}

// Answers the password asked for a new file crib.
std::function<int(frmClaveNueva&)> newPassword(const QString& password)
{
    // Types the same password in both fields and accepts; result() reports whether the form took
    // it.
    return [password](frmClaveNueva& ask) {
        ask.passwordEdit()->setText(password);
        ask.confirmEdit()->setText(password);
        ask.accept();
        return ask.result();
    };
}

// Each test gets a fresh rig: new folders, Ui script, lock path and key counter.
class StartupTest : public ::testing::Test
{
protected:
    StartupRig rig;
};

TEST_F(StartupTest, FirstStartOnANewDatabase)
{
    // No database path, so start-up goes to the chooser.
    auto p = rig.make();
    const QString path = rig.dbPath(QStringLiteral("taller.db"));
    // The answers are used in order: the chooser first, then the company wizard.
    rig.ui
        .answerExec(createFile(path,
                               [&] {
                                   // The chooser comes after the progress texts, with the main window up and
                                   // the progress window gone.
                                   EXPECT_EQ(p->progressTexts(),
                                             (QStringList{"Preparando los valores generales...",
                                                          "Revisando las carpetas de trabajo...",
                                                          "Leyendo la apariencia de la estación..."}));
                                   EXPECT_TRUE(p->mainWindow()->isVisible());
                                   EXPECT_EQ(p->progressWindow(), nullptr);
                                   EXPECT_TRUE(QFileInfo(rig.folders.folders().templates).isDir());
                               }))
        .answerExecAs<frmIniciaAplicacion>([](frmIniciaAplicacion& wizard) {
            // Two forwards land on page 1: forward goes no further than the last page.
            wizard.forward();
            wizard.forward(); // stops at the last page
            EXPECT_EQ(wizard.page(), 1);
            wizard.nameEdit()->setText(QStringLiteral("Taller Central"));
            wizard.rfcEdit()->setText(QStringLiteral("TCE800101AB1"));
            // finish() tells whether the data was saved, and the answer maps that to the dialog
            // result.
            return wizard.finish() ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
    // Trabajando means start-up reached the working main window.
    ASSERT_EQ(p->Main(), modPrincipal::Resultado::Trabajando);

    // No users: the program runs as the administrator, without a log-in dialog or the user panel.
    EXPECT_EQ(p->state().userName, QStringLiteral("Administrador"));
    EXPECT_TRUE(p->state().isAdministrator);
    // isVisibleTo is taken relative to the main window, so the user panel's own state is checked
    // whatever the window's.
    EXPECT_FALSE(p->mainWindow()->statusPanel(3)->isVisibleTo(p->mainWindow()));
    EXPECT_FALSE(p->mainWindow()->command(QStringLiteral("ID_MnuUsuariosInv"))->isVisible());
    // The upkeep of a first opening.
    EXPECT_EQ(p->state().linkKey, QStringLiteral("{CLAVE-1}"));
    EXPECT_EQ(p->settings().linkKey(), QStringLiteral("{CLAVE-1}"));
    EXPECT_EQ(setting(*p, "QZINTERFACE", "ClaveDeLigaExterna"), QStringLiteral("{CLAVE-1}"));
    EXPECT_EQ(setting(*p, "GENERAL", "CreaCampoAddCatHerr"), QStringLiteral("-1"));
    EXPECT_TRUE(p->conexion().Conexion().tableExists(QStringLiteral("ConexionesExternas")));
    EXPECT_TRUE(p->conexion().Conexion().columnExists(QStringLiteral("CatHerramientas"),
                                                      QStringLiteral("LOCALIZACION")));
    // The wizard's fields, and the first log-in's backup date (no reminder).
    EXPECT_EQ(setting(*p, "EMPRESA", "Rfc"), QStringLiteral("TCE800101AB1"));
    // Only filled wizard fields are written.
    EXPECT_EQ(setting(*p, "EMPRESA", "Telefono"), QString()) << "an empty field is not written";
    // The first log-in records today as the last backup, which is why no reminder comes.
    EXPECT_EQ(setting(*p, "GENERAL", "RespaldoFechaUltimo"), modPrincipal::textoFecha(p->state().today));
    EXPECT_EQ(p->state().company.Nombre, QStringLiteral("Taller Central"));
    EXPECT_EQ(p->mainWindow()->statusPanel(1)->text(), QStringLiteral("Taller Central"));
    // Panel 2 shows the data source of the session.
    EXPECT_EQ(p->mainWindow()->statusPanel(2)->text(), path);
    // The chooser remembers the file, never its password.
    ASSERT_EQ(KnownDatabases::read(p->settings()).size(), 1);
    EXPECT_EQ(KnownDatabases::read(p->settings()).first().dataSource, path);
    EXPECT_FALSE(TestFolders::readText(rig.folders.settingsFile()).contains(QStringLiteral("secreto")));
    // The image database was created beside the main file, and stays open for the screens.
    EXPECT_TRUE(QFileInfo::exists(clsSrvImagenes::RutaBaseImagenes(path)));
    ASSERT_NE(p->baseImagenes(), nullptr);
    EXPECT_TRUE(p->baseImagenes()->tableExists(QStringLiteral("CatImagenes")));
    // The instance holds its lock.
    QLockFile other(rig.options().lockPath);
    EXPECT_FALSE(other.tryLock(0));
}

// The company wizard cannot finish without the company's name, and the main window behind it takes no
// input until the session is ready.
TEST_F(StartupTest, TheWizardNeedsTheNameAndTheWindowWaitsForTheSession)
{
    // A command-line path that does not exist yet: start-up asks for a new password and then shows
    // the wizard.
    auto p = rig.make(rig.dbPath(QStringLiteral("nueva.db")));
    rig.ui.answerExecAs<frmClaveNueva>(newPassword(QStringLiteral("nueva-1234")))
        .answerExecAs<frmIniciaAplicacion>([&](frmIniciaAplicacion& w) {
            // Checked while the wizard is up: the main window stays disabled until the session is
            // ready.
            EXPECT_FALSE(p->mainWindow()->isEnabled()) << "the tool bar is dead during start-up";
            w.forward();
            // The finish button follows the name field, and finish() itself also refuses without a
            // name.
            EXPECT_FALSE(w.finishButton()->isEnabled());
            EXPECT_FALSE(w.finish()) << "nothing is saved without a name";
            // A name made only of spaces counts as empty.
            w.nameEdit()->setText(QStringLiteral("  "));
            EXPECT_FALSE(w.finishButton()->isEnabled());
            w.nameEdit()->setText(QStringLiteral("Taller Sur"));
            EXPECT_TRUE(w.finishButton()->isEnabled());
            w.finish();
            // With a name, finish() saves and the dialog ends accepted.
            return w.result();
        });
    ASSERT_EQ(p->Main(), modPrincipal::Resultado::Trabajando);
    EXPECT_TRUE(p->mainWindow()->isEnabled());
    EXPECT_EQ(setting(*p, "EMPRESA", "Nombre"), QStringLiteral("Taller Sur"));
}

TEST_F(StartupTest, ASecondOpeningChangesNothing)
{
    const QString path = rig.dbPath(QStringLiteral("taller.db"));
    {
        auto p = rig.make();
        rig.ui.answerExec(createFile(path)).answerExecAs<frmIniciaAplicacion>([](frmIniciaAplicacion& w) {
            w.forward();
            w.nameEdit()->setText(QStringLiteral("Taller"));
            w.finish();
            return int(QDialog::Accepted);
        });
        ASSERT_EQ(p->Main(), modPrincipal::Resultado::Trabajando);
        p->mainWindow()->close();
    }
    auto p = rig.make();
    // At the second start the chooser comes up already set to the remembered file, with an empty
    // password field.
    rig.ui.answerExecAs<clsSelectorConexion>([&](clsSelectorConexion& chooser) {
        // The known database is chosen already; only its password is asked.
        EXPECT_TRUE(chooser.openFileButton()->isChecked());
        EXPECT_EQ(chooser.pathEdit()->text(), path);
        EXPECT_TRUE(chooser.passwordEdit()->text().isEmpty());
        chooser.passwordEdit()->setText(QStringLiteral("secreto-1"));
        chooser.accept();
        return chooser.result();
    });
    ASSERT_EQ(p->Main(), modPrincipal::Resultado::Trabajando) << "no wizard: the company is known";
    // newKey was not called again: the link key stored at the first opening is kept.
    EXPECT_EQ(rig.keysMade, 1);
    EXPECT_EQ(p->state().linkKey, QStringLiteral("{CLAVE-1}"));
    EXPECT_EQ(setting(*p, "GENERAL", "CreaCampoAddCatHerr"), QStringLiteral("-1"));
}

TEST_F(StartupTest, ASecondInstanceShowsMessage501AndEnds)
{
    QDir().mkpath(rig.folders.path(QStringLiteral("run")));
    // Holding the lock before start-up makes the new process the second instance.
    QLockFile first(rig.options().lockPath);
    ASSERT_TRUE(first.tryLock(0));
    auto p = rig.make();
    rig.ui.answerMessage(MsgButton::Ok, QStringLiteral("ya se está ejecutando"));
    // The refused instance ends without ever building a main window.
    EXPECT_EQ(p->Main(), modPrincipal::Resultado::Terminado);
    EXPECT_EQ(p->mainWindow(), nullptr);
    // Only one message was shown.
    EXPECT_EQ(rig.ui.messageStyles(), QList<int>{64});
    // The refused instance leaves the first one's lock alone.
    EXPECT_TRUE(first.isLocked()) << "the first instance keeps its lock";
}

TEST_F(StartupTest, CancellingTheChooserEndsTheProcessAndReleasesTheLock)
{
    auto p = rig.make();
    // A generic answer rejects whatever dialog comes first, which here is the chooser.
    rig.ui.answerExec([](QDialog&) { return int(QDialog::Rejected); });
    EXPECT_EQ(p->Main(), modPrincipal::Resultado::Terminado);
    EXPECT_TRUE(p->terminado());
    QLockFile again(rig.options().lockPath);
    // The lock is free as soon as Main returns Terminado, while p still exists.
    EXPECT_TRUE(again.tryLock(0));
}

TEST_F(StartupTest, CancellingTheLogInEndsTheProcess)
{
    const QString path = rig.dbPath(QStringLiteral("con-usuarios.db"));
    // A database with a user, so start-up asks for a log-in.
    prepareDatabase(path, rig.clave, true);
    auto p = rig.make(path);
    rig.ui.answerExecAs<frmAccesoUsuario>([](frmAccesoUsuario& login) {
        EXPECT_EQ(login.windowTitle(), QStringLiteral("Entrada al sistema"));
        // Rejecting the log-in dialog is what ends the process.
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(p->Main(), modPrincipal::Resultado::Terminado);
}

TEST_F(StartupTest, LogInAsksAgainAfterAWrongPassword)
{
    const QString path = rig.dbPath(QStringLiteral("con-usuarios.db"));
    // The per-user log setting set to "-1" turns on a log for each user.
    prepareDatabase(path, rig.clave, true, {{"GuardaTransaccionPorUsuario", "-1"}});
    auto p = rig.make(path);
    rig.ui
        .answerExecAs<frmAccesoUsuario>([](frmAccesoUsuario& login) {
            EXPECT_EQ(login.userBox()->currentText(), QStringLiteral("Ana"));
            login.passwordEdit()->setText(QStringLiteral("equivocada"));
            // A wrong password leaves the same dialog open with no user chosen and the password
            // cleared; the refusal message scripted below is shown by this first accept.
            login.accept();
            EXPECT_FALSE(login.user().has_value());
            EXPECT_TRUE(login.passwordEdit()->text().isEmpty());
            login.passwordEdit()->setText(QStringLiteral("clave-ana"));
            login.accept();
            return login.result();
        })
        .answerMessage(MsgButton::Ok, QStringLiteral("no son correctos"));
    ASSERT_EQ(p->Main(), modPrincipal::Resultado::Trabajando);
    EXPECT_EQ(p->state().userName, QStringLiteral("Ana"));
    // The user added by prepareDatabase is an administrator, so the users command is shown.
    EXPECT_TRUE(p->state().isAdministrator);
    // The user panel shows the user's name after two leading spaces.
    EXPECT_EQ(p->mainWindow()->statusPanel(3)->text(), QStringLiteral("  Ana"));
    EXPECT_TRUE(p->mainWindow()->command(QStringLiteral("ID_MnuUsuariosInv"))->isVisible());
    // The per-user log is on, in a file of the user's own.
    EXPECT_TRUE(p->conexion().bitacoraActiva());
    // The log file is named after the user, with a .log suffix, and holds the user's name.
    EXPECT_EQ(QFileInfo(p->conexion().bitacora()).fileName(), QStringLiteral("Ana.log"));
    EXPECT_TRUE(TestFolders::readText(p->conexion().bitacora()).contains(QStringLiteral("Ana")));
}

TEST_F(StartupTest, ADatabaseOnTheCommandLineIsCreatedWhenMissing)
{
    // Nested folders that do not exist yet must be made along with the file.
    const QString path = rig.folders.path(QStringLiteral("otra/carpeta/nueva.db"));
    auto p = rig.make(path);
    // A missing path asks for a new password; the wizard is then rejected.
    rig.ui.answerExecAs<frmClaveNueva>(newPassword(QStringLiteral("nueva-1234")))
        .answerExecAs<frmIniciaAplicacion>([](frmIniciaAplicacion&) { return int(QDialog::Rejected); });
    ASSERT_EQ(p->Main(), modPrincipal::Resultado::Trabajando);
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(setting(*p, "EMPRESA", "Nombre"), QString()) << "a cancelled wizard saves nothing";
    p->mainWindow()->close();
    // Closing and destroying the first session frees the lock before the second start.
    p.reset();

    // The file now exists and is encrypted, so this start asks for its password with
    // frmClaveArchivo instead of a new one; the company is still unnamed, so the wizard comes
    // again.
    auto again = rig.make(path);
    rig.ui
        .answerExecAs<frmClaveArchivo>([](frmClaveArchivo& ask) {
            ask.passwordEdit()->setText(QStringLiteral("nueva-1234"));
            return int(QDialog::Accepted);
        })
        .answerExecAs<frmIniciaAplicacion>([](frmIniciaAplicacion&) { return int(QDialog::Rejected); });
    EXPECT_EQ(again->Main(), modPrincipal::Resultado::Trabajando)
        << "the wizard shows again at the next connect";
}

TEST_F(StartupTest, AFileWithAPasswordAsksForItUntilItOpens)
{
    const QString path = rig.dbPath(QStringLiteral("cerrada.db"));
    // A file with a password and no users, so no log-in follows the password.
    prepareDatabase(path, rig.clave, false, {}, QStringLiteral("llave"));
    auto p = rig.make(path);
    // Makes an answer that types the given password; frmClaveArchivo is taken as accepted without
    // calling accept().
    auto answer = [](const char* password) {
        return [password](frmClaveArchivo& ask) {
            ask.passwordEdit()->setText(QString::fromLatin1(password));
            return int(QDialog::Accepted);
        };
    };
    // Wrong password, its message, then the right one: start-up keeps asking until the file opens.
    rig.ui.answerExecAs<frmClaveArchivo>(answer("otra"))
        .answerMessage(MsgButton::Ok, QStringLiteral("contraseña es incorrecta"))
        .answerExecAs<frmClaveArchivo>(answer("llave"));
    ASSERT_EQ(p->Main(), modPrincipal::Resultado::Trabajando);
    // The session keeps the password it opened with in its connection record.
    EXPECT_EQ(p->state().connection.connection.password, QStringLiteral("llave"));

    // The connection information (another button on panel 2) shows the file, never the password.
    rig.ui.answerMessage(MsgButton::Ok, path);
    p->mainWindow()->clickStatusPanel(2, Qt::RightButton);
    EXPECT_FALSE(rig.ui.messageTexts().last().contains(QStringLiteral("llave")));
}

// Whether the bytes of a file show `mark` in clear.
bool readableInClear(const QString& path, const QByteArray& mark)
{
    // Reads the raw bytes; a file that cannot be opened also counts as not readable in clear.
    QFile raw(path);
    return raw.open(QIODevice::ReadOnly) && raw.readAll().contains(mark);
}

TEST_F(StartupTest, ANewFileFromTheCommandLineIsEncryptedWithAPasswordAskedTwice)
{
    const QString path = rig.dbPath(QStringLiteral("nueva.tcdb"));
    auto p = rig.make(path);
    rig.ui
        .answerExecAs<frmClaveNueva>([](frmClaveNueva& ask) {
            ask.passwordEdit()->setText(QStringLiteral("corta"));
            ask.confirmEdit()->setText(QStringLiteral("corta"));
            ask.accept(); // refused: shorter than the stated minimum
            ask.passwordEdit()->setText(QStringLiteral("larga-1234"));
            ask.confirmEdit()->setText(QStringLiteral("larga-9999"));
            ask.accept(); // refused: the two differ
            ask.confirmEdit()->setText(QStringLiteral("larga-1234"));
            ask.accept();
            return ask.result();
        })
        .answerMessage(MsgButton::Ok, QStringLiteral("al menos 8 caracteres"))
        .answerMessage(MsgButton::Ok, QStringLiteral("no coinciden"))
        .answerExecAs<frmIniciaAplicacion>([](frmIniciaAplicacion&) { return int(QDialog::Rejected); });
    ASSERT_EQ(p->Main(), modPrincipal::Resultado::Trabajando);
    EXPECT_EQ(p->state().connection.connection.password, QStringLiteral("larga-1234"));
    // Destroying the session closes the files before they are read raw.
    p.reset();
    ConnectionInfo plain;
    plain.dataSource = path;
    // mustExist keeps the open from creating anything; without the password, opening the existing
    // file throws.
    plain.mustExist = true;
    EXPECT_THROW(Database::open(plain), ServiceError);
    // A table name the schema creates does not appear in the bytes, so the content is encrypted.
    EXPECT_FALSE(readableInClear(path, "CatHerramientas"));
}

TEST_F(StartupTest, APlainFileOpensWithAnOfferToEncryptIt)
{
    const QString path = rig.dbPath(QStringLiteral("vieja.db"));
    prepareDatabase(path, rig.clave, false);
    {
        // prepareDatabase marked this plain file as the demonstration crib; writing an empty value
        // removes that mark, so start-up makes its offer to encrypt.
        ConnectionInfo info;
        info.dataSource = path;
        // Not the demonstration crib: an older file made without a password.
        clsSrvConfiguracion(*Database::open(info))
            .Escribe(QStringLiteral("GENERAL"), QStringLiteral("CribDemostracion"), QString());
    }
    // Before start-up, the company name can still be read in the raw bytes.
    ASSERT_TRUE(readableInClear(path, "Taller Central"));
    auto p = rig.make(path);
    // Yes to the offer, a new password, then the message that the file is now encrypted.
    rig.ui.answerMessage(MsgButton::Yes, QStringLiteral("no está cifrado"))
        .answerExecAs<frmClaveNueva>([](frmClaveNueva& ask) {
            ask.passwordEdit()->setText(QStringLiteral("nueva-clave"));
            ask.confirmEdit()->setText(QStringLiteral("nueva-clave"));
            ask.accept();
            return ask.result();
        })
        .answerMessage(MsgButton::Ok, QStringLiteral("quedó cifrado"));
    ASSERT_EQ(p->Main(), modPrincipal::Resultado::Trabajando);
    EXPECT_EQ(p->state().connection.connection.password, QStringLiteral("nueva-clave"));
    EXPECT_EQ(p->state().company.Nombre, QStringLiteral("Taller Central"));
    p.reset();
    // After the session is closed the company name no longer shows in the bytes.
    EXPECT_FALSE(readableInClear(path, "Taller Central"));
}

TEST_F(StartupTest, TheDatabasePasswordIsChangedForTheCribAndItsPictures)
{
    const QString path = rig.dbPath(QStringLiteral("cerrada.tcdb"));
    prepareDatabase(path, rig.clave, false, {}, QStringLiteral("llave-vieja"));
    auto p = rig.make(path);
    rig.ui.answerExecAs<frmClaveArchivo>([](frmClaveArchivo& ask) {
        ask.passwordEdit()->setText(QStringLiteral("llave-vieja"));
        return int(QDialog::Accepted);
    });
    ASSERT_EQ(p->Main(), modPrincipal::Resultado::Trabajando);
    // The image database is open before the password changes.
    ASSERT_NE(p->baseImagenes(), nullptr);
    const QString pictures = clsSrvImagenes::RutaBaseImagenes(path);

    // The change is driven through the menu command: a new password, then the success message.
    rig.ui
        .answerExecAs<frmClaveNueva>([](frmClaveNueva& ask) {
            ask.passwordEdit()->setText(QStringLiteral("llave-nueva"));
            ask.confirmEdit()->setText(QStringLiteral("llave-nueva"));
            ask.accept();
            return ask.result();
        })
        .answerMessage(MsgButton::Ok, QStringLiteral("quedó cambiada"));
    p->mainWindow()->command(QStringLiteral("ID_MnuCambiaClaveBD"))->trigger();
    EXPECT_EQ(p->state().connection.connection.password, QStringLiteral("llave-nueva"));
    // The session goes on, on the re-keyed files.
    EXPECT_EQ(p->conexion().Conexion().scalar(QStringLiteral("SELECT count(*) FROM CatHerramientas"), {},
                                              ColumnType::Integer),
              Value(qint64(0)));
    ASSERT_NE(p->baseImagenes(), nullptr);
    p.reset();
    // The pictures have a key of their own derived from the crib's: they open through the crib's password.
    for (const bool throughCrib : {false, true}) {
        SCOPED_TRACE(throughCrib ? "pictures" : "crib");
        ConnectionInfo info;
        info.dataSource = path;
        info.mustExist = true;
        const auto open = [&] {
            return throughCrib ? clsSrvImagenes::AbreBaseImagenes(info) : Database::open(info);
        };
        info.password = QStringLiteral("llave-vieja");
        EXPECT_THROW(open(), ServiceError);
        info.password = QStringLiteral("llave-nueva");
        EXPECT_NO_THROW(open());
    }
    EXPECT_TRUE(QFileInfo::exists(pictures));
    // After the change the backups folder under the data folder holds two files.
    EXPECT_EQ(QDir(QDir(rig.folders.folders().data).filePath(QStringLiteral("respaldos")))
                  .entryList(QDir::Files)
                  .size(),
              2);
}

TEST_F(StartupTest, AnImageDatabaseThatDoesNotOpenIsReportedAndLeftAlone)
{
    const QString path = rig.dbPath(QStringLiteral("taller.db"));
    prepareDatabase(path, rig.clave, false);
    // Text written at the image database's path: the file exists but is not a database.
    QFile images(clsSrvImagenes::RutaBaseImagenes(path));
    ASSERT_TRUE(images.open(QIODevice::WriteOnly));
    images.write("no es una base de datos");
    images.close();
    auto p = rig.make(path);
    // One message, whatever its text.
    rig.ui.answerMessage(MsgButton::Ok);
    ASSERT_EQ(p->Main(), modPrincipal::Resultado::Trabajando) << "start-up goes on";
    // Start-up leaves the bad file's content as it was.
    EXPECT_EQ(TestFolders::readText(images.fileName()), QStringLiteral("no es una base de datos"));
    EXPECT_EQ(p->baseImagenes(), nullptr) << "the screens show no pictures";
}

TEST_F(StartupTest, TheBackupReminderComesWhenThePeriodIsOver)
{
    struct Case
    {
        int daysAgo;
        bool reminded;
    };
    // With a period of 30 days, the reminder comes at 30 and 45 days but not at 29.
    for (const Case c : {Case{29, false}, Case{30, true}, Case{45, true}}) {
        // Each case uses a rig of its own, so folders, lock and scripted answers do not carry
        // over.
        StartupRig local;
        const QString path = local.dbPath(QStringLiteral("respaldo.db"));
        prepareDatabase(
            path, local.clave, false,
            {{"RespaldoFechaUltimo", modPrincipal::textoFecha(QDate::currentDate().addDays(-c.daysAgo))},
             {"RespaldoFrecuenciaDias", "30"}});
        auto p = local.make(path);
        // Only the cases that expect the reminder script it, and they answer No.
        if (c.reminded) local.ui.answerMessage(MsgButton::No, QStringLiteral("respaldo"));
        ASSERT_EQ(p->Main(), modPrincipal::Resultado::Trabajando);
        EXPECT_EQ(setting(*p, "GENERAL", "RespaldoFechaUltimo"),
                  modPrincipal::textoFecha(QDate::currentDate().addDays(-c.daysAgo)))
            << "answering No writes nothing";
    }
}

TEST_F(StartupTest, AnsweringYesMakesTheBackupAndRecordsTheDate)
{
    const QString path = rig.dbPath(QStringLiteral("respaldo.db"));
    // No frequency is written here, yet 40 days since the last backup brings the reminder.
    prepareDatabase(path, rig.clave, false,
                    {{"RespaldoFechaUltimo", modPrincipal::textoFecha(QDate::currentDate().addDays(-40))}});
    auto p = rig.make(path);
    // Yes makes the backup, followed by a message saying where it was saved.
    rig.ui.answerMessage(MsgButton::Yes, QStringLiteral("respaldo"))
        .answerMessage(MsgButton::Ok, QStringLiteral("se guardó en"));
    ASSERT_EQ(p->Main(), modPrincipal::Resultado::Trabajando);
    EXPECT_EQ(setting(*p, "GENERAL", "RespaldoFechaUltimo"), modPrincipal::textoFecha(QDate::currentDate()));
    // Exactly one backup file is made.
    EXPECT_EQ(QDir(rig.folders.path(QStringLiteral("data/respaldos"))).entryList(QDir::Files).size(), 1);
}

// The connection chooser's answer that opens the file crib at `path`.
auto eligeArchivo(const QString& path)
{
    // No password is typed: the cribs opened this way are plain files.
    return [path](clsSelectorConexion& chooser) {
        chooser.openFileButton()->setChecked(true);
        chooser.pathEdit()->setText(path);
        chooser.accept();
        return chooser.result();
    };
}

// Fills the crib at `path` and overwrites a page near its end: the damage a quick check finds further in
// than the first page.
void danaCerca(const QString& path)
{
    qint64 pageSize = 0;
    {
        ConnectionInfo info;
        info.dataSource = path;
        auto db = Database::open(info);
        // A thousand rows of 300 characters give the file enough pages that the damage lies well
        // past the first one.
        db->executeRaw(QStringLiteral("CREATE TABLE Relleno (TEXTO TEXT)"));
        Transaction tx(*db);
        for (int i = 0; i < 1000; ++i)
            db->execute(QStringLiteral("INSERT INTO Relleno VALUES (?)"), {QString(300, u'r')});
        tx.commit();
        // The page size is read from the database to size the overwrite.
        pageSize = db->scalar(QStringLiteral("PRAGMA page_size"), {}, ColumnType::Integer).toInt64();
        // A TRUNCATE checkpoint copies the write-ahead log into the main file and empties it, so
        // the bytes overwritten below are the real pages.
        db->executeRaw(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Overwrites the third page from the end with one repeated byte; the file is closed when it
    // goes out of scope.
    ASSERT_TRUE(file.seek(file.size() - 3 * pageSize));
    file.write(QByteArray(int(pageSize), '\x55'));
}

TEST_F(StartupTest, ADamagedCribOpensForReadingAndNamesItsLastBackup)
{
    const QString path = rig.dbPath(QStringLiteral("taller.db"));
    prepareDatabase(path, rig.clave, false);
    danaCerca(path);
    const QString backups = rig.folders.path(QStringLiteral("data/respaldos"));
    QDir().mkpath(backups);
    // Three empty backups: two share the crib's base name and one belongs to another crib. The
    // expected message names the crib's own backup whose name sorts later, not the other crib's.
    for (const char* name :
         {"taller_20250101_120000.db", "taller_20250301_090000.db", "otra_20251201_090000.db"}) {
        QFile backup(QDir(backups).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(backup.open(QIODevice::WriteOnly));
    }
    auto p = rig.make(path);
    rig.ui.answerMessage(MsgButton::Ok, QStringLiteral("taller_20250301_090000.db"));
    ASSERT_EQ(p->Main(), modPrincipal::Resultado::Trabajando);
    EXPECT_EQ(p->conexion().Conexion().writesRefused(), 2978) << "no save goes into a damaged crib";
}

// A crib chosen from the menu gets the checks start-up makes: a damaged one is said so and takes no saves.
TEST_F(StartupTest, AReconnectChecksTheCribItOpens)
{
    const QString sound = rig.dbPath(QStringLiteral("uno.db"));
    const QString damaged = rig.dbPath(QStringLiteral("taller.db"));
    prepareDatabase(sound, rig.clave, false);
    prepareDatabase(damaged, rig.clave, false);
    danaCerca(damaged);
    auto p = rig.make(sound);
    // The sound crib refuses no writes.
    ASSERT_EQ(p->Main(), modPrincipal::Resultado::Trabajando);
    ASSERT_EQ(p->conexion().Conexion().writesRefused(), 0);

    // The reconnect picks the damaged file and must show a message naming it.
    rig.ui.answerExecAs<clsSelectorConexion>(eligeArchivo(damaged))
        .answerMessage(MsgButton::Ok, QStringLiteral("taller.db"));
    p->Reconecta();
    rig.ui.verify();
    // The session moved to the damaged file and refuses writes there, just as at start-up.
    EXPECT_EQ(p->conexion().Conexion().description(), damaged);
    EXPECT_EQ(p->conexion().Conexion().writesRefused(), 2978);
}

TEST(BackupReminder, DueOnOrAfterTheLastBackupPlusThePeriod)
{
    // The reminder is due once today reaches last + days. Thirty days after the last backup,
    // counting the leap day, is due, and one day short is not. A day later is due, a period of 0
    // is due on the same day, and a today before the last backup is not.
    const QDate last(2024, 1, 31);
    struct Case
    {
        QDate today;
        int days;
        bool due;
    };
    for (const Case& c : {Case{QDate(2024, 3, 1), 30, true}, Case{QDate(2024, 2, 29), 30, false},
                          Case{QDate(2024, 3, 2), 30, true}, Case{QDate(2024, 1, 31), 0, true},
                          Case{QDate(2023, 12, 1), 30, false}})
        EXPECT_EQ(modPrincipal::respaldoVencido(c.today, last, c.days), c.due)
            << c.today.toString().toStdString();
    // Both the ISO form and the day/month/year form are read; other text gives an invalid date.
    EXPECT_EQ(modPrincipal::fechaDeTexto(QStringLiteral("2024-01-31")), last);
    EXPECT_EQ(modPrincipal::fechaDeTexto(QStringLiteral("31/01/2024")), last);
    EXPECT_FALSE(modPrincipal::fechaDeTexto(QStringLiteral("ayer")).isValid());
}

TEST_F(StartupTest, ReconnectKeepsEachDatabasesScreenSettingsApart)
{
    const QString first = rig.dbPath(QStringLiteral("uno.db"));
    const QString second = rig.dbPath(QStringLiteral("dos.db"));
    prepareDatabase(first, rig.clave, false);
    prepareDatabase(second, rig.clave, false);
    auto p = rig.make(first);
    ASSERT_EQ(p->Main(), modPrincipal::Resultado::Trabajando);
    // A screen-form setting stored for module 1 while the first database is open.
    p->settings().write(1, QStringLiteral("FiltroActivoSql"), QStringLiteral("UNIDAD = 'PZA'"),
                        modCfgAplicacion::ScreenForm);

    // A cancelled chooser changes nothing.
    rig.ui.answerExec([](QDialog&) { return int(QDialog::Rejected); });
    p->Reconecta();
    EXPECT_FALSE(p->terminado());
    EXPECT_EQ(p->state().connection.description, first);

    rig.ui.answerExecAs<clsSelectorConexion>(eligeArchivo(second));
    p->Reconecta();
    EXPECT_EQ(p->state().connection.description, second);
    EXPECT_EQ(p->mainWindow()->statusPanel(2)->text(), second);
    // The second database draws a key of its own, the second from the counter.
    EXPECT_EQ(p->state().linkKey, QStringLiteral("{CLAVE-2}"));
    // The setting written on the first database is not seen on the second: screen settings are
    // kept apart for each database.
    EXPECT_EQ(
        p->settings().read(1, QStringLiteral("FiltroActivoSql"), QString(), modCfgAplicacion::ScreenForm),
        QString());
    EXPECT_EQ(setting(*p, "GENERAL", "CreaCampoAddCatHerr"), QStringLiteral("-1"))
        << "upkeep runs on reconnect";
}

// A reconnect to a database that cannot be adopted (made by a newer program) leaves the whole session on
// the database it had: the connection record, the open database, and the image database that a later
// change of user prepares.
TEST_F(StartupTest, AFailedReconnectKeepsTheSessionOnOneDatabase)
{
    const QString first = rig.dbPath(QStringLiteral("uno.db"));
    const QString newer = rig.dbPath(QStringLiteral("nueva.db"));
    prepareDatabase(first, rig.clave, false);
    prepareDatabase(newer, rig.clave, false);
    {
        ConnectionInfo info;
        info.dataSource = newer;
        // Marks the second database with schema version 999 for the "main" set, beyond what this
        // program knows.
        Database::open(info)->execute(
            QStringLiteral("INSERT INTO VersionEsquema (CONJUNTO, VERSION, FECHA) VALUES ('main', 999, 'x')"),
            {});
    }
    auto p = rig.make(first);
    ASSERT_EQ(p->Main(), modPrincipal::Resultado::Trabajando);
    const QDate today = p->state().today;

    // The reconnect chooses that database and is refused with the newer-version message.
    rig.ui.answerExecAs<clsSelectorConexion>(eligeArchivo(newer))
        .answerMessage(MsgButton::Ok, QStringLiteral("versión más reciente"));
    p->Reconecta();
    rig.ui.verify();
    EXPECT_FALSE(p->terminado());
    // The connection record, the open database and the session's today all stay as they were.
    EXPECT_EQ(p->state().connection.connection.dataSource, first);
    EXPECT_EQ(p->state().connection.description, first);
    EXPECT_EQ(p->conexion().Conexion().description(), first);
    EXPECT_EQ(p->state().today, today);

    // A change of user afterwards prepares the image database beside the first database only.
    p->CambiaUsuario();
    EXPECT_TRUE(QFileInfo::exists(clsSrvImagenes::RutaBaseImagenes(first)));
    EXPECT_FALSE(QFileInfo::exists(clsSrvImagenes::RutaBaseImagenes(newer)))
        << "no image database beside a database the session never adopted";
}

// A log-in that fails (here the users cannot be read) ends the start-up with the error: nobody is
// logged in with every right.
TEST_F(StartupTest, ALogInThatFailsEndsTheStartUpAndGrantsNothing)
{
    const QString path = rig.dbPath(QStringLiteral("sin-usuarios.db"));
    prepareDatabase(path, rig.clave, true);
    {
        ConnectionInfo info;
        info.dataSource = path;
        // Dropping the users table after a user was added makes reading the users fail at log-in.
        Database::open(info)->executeRaw(QStringLiteral("DROP TABLE Usuarios"));
    }
    auto p = rig.make(path);
    // The error message, whatever its text.
    rig.ui.answerMessage(MsgButton::Ok);
    EXPECT_EQ(p->Main(), modPrincipal::Resultado::Terminado);
    rig.ui.verify();
    // After the failure no user is set, no administrator rights are given and no screen is open.
    EXPECT_EQ(p->state().userId, -1);
    EXPECT_FALSE(p->state().isAdministrator);
    EXPECT_EQ(p->mainWindow()->activeScreen(), nullptr);
}

// A log-in from the status bar keeps the open screen; its commands follow the rights of the user who
// logged in, at once.
TEST_F(StartupTest, ALogInFromTheStatusBarAppliesTheNewUsersRightsToTheOpenScreen)
{
    const QString path = rig.dbPath(QStringLiteral("derechos.db"));
    prepareDatabase(path, rig.clave, true);
    {
        ConnectionInfo info;
        info.dataSource = path;
        auto db = Database::open(info);
        clsSrvUsuarios users(*db, rig.clave);
        // A second user without administrator rights, given a single rights row for module 1.
        const qint64 beto = users.AgregaUsuario(QStringLiteral("Beto"), QStringLiteral("clave-beto"), false);
        users.GuardaPermisos(clsSrvUsuarios::PorUsuario, beto,
                             rightsOf({{1, 1, true, false, false, false, true}}));
    }
    // Module 1 gets a list screen with one tool row.
    rig.screens.addListScreen(1, [](const ScreenContext& c) {
        return new TestListScreen(c, TestListScreen::toolSpec(), [](const QString&) {
            return TestListScreen::tools({{1, "T-1", "Martillo", "PZA"}});
        });
    });
    // Makes an answer that picks the user by the combo text, types the password and accepts.
    auto logIn = [](const char* name, const char* password) {
        return [name, password](frmAccesoUsuario& login) {
            login.userBox()->setCurrentText(QString::fromUtf8(name));
            login.passwordEdit()->setText(QString::fromUtf8(password));
            login.accept();
            return login.result();
        };
    };
    auto p = rig.make(path);
    rig.ui.answerExecAs<frmAccesoUsuario>(logIn("Ana", "clave-ana"));
    ASSERT_EQ(p->Main(), modPrincipal::Resultado::Trabajando);
    // The module is opened as the administrator user.
    ASSERT_TRUE(p->mainWindow()->openModule(1));
    ListScreen* screen = p->mainWindow()->activeScreen();
    EXPECT_TRUE(screen->button(0)->isEnabled()) << "the administrator may add";

    rig.ui.answerExecAs<frmAccesoUsuario>(logIn("Beto", "clave-beto"));
    // A left click on the user panel starts a new log-in.
    p->mainWindow()->clickStatusPanel(3, Qt::LeftButton);
    rig.ui.verify();
    // The same screen object stays open, and only its buttons follow the new user's rights.
    ASSERT_EQ(p->mainWindow()->activeScreen(), screen);
    EXPECT_EQ(p->state().userName, QStringLiteral("Beto"));
    EXPECT_FALSE(screen->button(0)->isEnabled()) << "Beto may not add tools";
    EXPECT_FALSE(screen->button(1)->isEnabled()) << "nor change them";
}

// What a session writes — settings, the image database, the user's log, the working folders — is the
// user's alone.
TEST_F(StartupTest, TheSessionsFilesAreTheUsersAlone)
{
    const QString path = rig.dbPath(QStringLiteral("privada.db"));
    prepareDatabase(path, rig.clave, true, {{"GuardaTransaccionPorUsuario", "-1"}});
    auto p = rig.make(path);
    rig.ui.answerExecAs<frmAccesoUsuario>([](frmAccesoUsuario& login) {
        login.passwordEdit()->setText(QStringLiteral("clave-ana"));
        login.accept();
        return login.result();
    });
    ASSERT_EQ(p->Main(), modPrincipal::Resultado::Trabajando);
    // A setting is written so that the settings file exists.
    p->settings().write(0, QStringLiteral("Prueba"), QStringLiteral("1"));
    // Every permission bit for group and others.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteGroup | QFileDevice::WriteOther |
                                            QFileDevice::ExeGroup | QFileDevice::ExeOther;
    const AppFolders& folders = p->state().folders;
    QStringList paths = {folders.settingsFilePath(), clsSrvImagenes::RutaBaseImagenes(path),
                         p->conexion().bitacora(), QFileInfo(p->conexion().bitacora()).absolutePath()};
    // Every working folder except the temporary one is checked as well.
    for (const QString& folder : folders.all())
        if (folder != folders.temp) paths << folder;
    for (const QString& file : paths) {
        ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();
        // Each path must exist and carry none of those bits.
        EXPECT_EQ(QFileInfo(file).permissions() & others, 0) << file.toStdString();
    }
}

TEST_F(StartupTest, ClosingTheMainWindowDeletesTheRightsCacheAndReleasesTheLock)
{
    const QString path = rig.dbPath(QStringLiteral("cierre.db"));
    prepareDatabase(path, rig.clave, false);
    auto p = rig.make(path);
    ASSERT_EQ(p->Main(), modPrincipal::Resultado::Trabajando);
    // An empty file at the rights cache path is recorded in the state, so closing has something to
    // delete.
    QFile cache(p->state().folders.rightsCachePath());
    ASSERT_TRUE(cache.open(QIODevice::WriteOnly));
    cache.close();
    p->state().rightsCachePath = cache.fileName();
    // Closing the main window deletes the cache file and frees the lock.
    p->mainWindow()->close();
    EXPECT_FALSE(QFileInfo::exists(cache.fileName()));
    QLockFile again(rig.options().lockPath);
    EXPECT_TRUE(again.tryLock(0));
}

} // namespace
