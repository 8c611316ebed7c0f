// The screen registry: a registered dialog answers its request with the screen's context; one nobody
// registered tells the user, by the screen's name, that it is not available and leaves the outputs alone;
// modules find their list or modal screen; a second registration of the same key is refused.
#include "ScreenRegistry.h"
#include "ListScreenFixture.h"
#include "ModuleTable.h"
#include "NotesRequest.h"
#include "SeriesRequest.h"
#include "ToolEditorRequest.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

TEST(ScreenRegistry, ARegisteredDialogAnswersItsRequest)
{
    ListScreenFixture f;
    f.screens.addDialog<ToolEditorRequest>([&](ToolEditorRequest& r) {
        EXPECT_EQ(&r.context.database, f.db.get()) << "the dialog gets the opener's context";
        EXPECT_EQ(r.proceso, ToolEditorRequest::Agregar);
        r.uvoCambios = true;
        r.idActivo = 42;
    });
    ToolEditorRequest alta{f.context()};
    EXPECT_TRUE(f.screens.open(alta));
    EXPECT_TRUE(alta.uvoCambios);
    EXPECT_EQ(alta.idActivo, 42);
    EXPECT_TRUE(f.ui.messageTexts().isEmpty());
}

TEST(ScreenRegistry, ADialogNobodyRegisteredSaysSoByItsName)
{
    ListScreenFixture f;
    f.screens.addDialog<NotesRequest>([](NotesRequest&) { FAIL() << "another request's dialog ran"; });
    f.ui.answerMessage(MsgButton::Ok, QStringLiteral("«Números de serie» todavía no está disponible"));
    RecordSet rows;
    SeriesRequest series{f.context(), SeriesRequest::EditorAlta, 7};
    series.series = &rows;
    EXPECT_FALSE(f.screens.open(series));
    EXPECT_FALSE(series.hayCambios) << "nothing changed when nothing ran";
    f.ui.verify();
}

TEST(ScreenRegistry, ModulesFindTheirScreensAndNothingIsRegisteredTwice)
{
    ListScreenFixture f;
    ScreenRegistry& screens = f.screens;
    int modalRuns = 0;
    screens.addListScreen(1, [&](const ScreenContext& c) {
        return new TestListScreen(c, TestListScreen::toolSpec(), [](const QString&) { return RecordSet(); });
    });
    screens.addModalScreen(5, [&](const ScreenContext&, QWidget*) { ++modalRuns; });
    screens.addDialog<NotesRequest>([](NotesRequest&) {});

    std::unique_ptr<ListScreen> list(screens.createListScreen(1, f.context()));
    EXPECT_NE(list, nullptr);
    EXPECT_EQ(screens.createListScreen(2, f.context()), nullptr);
    EXPECT_TRUE(screens.runModalScreen(5, f.context(), nullptr));
    EXPECT_FALSE(screens.runModalScreen(11, f.context(), nullptr));
    EXPECT_EQ(modalRuns, 1);

    EXPECT_THROW(screens.addListScreen(1, {}), std::logic_error);
    EXPECT_THROW(screens.addModalScreen(1, {}), std::logic_error) << "a module is a list or a modal screen";
    EXPECT_THROW(screens.addListScreen(5, {}), std::logic_error);
    EXPECT_THROW(screens.addDialog<NotesRequest>([](NotesRequest&) {}), std::logic_error);
}

// The module table is the one list of modules: numbers, commands and list bar keys are unique, every
// module but the modal ones has a list bar item, and look-ups ignore case.
TEST(ModuleTable, NumbersCommandsAndListBarKeysAreUnique)
{
    QSet<int> numbers;
    QSet<QString> commands;
    QSet<QString> keys;
    for (const ModuleDef& m : ModuleTable::all()) {
        EXPECT_FALSE(numbers.contains(m.number)) << m.number;
        numbers.insert(m.number);
        for (const char* id : {m.command, m.button}) {
            if (!id) continue;
            EXPECT_FALSE(commands.contains(QString::fromLatin1(id).toUpper())) << id;
            commands.insert(QString::fromLatin1(id).toUpper());
            EXPECT_EQ(ModuleTable::findByCommand(QString::fromLatin1(id).toLower()), &m) << id;
        }
        EXPECT_EQ(m.modal, m.listBarKey == nullptr) << m.number;
        if (m.listBarKey) {
            EXPECT_FALSE(keys.contains(QString::fromLatin1(m.listBarKey))) << m.listBarKey;
            keys.insert(QString::fromLatin1(m.listBarKey));
            EXPECT_EQ(ModuleTable::findByListBarKey(QString::fromLatin1(m.listBarKey).toLower()), &m);
        }
        EXPECT_EQ(ModuleTable::find(m.number), &m);
    }
    EXPECT_EQ(numbers, (QSet<int>{1, 2, 3, 5, 8, 9, 11, 13, 15, 16, 20, 21, 22, 23, 24}));
    EXPECT_EQ(ModuleTable::find(4), nullptr);
    EXPECT_EQ(ModuleTable::findByCommand(QStringLiteral("ID_MnuAgregar")), nullptr);
}

// Every request's and module's name for the "not available" message is in the catalog.
TEST(ScreenRegistry, TheNamesOfTheScreensAreInTheCatalog)
{
    const MessageCatalog catalog = MessageCatalog::builtIn();
    EXPECT_TRUE(catalog.findMessage(14, 2650));
    for (int number = 2651; number <= 2660; ++number)
        EXPECT_TRUE(catalog.findText(14, 26, number)) << number;
    for (const ModuleDef& m : ModuleTable::all())
        EXPECT_TRUE(catalog.findText(14, 10, m.caption)) << m.number;
}

} // namespace
