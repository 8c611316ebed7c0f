// Rights: the look-up with its cache file, the failures that deny, and the button states.
#include "modPermisos.h"

#include "AppState.h"
#include "GuiTestApp.h"
#include "ListScreenFixture.h"
#include "RecordSet.h"
#include "RightsRows.h"
#include "ServiceError.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// A user of group 5 whose rights come from a counting query.
class PermisosTest : public ::testing::Test
{
protected:
    // The rights query is replaced by a lambda that counts calls, records the mode and key it was
    // asked with, and throws a ServiceError while failQuery is set. It returns a copy of the
    // rights member as it is at call time, so a test that assigns rights later changes what the
    // next query returns.
    void SetUp() override
    {
        f.state.isAdministrator = false;
        f.state.userId = 12;
        f.state.userGroup = QVariant::fromValue(qint64(5));
        f.permisos->setRightsQuery([this](int mode, qint64 key) {
            ++queries;
            lastMode = mode;
            lastKey = key;
            if (failQuery) throw ServiceError(QStringLiteral("servidor caído"));
            return rights;
        });
    }

    ListScreenFixture f;
    // Each row holds group, module and then the five flags EJECUCION, ALTAS, MODIFICACION, BAJAS
    // and REPORTES, in that order, as the look-up cases show.
    RecordSet rights =
        rightsOf({{1, 1, true, false, true, false, true}, {2, 8, false, false, false, false, false}});
    int queries = 0;
    int lastMode = 0;
    qint64 lastKey = 0;
    bool failQuery = false;
};

TEST_F(PermisosTest, LookUpAnswersTheFieldOfTheAction)
{
    struct Case
    {
        int group, module, action;
        bool expected;
        const char* why;
    };
    // Actions 0, 1, 2, 4 and 5 read EJECUCION, ALTAS, MODIFICACION, BAJAS and REPORTES. Action 3
    // is allowed even on a row with every flag false, and a group and module pair with no row
    // allows every action. The group passed decides the row, so group 2 on module 1 finds none.
    const Case cases[] = {
        {1, 1, 0, true, "EJECUCION"},
        {1, 1, 1, false, "ALTAS"},
        {1, 1, 2, true, "MODIFICACION"},
        {1, 1, 4, false, "BAJAS"},
        {1, 1, 5, true, "REPORTES"},
        {2, 8, 0, false, "denied module"},
        {2, 8, 3, true, "query is always allowed"},
        {1, 2, 4, true, "no row: everything allowed"},
        {2, 1, 0, true, "same module, other group"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.permisos->TienePermiso(c.group, c.module, c.action, false), c.expected) << c.why;
    EXPECT_EQ(queries, 1) << "one query per log-in; the rest come from the cache file";
    // Mode 2 with key 5 is the look-up by the user's group.
    EXPECT_EQ(lastMode, 2);
    EXPECT_EQ(lastKey, 5);
    EXPECT_TRUE(f.ui.shown().isEmpty()) << "silent look-ups show nothing";
}

TEST_F(PermisosTest, ADenialShowsMessage523OnlyWhenAsked)
{
    // The scripted answer carries the denial text; the allowed call that follows must show
    // nothing, leaving a single text.
    f.ui.answerMessage(MsgButton::Ok, QStringLiteral("No tiene permiso"));
    EXPECT_FALSE(f.permisos->TienePermiso(2, 8, 0, true));
    EXPECT_TRUE(f.permisos->TienePermiso(1, 1, 0, true));
    EXPECT_EQ(f.ui.messageTexts().size(), 1);
}

TEST_F(PermisosTest, AUserWithoutGroupIsAskedByUser)
{
    // With a null group, the query switches to mode 1, keyed by the user id 12.
    f.state.userGroup = QVariant();
    f.permisos->TienePermiso(1, 1, 0, false);
    EXPECT_EQ(lastMode, 1);
    EXPECT_EQ(lastKey, 12);
}

TEST_F(PermisosTest, CacheFileIsPrivateAndRebuiltWhenDeleted)
{
    // The first look-up writes the cache file under the cache folder, with no group or other
    // permission bits set.
    f.permisos->TienePermiso(1, 1, 0, false);
    const QString path = f.permisos->cachePath();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(path.startsWith(f.state.folders.cache)) << path.toStdString();
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                               QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());

    // Deleting the file makes the next look-up query again, which picks up rights that now deny
    // module 1.
    ASSERT_TRUE(QFile::remove(path));
    rights = rightsOf({{1, 1, false, false, false, false, false}});
    EXPECT_FALSE(f.permisos->TienePermiso(1, 1, 0, false)) << "the new rights are read";
    EXPECT_EQ(queries, 2);
    EXPECT_TRUE(QFileInfo::exists(path));

    // EliminaCache removes the file and forgets its path.
    f.permisos->EliminaCache();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(f.permisos->cachePath().isEmpty());
}

TEST_F(PermisosTest, TheAdministratorNeverQueriesNorWritesACache)
{
    // An administrator is allowed every action, even on the all-false row and with the message
    // flag set, without a query or a cache file.
    f.state.isAdministrator = true;
    for (int action : {0, 1, 2, 3, 4, 5})
        EXPECT_TRUE(f.permisos->TienePermiso(2, 8, action, true));
    EXPECT_EQ(queries, 0);
    EXPECT_TRUE(f.permisos->cachePath().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(f.state.folders.rightsCachePath()));
}

TEST_F(PermisosTest, AFailingQueryIsReportedAndDenies)
{
    // The failure is reported and denies even a module with no row, which would otherwise be
    // allowed. It leaves no cache, so after failQuery is cleared the next look-up queries again
    // and allows.
    failQuery = true;
    f.ui.answerMessage(MsgButton::Ok, QStringLiteral("servidor caído"));
    EXPECT_FALSE(f.permisos->TienePermiso(1, 2, 0, false)) << "a module without rows would be allowed";
    failQuery = false;
    EXPECT_TRUE(f.permisos->TienePermiso(1, 2, 0, false)) << "the next look-up asks again";
}

TEST_F(PermisosTest, ADamagedCacheFileDeniesOnceAndIsRebuilt)
{
    f.permisos->TienePermiso(1, 1, 0, false);
    const QString path = f.permisos->cachePath();
    // Overwrites the cache with bytes that can't be read as rights.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("basura");
    file.close();
    f.ui.answerMessage(MsgButton::Ok);
    // The damaged file denies that one look-up, with its message answered by the scripted Ok; the
    // next look-up queries again and rebuilds the file.
    EXPECT_FALSE(f.permisos->TienePermiso(1, 1, 0, false));
    EXPECT_TRUE(f.permisos->TienePermiso(1, 1, 0, false));
    EXPECT_EQ(queries, 2);
}

TEST(PermisosEstados, ButtonStatesFollowRightsRowsFilterAndOverrides)
{
    using D = modPermisos::Derechos;
    const QList<int> codes = {0, 1, 2, 3, 4, 5, 6, 7, 9, 31, 34, 36};
    struct Case
    {
        const char* name;
        int rows;
        bool filterOn;
        D rights;
        QList<int> enabled;
    };
    // Without rows only code 0 stays enabled, plus 5 when a filter is on. With all four Derechos
    // flags false, codes 3, 4, 5, 7, 31 and 34 stay enabled. The first flag adds code 0 and the
    // fourth adds code 6, while 1, 2, 9 and 36 stay off as long as the middle two are false.
    const Case cases[] = {
        {"all rights, rows", 3, false, D{}, {0, 1, 2, 3, 4, 5, 6, 7, 9, 31, 34, 36}},
        {"all rights, no rows", 0, false, D{}, {0}},
        {"no rows but a filter on: the filter can be changed", 0, true, D{}, {0, 5}},
        {"read only user", 2, false, D{false, false, false, false}, {3, 4, 5, 7, 31, 34}},
        {"may add and print only", 1, false, D{true, false, false, true}, {0, 3, 4, 5, 6, 7, 31, 34}},
    };
    for (const Case& c : cases) {
        const auto states = modPermisos::calculaEstados(codes, c.rows, c.filterOn, c.rights, {}, {});
        QList<int> enabled;
        for (auto it = states.cbegin(); it != states.cend(); ++it)
            if (it->enabled) enabled << it.key();
        EXPECT_EQ(enabled, c.enabled) << c.name;
    }

    // An enable entry turns a code off even with every right and four rows, and a show entry hides
    // a code while it stays enabled. The two lists act separately, so code 0 is disabled yet still
    // shown.
    clsEstatusBtnMenuCol enable;
    clsEstatusBtnMenuCol show;
    enable.Add(7, false);
    enable.Add(0, false, QStringLiteral("agregar"));
    show.Add(31, false);
    const auto states = modPermisos::calculaEstados(codes, 4, false, D{}, enable, show);
    EXPECT_FALSE(states[7].enabled);
    EXPECT_FALSE(states[0].enabled);
    EXPECT_TRUE(states[31].enabled);
    EXPECT_FALSE(states[31].shown);
    EXPECT_TRUE(states[0].shown);
}

TEST(PermisosEstados, StatesReachTheButtonsAndTheMainWindowCommands)
{
    guiTestApp();
    QWidget screen;
    auto* add = new QToolButton(&screen);
    add->setText(QStringLiteral("&Agregar"));
    auto* remove = new QToolButton(&screen);
    remove->setText(QStringLiteral("&Eliminar"));
    RecordingHost host;
    QMap<int, modPermisos::EstadoBoton> states;
    states.insert(0, {true, true});
    states.insert(2, {false, false});
    // Buttons are mapped by code, and each state sets its button's enabled and hidden flags. Each
    // state is also passed to the host as a command named ID_MNU plus the button text in capitals
    // without its & mark, with that text as the tool tip.
    modPermisos::aplicaEstados(states, {{0, add}, {2, remove}}, &host);
    EXPECT_TRUE(add->isEnabled());
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_TRUE(remove->isHidden());
    EXPECT_FALSE(host.availability[QStringLiteral("ID_MNUELIMINAR")].enabled);
    EXPECT_EQ(host.availability[QStringLiteral("ID_MNUAGREGAR")].toolTip, QStringLiteral("Agregar"));
}

TEST_F(PermisosTest, WithoutTheAddRightADialogIsCoveredAndBeeps)
{
    // Group 1 now has a row only for module 3, with ALTAS false.
    rights = rightsOf({{1, 3, true, false, true, true, true}});
    QDialog dialog;
    dialog.resize(300, 200);
    dialog.show(); // a hidden widget is resized without an event
    // Without the add right, the check beeps once and covers the dialog with a picNoTienePermiso
    // label that follows every resize.
    EXPECT_FALSE(f.permisos->VerificaAltaSilenciosa(dialog, 1, 3));
    EXPECT_EQ(f.ui.beeps(), 1);
    auto* panel = dialog.findChild<QLabel*>(QStringLiteral("picNoTienePermiso"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->geometry(), QRect(0, 0, 300, 200));
    dialog.resize(400, 250);
    EXPECT_EQ(panel->size(), QSize(400, 250)) << "the panel keeps covering the dialog";

    QDialog other;
    EXPECT_TRUE(f.permisos->VerificaAltaSilenciosa(other, 1, 1)) << "module 1 has no row: allowed";
    EXPECT_EQ(other.findChild<QLabel*>(QStringLiteral("picNoTienePermiso")), nullptr);
}

} // namespace
