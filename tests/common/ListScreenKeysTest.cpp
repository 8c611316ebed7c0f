// The command keys of a list screen: the settings' add, find and delete keys run commands 0, 4 and 2 as
// their buttons would, on the grid and on the screen; another key setting moves them; a disabled command
// or a key with a modifier runs nothing.
#include "ListScreenFixture.h"

#include <QAbstractButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class ListScreenKeysTest : public ::testing::Test
{
protected:
    std::unique_ptr<TestListScreen> abre()
    {
        auto s = f.screen([](const QString&) {
            return TestListScreen::tools({{10, "T-1", "Martillo", "PZA"}, {20, "T-2", "Pinzas", "PZA"}});
        });
        s->load();
        return s;
    }
    ListScreenFixture f;
};

TEST_F(ListScreenKeysTest, SettingsKeysRunTheirCommands)
{
    auto s = abre();
    QTest::keyClick(s->grid(), Qt::Key_F2);
    QTest::keyClick(s->grid(), Qt::Key_F3);
    QTest::keyClick(s->grid(), Qt::Key_F8);
    QTest::keyClick(s.get(), Qt::Key_F3); // focus elsewhere on the screen
    QTest::keyClick(s->grid(), Qt::Key_F2, Qt::ControlModifier);
    QTest::keyClick(s->grid(), Qt::Key_F4);
    EXPECT_EQ(s->commandsRun, (QList<int>{0, 4, 2, 4}));

    s->button(2)->setEnabled(false);
    QTest::keyClick(s->grid(), Qt::Key_F8);
    EXPECT_EQ(s->commandsRun.size(), 4) << "a disabled command does not run from its key";
}

TEST_F(ListScreenKeysTest, KeysFollowTheSettings)
{
    f.state.appearance.LastKeyInsert = 120; // F9
    f.state.appearance.LastKeyDelete = 46;  // Delete
    auto s = abre();
    QTest::keyClick(s->grid(), Qt::Key_F2);
    QTest::keyClick(s->grid(), Qt::Key_F8);
    QTest::keyClick(s->grid(), Qt::Key_F9);
    QTest::keyClick(s->grid(), Qt::Key_Delete);
    EXPECT_EQ(s->commandsRun, (QList<int>{0, 2}));
}

} // namespace
