// The connection chooser: known databases without passwords, the checks before opening, a database
// that does not open keeps the dialog up.
#include "ShellTestSupport.h"

#include "Database.h"
#include "KnownDatabases.h"
#include "MessageCatalog.h"
#include "clsSelectorConexion.h"
#include "modCfgAplicacion.h"
#include "modErrYMsg.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

// Fixture for the chooser tests: each dialog gets the scripted Ui, the built-in catalog and a
// settings file inside throw-away folders, and every open it attempts is recorded in `opened`.
class SelectorTest : public ::testing::Test
{
protected:
    // Members are built in declaration order, so folders and ui already exist when catalog,
    // messages and settings are built from them.
    SelectorTest()
        : catalog(MessageCatalog::builtIn()), messages(catalog, ui, folders.errorLog()),
          settings(folders.settingsFile())
    {
        guiTestApp();
    }
    // Each call builds a fresh chooser whose open callback records the ConnectionInfo before
    // calling Database::open, so the record is kept even when the open then fails. Tests use it to
    // tell whether the checks stopped the dialog before any open, and which fields the chooser
    // assembled.
    std::unique_ptr<clsSelectorConexion> chooser()
    {
        return std::make_unique<clsSelectorConexion>(messages, ui, settings, folders.folders(),
                                                     [this](const ConnectionInfo& info) {
                                                         opened << info;
                                                         return Database::open(info);
                                                     });
    }
    // Only builds a path under the data subfolder; tests that need the folder on disk create it
    // themselves, as the next test does.
    QString path(const QString& name) { return folders.path(QStringLiteral("data/") + name); }

    TestFolders folders;
    ScriptedUi ui;
    MessageCatalog catalog;
    modErrYMsg messages;
    modCfgAplicacion settings;
    // Every ConnectionInfo handed to the open callback, in call order.
    QList<ConnectionInfo> opened;
};

TEST_F(SelectorTest, KnownDatabasesAreKeptMostRecentFirstWithoutPasswords)
{
    // Remembers MaxEntries + 2 files, base0 up to base(MaxEntries+1), each newer than the one
    // before, so the oldest ones must be dropped to stay within the cap.
    for (int i = 0; i < KnownDatabases::MaxEntries + 2; ++i)
        KnownDatabases::remember(settings, {3, QStringLiteral("/datos/base%1.db").arg(i), {}, {}});
    // A server entry of kind 1 becomes the newest and pushes one more file entry out.
    KnownDatabases::remember(
        settings, {1, QStringLiteral("servidor:5433"), QStringLiteral("taller"), QStringLiteral("ana")});
    // base5 was already dropped by the cap, so remembering it again has to put it back at the
    // front.
    KnownDatabases::remember(settings,
                             {3, QStringLiteral("/datos/base5.db"), {}, {}}); // again: moves to the front
    const QList<KnownDatabase> known = KnownDatabases::read(settings);
    // Even after MaxEntries + 4 calls, one of them a repeat, the list holds exactly the cap.
    ASSERT_EQ(known.size(), KnownDatabases::MaxEntries);
    EXPECT_EQ(known[0].dataSource, QStringLiteral("/datos/base5.db"));
    // A server entry reads as user@host:port/catalog; the remembered tuple has no password field
    // at all.
    EXPECT_EQ(known[1].description(), QStringLiteral("ana@servidor:5433/taller"));
    // base11 is the last loop entry only when MaxEntries + 1 is 11; it stands third, behind the
    // repeated file and the server.
    EXPECT_EQ(known[2].dataSource, QStringLiteral("/datos/base11.db"));
    // Counts the base5 entries to show the repeat moved the entry instead of adding a second copy.
    int copies = 0;
    for (const KnownDatabase& k : known)
        copies += k.dataSource == QLatin1String("/datos/base5.db");
    EXPECT_EQ(copies, 1);

    // Forgetting takes the given entry out and leaves the other entries.
    KnownDatabases::forget(settings, known[1]);
    EXPECT_EQ(KnownDatabases::read(settings).size(), KnownDatabases::MaxEntries - 1);
}

TEST_F(SelectorTest, ChecksTheFieldsBeforeOpening)
{
    // Creates an empty file for the case that creates over an existing file; its folder is made
    // first.
    QFile existing(path(QStringLiteral("existe.db")));
    QDir().mkpath(QFileInfo(existing).absolutePath());
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();

    // Each case fills the dialog one way and gives a fragment of the refusal message it expects.
    struct Case
    {
        const char* name;
        std::function<void(clsSelectorConexion&)> fill;
        const char* message;
    };
    // Each case gets its own dialog, so a case never inherits fields from the case before it.
    const Case cases[] = {
        {"open without a path",
         [](clsSelectorConexion& c) {
             c.openFileButton()->setChecked(true);
             c.pathEdit()->clear();
         },
         "Escriba la ruta"},
        {"open a missing file",
         [&](clsSelectorConexion& c) {
             c.openFileButton()->setChecked(true);
             c.pathEdit()->setText(path("no.db"));
         },
         "no existe"},
        {"create over an existing file",
         [&](clsSelectorConexion& c) {
             c.newFileButton()->setChecked(true);
             c.pathEdit()->setText(existing.fileName());
         },
         "Ya existe"},
        {"passwords that differ",
         [&](clsSelectorConexion& c) {
             c.newFileButton()->setChecked(true);
             c.pathEdit()->setText(path("nueva.db"));
             c.passwordEdit()->setText(QStringLiteral("clave-uno"));
             c.confirmEdit()->setText(QStringLiteral("clave-dos"));
         },
         "no coinciden"},
        {"a new file without a password",
         [&](clsSelectorConexion& c) {
             // No password at all draws the same minimum-length message as a short one: an empty
             // password counts as too short.
             c.newFileButton()->setChecked(true);
             c.pathEdit()->setText(path("nueva.db"));
         },
         "al menos 8 caracteres"},
        {"a new file with a password under the minimum",
         [&](clsSelectorConexion& c) {
             c.newFileButton()->setChecked(true);
             c.pathEdit()->setText(path("nueva.db"));
             // Seven characters, one below the minimum named in the message.
             c.passwordEdit()->setText(QStringLiteral("1234567"));
             c.confirmEdit()->setText(QStringLiteral("1234567"));
         },
         "al menos 8 caracteres"},
        {"server without a database",
         [](clsSelectorConexion& c) {
             // Host and user are given but the catalog is not, which must be refused before any
             // connection attempt.
             c.serverButton()->setChecked(true);
             c.hostEdit()->setText("srv");
             c.userEdit()->setText("ana");
         },
         "Escriba el servidor"},
    };
    for (const Case& c : cases) {
        auto dialog = chooser();
        c.fill(*dialog);
        // The refusal is scripted before accept(), which shows it while it runs; the text only has
        // to contain the fragment.
        ui.answerMessage(MsgButton::Ok, QString::fromUtf8(c.message));
        dialog->accept();
        // A refused accept leaves the dialog unaccepted and with no database to hand over.
        EXPECT_NE(dialog->result(), QDialog::Accepted) << c.name;
        EXPECT_EQ(dialog->takeDatabase(), nullptr) << c.name;
    }
    // No case reached the open callback, so every refusal came from the field checks.
    EXPECT_TRUE(opened.isEmpty()) << "nothing is opened before the fields are right";
    // Neither new-file case left a file behind: the checks run before anything is written.
    EXPECT_FALSE(QFileInfo::exists(path("nueva.db")));
}

TEST_F(SelectorTest, AWrongPasswordKeepsTheDialogUpAndTheRightOneOpens)
{
    const QString file = path(QStringLiteral("cerrada.db"));
    QDir().mkpath(QFileInfo(file).absolutePath());
    {
        // Makes an encrypted file holding one table; the Database is released at the end of the
        // block, so the chooser opens the file afresh.
        ConnectionInfo info;
        info.dataSource = file;
        info.password = QStringLiteral("llave");
        Database::open(info)->executeRaw(QStringLiteral("CREATE TABLE t (x INTEGER)"));
    }
    auto dialog = chooser();
    dialog->openFileButton()->setChecked(true);
    dialog->pathEdit()->setText(file);
    dialog->passwordEdit()->setText(QStringLiteral("otra"));
    // The failed open shows a message containing the wrong-password fragment.
    ui.answerMessage(MsgButton::Ok, QStringLiteral("contraseña es incorrecta"));
    dialog->accept();
    // The dialog stays up for another try, and the failed open did not remove the file.
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(QFileInfo::exists(file)) << "an existing file is never removed";

    // Second accept on the same dialog, now with the right password.
    dialog->passwordEdit()->setText(QStringLiteral("llave"));
    dialog->accept();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    auto db = dialog->takeDatabase();
    ASSERT_NE(db, nullptr);
    // The table made above proves that the database handed over is that same file.
    EXPECT_TRUE(db->tableExists(QStringLiteral("t")));
    // The settings written after the open, including the known-database entry, hold no trace of
    // the password.
    EXPECT_FALSE(TestFolders::readText(settings.filePath()).contains(QStringLiteral("llave")));
}

TEST_F(SelectorTest, ServerFieldsMakeTheDataSourceAndAKnownServerFillsThemBack)
{
    auto dialog = chooser();
    dialog->serverButton()->setChecked(true);
    dialog->hostEdit()->setText(QStringLiteral("127.0.0.1"));
    dialog->portBox()->setValue(1); // nothing listens there: the open fails, which is what we check
    dialog->catalogEdit()->setText(QStringLiteral("taller"));
    dialog->userEdit()->setText(QStringLiteral("ana"));
    ui.answerMessage(MsgButton::Ok, QStringLiteral("No se pudo conectar"));
    dialog->accept();
    // Exactly one open attempt: the server fields passed every check.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].kind, 1);
    // Host and port are joined as host:port into dataSource, and kind 1 marks a server, as in the
    // known-database entries.
    EXPECT_EQ(opened[0].dataSource, QStringLiteral("127.0.0.1:1"));
    EXPECT_EQ(opened[0].catalog, QStringLiteral("taller"));
    EXPECT_EQ(opened[0].user, QStringLiteral("ana"));

    // A known server as the newest entry makes the next chooser start on it.
    KnownDatabases::remember(
        settings, {1, QStringLiteral("srv:5433"), QStringLiteral("taller"), QStringLiteral("ana")});
    auto again = chooser();
    // The remembered data source is split back into host and port; the password field stays empty
    // because it is never remembered.
    EXPECT_TRUE(again->serverButton()->isChecked());
    EXPECT_EQ(again->hostEdit()->text(), QStringLiteral("srv"));
    EXPECT_EQ(again->portBox()->value(), 5433);
    EXPECT_TRUE(again->passwordEdit()->text().isEmpty());
}

TEST_F(SelectorTest, ANewFileGoesToTheDataFolderByDefault)
{
    auto dialog = chooser(); // no known databases: a new file is proposed
    EXPECT_TRUE(dialog->newFileButton()->isChecked());
    // The proposed file lies directly in the data folder.
    EXPECT_EQ(QFileInfo(dialog->pathEdit()->text()).absolutePath(),
              QFileInfo(folders.folders().data).absoluteFilePath());
    QDir().mkpath(folders.folders().data);
    // Takes the proposed name on disk so that the next proposal must differ.
    QFile taken(dialog->defaultNewFile());
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();
    // defaultNewFile is worked out again on each call and skips names that already exist.
    EXPECT_NE(dialog->defaultNewFile(), taken.fileName()) << "an existing file is never proposed";
    // The work date starts at today.
    EXPECT_EQ(dialog->workDateEdit()->date(), QDate::currentDate());
    EXPECT_EQ(QFileInfo(dialog->defaultNewFile()).suffix(), QStringLiteral("tcdb")) << "our own extension";
}

// The file chooser offers the crib files by our own extension first.
TEST_F(SelectorTest, TheFileChooserShowsOurExtension)
{
    auto dialog = chooser();
    // An empty answer is what a cancelled file dialog gives; only the request itself is checked.
    ui.answerSaveFile(QString());
    // Finds the browse button by its caption and clicks it.
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Examinar...")) b->click();
    // Exactly one file request was shown, and its first filter's patterns begin with *.tcdb.
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_TRUE(ui.shown()[0].request.filters.value(0).patterns.startsWith(QStringLiteral("*.tcdb")));
}

} // namespace
