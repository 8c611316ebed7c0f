/*
 * Tests the settings store that keeps values in one file, each addressed by section number, value
 * name and form (application or screen). Screen-form values are further kept apart by the link key
 * given to setLinkKey. A second instance on the same file sees them only under the same key. read
 * falls back to the given default when a value is missing or was written as null text. Failures go
 * to an optional reporting callback as message numbers, and nothing throws.
 */
#include "modCfgAplicacion.h"

#include "TestFolders.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// These are section numbers as sectionName names them: 1 is CatHerramientas and 4 is
// ConfiguracionApl.
constexpr int App = modCfgAplicacion::ApplicationForm;
constexpr int Screen = modCfgAplicacion::ScreenForm;
constexpr int CatHerramientas = 1;
constexpr int ConfiguracionApl = 4;

class SettingsStoreTest : public ::testing::Test
{
protected:
    TestFolders dirs;
    // This member is declared after dirs, so dirs is constructed before settingsFile() is called
    // on it.
    modCfgAplicacion store{dirs.settingsFile()};
};

TEST_F(SettingsStoreTest, MissingAndEmptyValuesBothGiveTheDefault)
{
    // Nothing has been written yet, so the given default comes back as is.
    EXPECT_EQ(store.read(0, QStringLiteral("LastKeyInsert"), QStringLiteral("113")), QStringLiteral("113"));

    // Writing a null QString leaves nothing readable, so the next read gives its default, just as
    // for a value never written.
    store.write(CatHerramientas, QStringLiteral("FiltroActivoFrm"), QString(), Screen); // a null text
    EXPECT_EQ(store.read(CatHerramientas, QStringLiteral("FiltroActivoFrm"), QStringLiteral("x"), Screen),
              QStringLiteral("x"));

    // The text comes back whole, with the comma and the accent kept.
    store.write(0, QStringLiteral("Almacenista"), QStringLiteral("Pérez, Juan"));
    EXPECT_EQ(store.read(0, QStringLiteral("Almacenista"), QString()), QStringLiteral("Pérez, Juan"))
        << "a comma must not turn the value into a list";
}

TEST_F(SettingsStoreTest, ValuesSurviveIntoAnotherInstanceOnTheSameFile)
{
    store.write(0, QStringLiteral("HerrMnuListBar"), QStringLiteral("0"));
    // The key is set before the screen-form writes below and set again on the second instance,
    // because screen values are found only under the same link key.
    store.setLinkKey(QStringLiteral("{A}"));
    store.write(ConfiguracionApl, QStringLiteral("SalvarFiltro"), QStringLiteral("0"), Screen);
    store.write(CatHerramientas, QStringLiteral("FiltroActivoFrm"), QStringLiteral("x"), Screen);
    // Written together in one flush; a null text replaces the stored value.
    store.write(CatHerramientas,
                {{QStringLiteral("FiltroActivoFrm"), QString()},
                 {QStringLiteral("FiltroActivoSql"), QStringLiteral("ESTATUS = 2")}},
                Screen);

    // A separate instance on the same path, so passing shows the values are visible beyond the
    // instance that wrote them.
    modCfgAplicacion other(dirs.settingsFile());
    other.setLinkKey(QStringLiteral("{A}"));
    EXPECT_EQ(other.read(0, QStringLiteral("HerrMnuListBar"), QStringLiteral("1")), QStringLiteral("0"));
    EXPECT_EQ(other.read(ConfiguracionApl, QStringLiteral("SalvarFiltro"), QStringLiteral("-1"), Screen),
              QStringLiteral("0"));
    EXPECT_EQ(other.read(CatHerramientas, QStringLiteral("FiltroActivoFrm"), QStringLiteral("-"), Screen),
              QStringLiteral("-"));
    EXPECT_EQ(other.read(CatHerramientas, QStringLiteral("FiltroActivoSql"), QString(), Screen),
              QStringLiteral("ESTATUS = 2"));
}

TEST_F(SettingsStoreTest, EachDatabaseKeepsItsOwnScreenSettings)
{
    store.setLinkKey(QStringLiteral("{11111111-aaaa}"));
    store.write(CatHerramientas, QStringLiteral("OrdenPor"), QStringLiteral("3"), Screen);

    // After switching keys, the value written under the first key is not seen and the default "0"
    // comes back. The write of "5" then lands under the second key only.
    store.setLinkKey(QStringLiteral("{22222222-bbbb}"));
    EXPECT_EQ(store.read(CatHerramientas, QStringLiteral("OrdenPor"), QStringLiteral("0"), Screen),
              QStringLiteral("0"));
    store.write(CatHerramientas, QStringLiteral("OrdenPor"), QStringLiteral("5"), Screen);

    // Switching back finds "3" again, so the second key's "5" never replaced it.
    store.setLinkKey(QStringLiteral("{11111111-aaaa}"));
    EXPECT_EQ(store.read(CatHerramientas, QStringLiteral("OrdenPor"), QStringLiteral("0"), Screen),
              QStringLiteral("3"));
    // The application form is shared by every database, and the screen form is apart from it.
    EXPECT_EQ(store.read(CatHerramientas, QStringLiteral("OrdenPor"), QStringLiteral("0"), App),
              QStringLiteral("0"));
}

TEST_F(SettingsStoreTest, SectionsOfTheScreenFormAreSeparate)
{
    store.setLinkKey(QStringLiteral("{A}"));
    store.write(CatHerramientas, QStringLiteral("FiltroActivo"), QStringLiteral("-1"), Screen);
    // The same value name in section 2 is not found, so sections do not share values.
    EXPECT_EQ(store.read(2, QStringLiteral("FiltroActivo"), QStringLiteral("0"), Screen),
              QStringLiteral("0"));
    EXPECT_EQ(store.read(CatHerramientas, QStringLiteral("FiltroActivo"), QStringLiteral("0"), Screen),
              QStringLiteral("-1"));
}

TEST_F(SettingsStoreTest, ValueNamesIgnoreCase)
{
    store.setLinkKey(QStringLiteral("{A}"));
    // The custody screens write one spelling and read the other.
    store.write(9, QStringLiteral("FiltroActivoSqlResg"), QStringLiteral("ID_EMPLEADO = 4"), Screen);
    // A value written under one spelling is read under another, so names match without regard to
    // case. The all-capitals write below replaces that same stored value.
    EXPECT_EQ(store.read(9, QStringLiteral("FiltroActivoSQLResg"), QString(), Screen),
              QStringLiteral("ID_EMPLEADO = 4"));
    store.write(9, QStringLiteral("FILTROACTIVOSQLRESG"), QStringLiteral("ID_EMPLEADO = 5"), Screen);
    EXPECT_EQ(store.read(9, QStringLiteral("filtroactivosqlresg"), QString(), Screen),
              QStringLiteral("ID_EMPLEADO = 5"));
}

TEST_F(SettingsStoreTest, DeleteRemovesOnlyTheAddressedValue)
{
    store.setLinkKey(QStringLiteral("{A}"));
    store.write(CatHerramientas, QStringLiteral("FiltroActivoSql"), QStringLiteral("screen"), Screen);
    store.write(0, QStringLiteral("FiltroActivoSql"), QStringLiteral("application"));

    // The name given in capitals still finds the application value, while the screen value of the
    // same name in section 1 survives.
    store.remove(0, QStringLiteral("FILTROACTIVOSQL"));
    EXPECT_EQ(store.read(0, QStringLiteral("FiltroActivoSql"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(store.read(CatHerramientas, QStringLiteral("FiltroActivoSql"), QStringLiteral("d"), Screen),
              QStringLiteral("screen"));
    // Removing a name that was never written has no visible effect and raises nothing.
    store.remove(CatHerramientas, QStringLiteral("NoSuchValue"), Screen); // no error
}

TEST_F(SettingsStoreTest, SectionNamesByNumber)
{
    // Numbers with no section, including 0 and negatives, give an empty name rather than an error.
    const std::pair<int, const char*> names[] = {
        {1, "CatHerramientas"},
        {2, "CatHerrEmpleados"},
        {3, "CatHerrAuxiliares"},
        {4, "ConfiguracionApl"},
        {6, "OpcCfgUsuarios"},
        {8, "MovimientoHerramienta"},
        {9, "ResguardoHerramienta"},
        {13, "HerrHistoria"},
        {15, "HerrExistencias"},
        {0, ""},
        {5, ""},
        {7, ""},
        {14, ""},
        {16, ""},
        {-1, ""},
    };
    for (const auto& [number, name] : names)
        EXPECT_EQ(modCfgAplicacion::sectionName(number), QString::fromLatin1(name)) << "section " << number;
}

TEST_F(SettingsStoreTest, GridEditColourAccessor)
{
    // Built-in defaults when nothing is stored.
    EXPECT_EQ(store.gridEditColor(2), 0x0000FFFFu);
    EXPECT_EQ(store.gridEditColor(5), 0x8000000Eu);
    EXPECT_EQ(store.gridEditColor(9), 0x00FFFF00u);

    // Any other value is written and answers 0; reading gives it back.
    EXPECT_EQ(store.gridEditColor(2, QStringLiteral("255")), 0u);
    EXPECT_EQ(store.gridEditColor(2), 255u);

    // "VO" answers the built-in default and leaves the stored value alone.
    EXPECT_EQ(store.gridEditColor(2, QStringLiteral("VO")), 0x0000FFFFu);
    EXPECT_EQ(store.gridEditColor(2), 255u);
    EXPECT_EQ(store.read(0, QStringLiteral("GridEditForeColorCaptura"), QString()), QStringLiteral("255"));

    // A stored text that is no colour falls back to the built-in default.
    store.write(0, QStringLiteral("GridEditForeColorNormal"), QStringLiteral("blanco"));
    EXPECT_EQ(store.gridEditColor(3), 0x00FFFFFFu);

    // Indexes without a default, such as 0 and 10, answer 0.
    EXPECT_EQ(store.gridEditColor(0), 0u);
    EXPECT_EQ(store.gridEditColor(10), 0u);
}

TEST(SettingsStoreErrors, AFailedWriteIsReportedAndNothingThrows)
{
    TestFolders dirs;
    // A plain file where the settings folder should be: nothing can be written below it.
    const QString blocker = dirs.path(QStringLiteral("blocker"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    QList<int> reported;
    modCfgAplicacion store(blocker + QStringLiteral("/config/toolcrib.ini"), {},
                           [&](const ServiceError& e, const QString&) { reported << e.messageNumber(); });
    store.write(0, QStringLiteral("HerrMnuListBar"), QStringLiteral("0"));
    // The failed write gives exactly one report, with message number 2053, and no exception.
    EXPECT_EQ(reported, QList<int>{2053});
    // Reading after the failure still works and gives the default.
    EXPECT_EQ(store.read(0, QStringLiteral("LastKeyFind"), QStringLiteral("114")), QStringLiteral("114"));
}

TEST(SettingsStoreErrors, AnUnparsableFileIsSetAsideOnceAndTheSettingsStartAnew)
{
    TestFolders dirs;
    const QString path = dirs.settingsFile();
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The first section header is never closed, so the content cannot be parsed.
        file.write("[Aplicacion\nherrmnulistbar=0\n[sin cerrar\n");
    }
    QList<int> reported;
    QStringList named;
    {
        // Kept in its own scope so this instance is destroyed before another one opens the same
        // file.
        modCfgAplicacion store(path, {}, [&](const ServiceError& e, const QString&) {
            reported << e.messageNumber();
            named << e.arguments();
        });
        store.write(0, QStringLiteral("HerrMnuListBar"), QStringLiteral("1"));
        store.write(0, QStringLiteral("LastKeyFind"), QStringLiteral("114"));
    }
    // The unreadable file yields one report, 2982, and the two writes after it report nothing.
    EXPECT_EQ(reported, QList<int>{2982}) << "one message, none for the writes";
    ASSERT_EQ(named.size(), 1);
    // The report's single argument is the path where the old file was set aside. Its name is the
    // settings file name plus ".ilegible-" and a suffix.
    EXPECT_TRUE(QFile::exists(named[0])) << "the old file is kept aside";
    EXPECT_TRUE(
        QFileInfo(named[0]).fileName().startsWith(QFileInfo(path).fileName() + QStringLiteral(".ilegible-")));
    modCfgAplicacion again(path);
    // A new instance reads the "1" written after the reset, so the fresh file holds the later
    // writes.
    EXPECT_EQ(again.read(0, QStringLiteral("HerrMnuListBar"), QString()), QStringLiteral("1"))
        << "the new file works";
}

} // namespace
