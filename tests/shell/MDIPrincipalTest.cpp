// The main window's command routing, the opening of modules, ConfiguraMenus and the bar states.
#include "MDIPrincipal.h"
#include "ModuleTable.h"

#include "AccessLetters.h"
#include "ListScreenFixture.h"
#include "ScreenRegistry.h"
#include "frmAcercaDe.h"

#include <QAction>
#include <QCoreApplication>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QStatusBar>
#include <gtest/gtest.h>

namespace {

using Rows = QList<std::tuple<qint64, QString, QString, QString>>;

// A registry with a stand-in screen for each module `built`, recording what was opened.
class FakeScreens
{
public:
    // By default every list and modal module used by these tests is registered.
    FakeScreens() { build({1, 2, 3, 5, 8, 9, 11, 13, 15, 16}); }
    // Registers exactly the modules `modules` (the registry stays the same object).
    void build(const QSet<int>& modules)
    {
        // The registry is reset in place rather than replaced, since the window holds a reference
        // to this very object.
        registry = ScreenRegistry();
        for (int module : modules) {
            // Modules marked modal in ModuleTable get a modal screen that only records its number.
            // All others get a list screen.
            if (const ModuleDef* def = ModuleTable::find(module); def && def->modal) {
                registry.addModalScreen(module,
                                        [this, module](const ScreenContext&, QWidget*) { modal << module; });
                continue;
            }
            registry.addListScreen(module, [this, module](const ScreenContext& context) {
                // Recorded on creation, so tests can tell whether a module was opened again or
                // reused.
                created << module;
                auto* s = new TestListScreen(context, TestListScreen::toolSpec(module),
                                             [this](const QString&) { return TestListScreen::tools(rows); });
                // QPointer becomes null when the window deletes the screen, which shows whether a
                // screen was closed.
                screens << s;
                return s;
            });
        }
    }

    ScreenRegistry registry;
    QList<int> created;
    QList<int> modal;
    QList<QPointer<TestListScreen>> screens;
    Rows rows = {{1, "T-1", "Martillo", "PZA"}};
};

class MDIPrincipalTest : public ::testing::Test
{
protected:
    // The last member is left empty, so these windows have no image database. SetUp and the tests
    // that build a second window use the same settings through this.
    MDIPrincipal::Entorno entorno()
    {
        return {f.state,
                *f.settings,
                *f.messages,
                f.ui,
                *f.permisos,
                screens.registry,
                [this] { return f.db.get(); },
                {}};
    }
    void SetUp() override
    {
        window = std::make_unique<MDIPrincipal>(entorno());
        window->InitializeMDIForm();
        window->IniciaMDIForm();
    }
    // The cast holds because every list screen this registry builds is a TestListScreen.
    TestListScreen* active() { return static_cast<TestListScreen*>(window->activeScreen()); }

    ListScreenFixture f;
    FakeScreens screens;
    std::unique_ptr<MDIPrincipal> window;
};

TEST_F(MDIPrincipalTest, EveryMenuCommandAndButtonExists)
{
    const QStringList ids = {
        "ID_MnuProgramas", "ID_MnuGrpCatalogos", "ID_MnuCatHerr",       "ID_MnuCatEmpl",
        "ID_MnuCatAux",    "ID_MnuGrpHerr",      "ID_MnuMovimientos",   "ID_ExistValu",
        "ID_ExistEmpl",    "ID_MnuResguardo",    "ID_MnuHistoriales",   "ID_Mnucfg",
        "ID_MnuImprimir",  "ID_MnuSalir",        "ID_MnuEditar",        "ID_MnuAgregar",
        "ID_MnuModificar", "ID_MnuEliminar",     "ID_MnuConsultar",     "ID_Undo",
        "ID_MnuBuscar",    "ID_MnuFiltrar",      "ID_MnuActivarfiltro", "ID_MnuVerImagen",
        "ID_MnuNota",      "ID_Serie",           "ID_EnviaMail",        "ID_MnuVer",
        "ID_MnuListBar",   "ID_MnuEstatusBar",   "ID_MnuReportes",      "ID_MnuUtilerias",
        "ID_MnuDB",        "ID_MnuUsuariosInv",  "ID_MnuRefresca",      "ID_MnuOpciones",
        "ID_MnuLigaConQZ", "ID_MnuAyuda",        "ID_MnuCursoEnVideo",  "ID_MnuAcercaDe",
        "ID_BTNREFRESCA",  "ID_BTNUSUARIO",      "ID_BTNCONEXION",      "ID_BTNOPCIONES",
        "ID_RESGHERR",     "ID_DEVHERR"};
    for (const QString& id : ids)
        EXPECT_NE(window->command(id), nullptr) << id.toStdString();
    EXPECT_EQ(window->command(QStringLiteral("ID_MnuAgregar"))->text(), QStringLiteral("&Agregar"));
    // Command ids are looked up without regard to case; both spellings yield the same action.
    EXPECT_EQ(window->command(QStringLiteral("id_mnuagregar")),
              window->command(QStringLiteral("ID_MNUAGREGAR")));
    EXPECT_EQ(window->command(QStringLiteral("ID_MnuAgregar"))->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_EQ(window->command(QStringLiteral("ID_MnuEliminar"))->shortcut(), QKeySequence(Qt::Key_F8));
    EXPECT_EQ(window->listBarItems(QStringLiteral("CATALOGOS")),
              (QStringList{"CAT_HERR", "CAT_EMPL", "CAT_AUX"}));
    EXPECT_EQ(window->listBarItems(QStringLiteral("ALMACEN")),
              (QStringList{"ALM_MOVIM", "ALM_EXIST", "ALM_EXIST_EMP", "ALM_RESG", "ALM_HIST"}));
}

TEST_F(MDIPrincipalTest, TheModuleAlreadyOpenIsNotOpenedAgain)
{
    window->EjecutaComando(QStringLiteral("ID_MnuCatHerr"));
    ASSERT_NE(active(), nullptr);
    QPointer<TestListScreen> first = active();
    EXPECT_EQ(f.state.currentModule, 1);
    // One read means the screen loaded its rows once on opening.
    EXPECT_EQ(first->reads(), 1);

    window->EjecutaComando(QStringLiteral("id_mnucatherr")); // ids are compared without regard to case
    window->clickListBarItem(QStringLiteral("CAT_HERR"));
    // Neither the command nor the list bar item created a second screen, and no reload happened.
    EXPECT_EQ(screens.created, QList<int>{1});
    EXPECT_EQ(active(), first.data());
    EXPECT_EQ(first->reads(), 1);

    window->clickListBarItem(QStringLiteral("ALM_MOVIM"));
    EXPECT_EQ(screens.created, (QList<int>{1, 8}));
    // Opening module 8 deleted the module 1 screen.
    EXPECT_TRUE(first.isNull()) << "one list screen at a time";
    EXPECT_EQ(f.state.currentModule, 8);
}

TEST_F(MDIPrincipalTest, CommandsOpenTheirModules)
{
    const std::pair<const char*, int> routes[] = {
        {"ID_MnuCatHerr", 1},   {"ID_MnuCatEmpl", 2},      {"ID_MnuCatAux", 3},  {"ID_MnuMovimientos", 8},
        {"ID_MnuResguardo", 9}, {"ID_MnuHistoriales", 13}, {"ID_ExistValu", 15}, {"ID_ExistEmpl", 16}};
    for (const auto& [id, module] : routes) {
        window->EjecutaComando(QString::fromLatin1(id));
        EXPECT_EQ(f.state.currentModule, module) << id;
        ASSERT_NE(active(), nullptr) << id;
        EXPECT_EQ(active()->module(), module) << id;
    }
    window->EjecutaComando(QStringLiteral("ID_MnuOpciones"));
    window->EjecutaComando(QStringLiteral("ID_BTNOPCIONES"));
    window->EjecutaComando(QStringLiteral("ID_MnuLigaConQZ"));
    // Options opens module 5 both from the menu and from its button, and LigaConQZ opens module
    // 11.
    EXPECT_EQ(screens.modal, (QList<int>{5, 5, 11}));
    EXPECT_EQ(f.state.currentModule, 16) << "modal screens leave the list screen open";
}

TEST_F(MDIPrincipalTest, RefreshOnlyReloadsTheListModules)
{
    window->EjecutaComando(QStringLiteral("ID_MnuRefresca")); // nothing open: nothing happens
    for (int module : {1, 2, 3, 8, 9, 13, 15, 16}) {
        ASSERT_TRUE(window->openModule(module));
        const int before = active()->reads();
        window->EjecutaComando(QStringLiteral("ID_MnuRefresca"));
        window->EjecutaComando(QStringLiteral("ID_BTNREFRESCA"));
        // Only modules 1, 2, 8, 9 and 13 reload. The two commands give two reads; the others give
        // none.
        const bool refreshes = module == 1 || module == 2 || module == 8 || module == 9 || module == 13;
        EXPECT_EQ(active()->reads() - before, refreshes ? 2 : 0) << "module " << module;
    }
}

TEST_F(MDIPrincipalTest, DataCommandsAreHandedToTheScreenByNumber)
{
    const std::pair<const char*, int> routes[] = {
        {"ID_MnuAgregar", 0}, {"ID_MnuModificar", 1}, {"ID_MnuEliminar", 2}, {"ID_MnuConsultar", 3},
        {"ID_MnuBuscar", 4},  {"ID_MnuFiltrar", 5},   {"ID_MnuImprimir", 6}, {"ID_MnuVerImagen", 7},
        {"ID_MnuNota", 9},    {"ID_RESGHERR", 26},    {"ID_DEVHERR", 27},    {"ID_Serie", 31},
        {"ID_Undo", 36}};
    // With no screen open the data commands are ignored without error.
    for (const auto& [id, code] : routes)
        window->EjecutaComando(QString::fromLatin1(id)); // no screen: nothing
    window->openModule(1);
    for (const auto& [id, code] : routes) {
        window->EjecutaComando(QString::fromLatin1(id));
        EXPECT_EQ(active()->pendingCommand(), code) << id;
        // The command is only stored as pending, so the handler returns before the screen acts on
        // it.
        EXPECT_TRUE(active()->commandsRun.isEmpty()) << "run on the screen's timer, not inside the handler";
    }
}

TEST_F(MDIPrincipalTest, WithoutTheRightTheCurrentScreenStays)
{
    f.state.isAdministrator = false;
    f.state.userGroup = QVariant::fromValue(qint64(3));
    // The query ignores its arguments and denies execution of modules 8 and 14, the rights number
    // for history.
    f.permisos->setRightsQuery([](int, qint64) {
        RecordSet set({{QStringLiteral("ID_GRUPO"), ColumnType::Integer, 0},
                       {QStringLiteral("ID_MODULO"), ColumnType::Integer, 0},
                       {QStringLiteral("EJECUCION"), ColumnType::Boolean, 0}});
        set.appendRow({Value(qint64(2)), Value(qint64(8)), false});
        set.appendRow({Value(qint64(2)), Value(qint64(14)), false}); // history is module 14 in the rights
        return set;
    });
    window->openModule(1);
    QPointer<ListScreen> tools = window->activeScreen();
    // One refusal message is queued for each of the two denied commands.
    f.ui.answerMessage(MsgButton::Ok, QStringLiteral("No tiene permiso"))
        .answerMessage(MsgButton::Ok, QStringLiteral("No tiene permiso"));
    window->EjecutaComando(QStringLiteral("ID_MnuMovimientos"));
    window->EjecutaComando(QStringLiteral("ID_MnuHistoriales"));
    EXPECT_EQ(window->activeScreen(), tools.data());
    EXPECT_EQ(f.state.currentModule, 1);
    // Neither denied module created a screen, and module 1 stays current.
    EXPECT_EQ(screens.created, QList<int>{1});
}

TEST_F(MDIPrincipalTest, AdministrationModulesNeedTheAdministratorOnceThereAreUsers)
{
    const char* administration[] = {"ID_MnuOpciones", "ID_MnuLigaConQZ",   "ID_MnuUsuarios",
                                    "ID_MnuRespaldo", "ID_MnuImportarCsv", "ID_MnuExportarCsv"};
    // Rebuilt with the administration modules 5, 11 and 20–23 registered as modal screens, so any
    // opening would show in screens.modal.
    screens.build({1, 5, 11, 20, 21, 22, 23});
    f.state.isAdministrator = false;
    f.state.userGroup = QVariant::fromValue(qint64(3));
    f.permisos->setRightsQuery([](int, qint64) { return RecordSet(); }); // no row: every right of the rights
    for (const char* id : administration) {
        // A refusal message is queued for each administration command.
        f.ui.answerMessage(MsgButton::Ok, QStringLiteral("No tiene permiso"));
        window->EjecutaComando(QString::fromLatin1(id));
    }
    EXPECT_TRUE(screens.modal.isEmpty()) << "rights rows do not open them, only the flag";

    f.state.isAdministrator = true; // the administrator, or anyone on a database without users
    for (const char* id : administration)
        window->EjecutaComando(QString::fromLatin1(id));
    // With the flag set each command opens its module once, in the order of the list.
    EXPECT_EQ(screens.modal, (QList<int>{5, 11, 20, 21, 22, 23}));
}

TEST_F(MDIPrincipalTest, AScreenNotBuiltYetSaysSoAndChangesNothing)
{
    // Only module 1 is registered, so modules 3 and 5 have no screen to build.
    screens.build({1});
    window->openModule(1);
    QPointer<ListScreen> tools = window->activeScreen();
    // The user reads the screen's name as the menu shows it, never a class name.
    f.ui.answerMessage(MsgButton::Ok, QStringLiteral("«Catálogos auxiliares» todavía no está disponible"))
        .answerMessage(MsgButton::Ok, QStringLiteral("«Opciones» todavía no está disponible"));
    // openModule reports false and leaves the current screen in place.
    EXPECT_FALSE(window->openModule(3));
    EXPECT_FALSE(window->openModule(5));
    EXPECT_EQ(window->activeScreen(), tools.data());
    for (const QString& text : f.ui.messageTexts())
        EXPECT_FALSE(text.contains(QStringLiteral("frm"))) << text.toStdString();
    f.ui.verify();
}

TEST_F(MDIPrincipalTest, ConfiguraMenusSwitchesTheEditCommandsWithTheScreen)
{
    QAction* add = window->command(QStringLiteral("ID_MnuAgregar"));
    QAction* print = window->command(QStringLiteral("ID_MnuImprimir"));
    EXPECT_FALSE(add->isEnabled()) << "no screen open yet";
    window->openModule(1);
    EXPECT_TRUE(add->isEnabled());
    EXPECT_TRUE(print->isEnabled()) << "the screen's print button has rows and the right";
    EXPECT_TRUE(window->command(QStringLiteral("ID_MnuEditar"))->isEnabled());
    window->closeActiveScreen();
    EXPECT_FALSE(add->isEnabled());
    EXPECT_FALSE(print->isEnabled());
    EXPECT_FALSE(window->command(QStringLiteral("ID_MnuActivarfiltro"))->isEnabled());
    EXPECT_EQ(f.state.currentModule, 0);

    // The meaning of the arguments after the state is not checked here; only state 1 turns the
    // edit commands on.
    window->ConfiguraMenus(2, 1, 3, QString()); // state 2 leaves the edit commands alone
    EXPECT_FALSE(add->isEnabled());
    window->ConfiguraMenus(1, 1, 3, QString());
    EXPECT_TRUE(add->isEnabled());
}

TEST_F(MDIPrincipalTest, TheFilterCommandSwitchesTheOpenScreensFilter)
{
    window->EjecutaComando(QStringLiteral("ID_MnuActivarfiltro")); // no screen: nothing
    window->openModule(1);
    active()->aplicaFiltroNuevo(QStringLiteral("f"), QStringLiteral("UNIDAD = 'PZA'"));
    EXPECT_TRUE(active()->filterOn());
    // Triggering the checkable action unticks it before the command reaches the screen, so the
    // screen turns the filter off.
    window->command(QStringLiteral("ID_MnuActivarfiltro"))->trigger(); // unticks it, then routes
    EXPECT_FALSE(active()->filterOn());
    // Turning the filter off leaves an empty condition as the screen's last one.
    EXPECT_EQ(active()->conditions.last(), QString());
}

TEST_F(MDIPrincipalTest, BarStatesAndTheListBarGroupAreKeptForTheNextStart)
{
    window->openListBarGroup(QStringLiteral("ALMACEN"));
    window->command(QStringLiteral("ID_MnuListBar"))->trigger();
    EXPECT_FALSE(window->listBar()->isVisibleTo(window.get()));
    // Closing the window writes the bar states and the list bar group to the settings.
    window->close();
    EXPECT_EQ(f.settings->read(0, QStringLiteral("HerrMnuListBar"), QString()), QStringLiteral("0"));
    EXPECT_EQ(f.settings->read(0, QStringLiteral("HerrMnuEstatusBar"), QString()), QStringLiteral("1"));
    EXPECT_EQ(f.settings->read(0, QStringLiteral("HerramientasKeyListBarInicial"), QString()),
              QStringLiteral("ALMACEN"));

    // A second window over the same settings restores the hidden list bar, the visible status bar
    // and the ALMACEN group.
    MDIPrincipal next(entorno());
    next.InitializeMDIForm();
    next.IniciaMDIForm();
    EXPECT_EQ(next.commandState(QStringLiteral("ID_MnuListBar")), 0);
    EXPECT_FALSE(next.listBar()->isVisibleTo(&next));
    EXPECT_TRUE(next.statusBar()->isVisibleTo(&next));
    EXPECT_EQ(next.listBarGroup(), QStringLiteral("ALMACEN"));
}

TEST_F(MDIPrincipalTest, StatusBarShowsCompanyConnectionUserAndLog)
{
    f.state.company.Nombre = QStringLiteral("Taller Central");
    f.state.connection.description = QStringLiteral("/datos/taller.db");
    f.state.userName = QStringLiteral("ana");
    f.state.general.GuardaTransaccionPorUsuario = true;
    window->gActualizaStatusBar();
    EXPECT_EQ(window->statusPanel(1)->text(), QStringLiteral("Taller Central"));
    EXPECT_EQ(window->statusPanel(2)->text(), QStringLiteral("/datos/taller.db"));
    // The user panel shows the name after two leading spaces.
    EXPECT_EQ(window->statusPanel(3)->text(), QStringLiteral("  ana"));
    // Panel 4 is shown only while GuardaTransaccionPorUsuario is on.
    EXPECT_TRUE(window->statusPanel(4)->isVisibleTo(window.get()));
    f.state.general.GuardaTransaccionPorUsuario = false;
    window->gActualizaStatusBar();
    EXPECT_FALSE(window->statusPanel(4)->isVisibleTo(window.get()));

    QStringList clicked;
    // Four callbacks are given and the last two entries are left empty.
    window->setAcciones({[&] { clicked << "reconecta"; },
                         [&] { clicked << "usuario"; },
                         [&] { clicked << "acceso"; },
                         [&] { clicked << "info"; },
                         {},
                         {}});
    window->clickStatusPanel(2, Qt::LeftButton);
    window->clickStatusPanel(2, Qt::RightButton);
    window->clickStatusPanel(3, Qt::LeftButton);
    window->clickStatusPanel(1, Qt::LeftButton);
    window->EjecutaComando(QStringLiteral("ID_BTNCONEXION"));
    window->EjecutaComando(QStringLiteral("ID_MnuUsuariosInv"));
    // Panel 2 left runs reconecta and right runs info; panel 3 left runs acceso; panel 1 adds
    // nothing. The connection button repeats reconecta and ID_MnuUsuariosInv runs usuario.
    EXPECT_EQ(clicked, (QStringList{"reconecta", "info", "acceso", "reconecta", "usuario"}));
}

// After the configuration screen saved new keys, colours and general settings, the host applies them to
// the main window and to the open screen without a restart.
TEST_F(MDIPrincipalTest, ANewConfigurationIsAppliedAtOnce)
{
    window->openModule(1);
    ListScreen* screen = window->activeScreen();
    ASSERT_NE(screen, nullptr);
    f.state.appearance.LastKeyInsert = 114;           // F3
    f.state.appearance.BackColorFormMDI = 0x000000FF; // red
    f.state.general.TiempoRefreshData = 5;
    f.state.company.Nombre = QStringLiteral("Taller Norte");
    // Called through the ListScreenHost interface, as the configuration screen would call it.
    ListScreenHost& host = *window;
    host.ReaplicaConfiguracion();
    EXPECT_EQ(window->command(QStringLiteral("ID_MnuAgregar"))->shortcut(), QKeySequence(Qt::Key_F3));
    EXPECT_EQ(window->mdiArea()->background().color(), QColor(255, 0, 0));
    EXPECT_EQ(window->statusPanel(1)->text(), QStringLiteral("Taller Norte"));
    EXPECT_TRUE(screen->refreshRunning()) << "the new refresh interval starts";
    EXPECT_EQ(screen->countdown(), 4);
}

// The open screen's commands are the only ones enabled (the tool-like screen has no undo, note, serial
// numbers, image or mail), and the desktop's standard keys work beside the settings' F-keys.
TEST_F(MDIPrincipalTest, OnlyTheOpenScreensCommandsAreEnabledAndStandardKeysWork)
{
    window->openModule(1);
    for (const char* id : {"ID_Undo", "ID_MnuNota", "ID_EnviaMail", "ID_Serie", "ID_MnuVerImagen"})
        EXPECT_FALSE(window->command(QString::fromLatin1(id))->isEnabled()) << id;
    for (const char* id : {"ID_MnuAgregar", "ID_MnuEliminar", "ID_MnuBuscar", "ID_MnuImprimir"})
        EXPECT_TRUE(window->command(QString::fromLatin1(id))->isEnabled()) << id;
    // The video course is disabled because none is installed.
    EXPECT_FALSE(window->command(QStringLiteral("ID_MnuCursoEnVideo"))->isEnabled()) << "not installed";

    struct Case
    {
        const char* id;
        QKeySequence key;
    };
    // These standard keys must be among each command's shortcuts alongside the F-keys from the
    // settings.
    const Case cases[] = {{"ID_MnuEliminar", QKeySequence(Qt::Key_Delete)},
                          {"ID_MnuBuscar", QKeySequence(Qt::CTRL | Qt::Key_F)},
                          {"ID_MnuImprimir", QKeySequence(Qt::CTRL | Qt::Key_P)},
                          {"ID_MnuRefresca", QKeySequence(Qt::Key_F5)},
                          {"ID_MnuSalir", QKeySequence(Qt::CTRL | Qt::Key_Q)}};
    for (const Case& c : cases)
        EXPECT_TRUE(window->command(QString::fromLatin1(c.id))->shortcuts().contains(c.key)) << c.id;
}

// The list bar marks the module that is open, and only it; its items open from the keyboard too.
TEST_F(MDIPrincipalTest, TheListBarMarksTheOpenModuleAndWorksFromTheKeyboard)
{
    // Only module 1 is registered, so CAT_AUX fails to open.
    screens.build({1});
    auto* catalogs = window->listBar()->findChild<QListWidget*>(QStringLiteral("CATALOGOS"));
    ASSERT_NE(catalogs, nullptr);
    // Finds a list bar item by the key stored in its UserRole data, or returns null if none
    // matches.
    auto item = [&](const char* key) {
        for (int r = 0; r < catalogs->count(); ++r)
            if (catalogs->item(r)->data(Qt::UserRole).toString() == QLatin1String(key))
                return catalogs->item(r);
        return static_cast<QListWidgetItem*>(nullptr);
    };
    catalogs->setCurrentItem(item("CAT_HERR"));
    // Space on the current item opens it, just as a click does.
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(catalogs, &space);
    EXPECT_EQ(f.state.currentModule, 1);
    EXPECT_TRUE(item("CAT_HERR")->isSelected());

    f.ui.answerMessage(MsgButton::Ok, QStringLiteral("todavía no está disponible"));
    catalogs->setCurrentItem(item("CAT_AUX"));
    emit catalogs->itemActivated(item("CAT_AUX"));
    f.ui.verify();
    // A module that failed to open takes no mark, and the open one keeps it.
    EXPECT_FALSE(item("CAT_AUX")->isSelected()) << "no mark on a module that did not open";
    EXPECT_TRUE(item("CAT_HERR")->isSelected()) << "the open screen keeps its mark";
}

// The window's size comes back at the next start of this workstation.
TEST_F(MDIPrincipalTest, TheWindowSizeIsKeptForTheNextStart)
{
    window->resize(713, 487);
    // The size is saved explicitly, since this window is not closed before the next one starts.
    window->guardaEstadoBarras();
    MDIPrincipal next(entorno());
    next.InitializeMDIForm();
    // Only InitializeMDIForm is needed before the saved size is back.
    EXPECT_EQ(next.size(), QSize(713, 487));
}

// One Alt+letter reaches one command: within the menu bar and within each menu.
TEST_F(MDIPrincipalTest, NoMenuRepeatsAnAccessLetter)
{
    QStringList titles;
    for (QAction* a : window->menuBar()->actions())
        titles << a->text();
    EXPECT_EQ(repeatedAccessLetters(titles), QStringList()) << "menu bar";
    for (QMenu* menu : window->findChildren<QMenu*>())
        EXPECT_EQ(repeatedAccessLetters(*menu), QStringList()) << menu->objectName().toStdString();
}

TEST_F(MDIPrincipalTest, CaptionAboutAndVideoCourse)
{
    EXPECT_EQ(MDIPrincipal::captionFor(QStringLiteral("Control de Herramientas"), 2, 5, 0),
              QStringLiteral("Control de Herramientas 2.5"));
    EXPECT_EQ(MDIPrincipal::captionFor(QStringLiteral("Control de Herramientas"), 2, 5, 3),
              QStringLiteral("Control de Herramientas 2.5 (rev. 3)"));
    EXPECT_EQ(frmAcercaDe::fileLine(*f.messages, QStringLiteral("/no/hay/toolcrib")),
              QStringLiteral("No Existe /no/hay/toolcrib"));

    f.ui.answerExecAs<frmAcercaDe>([](frmAcercaDe& about) {
        EXPECT_EQ(about.windowTitle(), QStringLiteral("Acerca de Control de Herramientas"));
        return int(QDialog::Accepted);
    });
    window->EjecutaComando(QStringLiteral("ID_MnuAcercaDe"));

    window->setApplicationFolder(f.folders.path(QStringLiteral("sin-curso")));
    window->EjecutaComando(QStringLiteral("ID_MnuCursoEnVideo")); // no course installed: nothing at all
    // Only the About dialog was shown; the missing video course showed nothing.
    EXPECT_EQ(f.ui.shown().size(), 1);
}

} // namespace
