/*
 * Checks how start-up settings are read and kept. GeneralSettings and CompanyData take their
 * values through a ConfigReader callback, served here by FakeConfig from a map. AppearanceSettings
 * reads a modCfgAplicacion store. AppFolders works out the working folder set and creates it, and
 * AppState switches to an administrator when the database has no users. The settings tests check
 * the fallback values and also the exact order and count of keys asked for, so adding, dropping or
 * reordering a read in a loader changes these expectations.
 */
#include "AppState.h"

#include "TestFolders.h"
#include "clsValoresOmision.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// A database configuration held in a map: "SECTION/Key" -> text. Records what was asked for.
struct FakeConfig
{
    // Keys are the joined "SECTION/Key" text, so a value stored under any other spelling is never
    // found.
    QHash<QString, QString> values;
    // Every call appends its key, repeats included, so a test can compare both the count and the
    // order of reads.
    QStringList asked;

    ConfigReader reader()
    {
        // The lambda captures this, so the reader must not outlive the FakeConfig it came from;
        // each test keeps the config alive through the whole load.
        return [this](const QString& section, const QString& key, const QString& def) {
            asked << section + u'/' + key;
            const QString v = values.value(section + u'/' + key);
            // An empty stored value counts as missing and yields the loader's default, so a test
            // cannot store an empty string to override a default.
            return v.isEmpty() ? def : v;
        };
    }
};

TEST(GeneralSettings, ADatabaseThatStoredNothingGivesTheDefaults)
{
    FakeConfig config;
    const GeneralSettings s = GeneralSettings::load(config.reader());
    // DecimalesMoneda falls back to the mask "00", while DecimalesCantidades falls back to an
    // empty mask, the same result SettingText::toNumberMask gives for "0".
    EXPECT_EQ(s.DecimalesMoneda, QStringLiteral("00"));
    EXPECT_EQ(s.DecimalesCantidades, QString());
    EXPECT_EQ(s.TiempoRefreshData, 10);
    EXPECT_TRUE(s.PermitRegistCatEnLinea);
    EXPECT_FALSE(s.GuardaTransaccionPorUsuario);
    EXPECT_FALSE(s.CreaCampoAddCatHerr);
    EXPECT_TRUE(s.RespaldoAutomatico);
    EXPECT_EQ(s.RespaldoFrecuenciaDias, 30);
    // FormatoFechaGen is asked for, as the list below shows, but its fallback is not checked here.
    EXPECT_TRUE(s.RespaldoFechaUltimo.isEmpty());
    // Every key of the general section, in the order start-up reads them.
    EXPECT_EQ(config.asked,
              (QStringList{"GENERAL/DecimalesMoneda", "GENERAL/DecimalesCantidades",
                           "GENERAL/TiempoRefreshData", "GENERAL/FormatoFechaGen",
                           "GENERAL/PermitRegistCatEnLinea", "GENERAL/GuardaTransaccionPorUsuario",
                           "GENERAL/CreaCampoAddCatHerr", "GENERAL/RespaldoAutomatico",
                           "GENERAL/RespaldoFechaUltimo", "GENERAL/RespaldoFrecuenciaDias"}));
}

TEST(GeneralSettings, StoredTextsBecomeTheirForms)
{
    FakeConfig config;
    // Booleans are stored in several spellings ("0", "1", "-1", "False"), and each must read as
    // the classic conversion gives it.
    config.values = {{"GENERAL/DecimalesMoneda", "4"},
                     {"GENERAL/DecimalesCantidades", "2"},
                     {"GENERAL/TiempoRefreshData", "255"},
                     {"GENERAL/FormatoFechaGen", "dd/MM/yyyy"},
                     {"GENERAL/PermitRegistCatEnLinea", "0"},
                     {"GENERAL/GuardaTransaccionPorUsuario", "1"},
                     {"GENERAL/CreaCampoAddCatHerr", "-1"},
                     {"GENERAL/RespaldoAutomatico", "False"},
                     {"GENERAL/RespaldoFechaUltimo", "2024-03-01"},
                     {"GENERAL/RespaldoFrecuenciaDias", "7"}};
    const GeneralSettings s = GeneralSettings::load(config.reader());
    // A stored count of decimals becomes a mask with one zero per decimal: "4" gives "0000" and
    // "2" gives "00".
    EXPECT_EQ(s.DecimalesMoneda, QStringLiteral("0000"));
    EXPECT_EQ(s.DecimalesCantidades, QStringLiteral("00"));
    // 255 is kept; the next test shows that 256 is refused.
    EXPECT_EQ(s.TiempoRefreshData, 255);
    EXPECT_EQ(s.FormatoFechaGen, QStringLiteral("dd/MM/yyyy"));
    EXPECT_FALSE(s.PermitRegistCatEnLinea);
    EXPECT_TRUE(s.GuardaTransaccionPorUsuario);
    EXPECT_TRUE(s.CreaCampoAddCatHerr);
    EXPECT_FALSE(s.RespaldoAutomatico);
    EXPECT_EQ(s.RespaldoFechaUltimo, QStringLiteral("2024-03-01"));
    EXPECT_EQ(s.RespaldoFrecuenciaDias, 7);
}

TEST(GeneralSettings, TextsOutOfTheirRangeLeaveTheDefault)
{
    FakeConfig config;
    config.values = {{"GENERAL/TiempoRefreshData", "256"}, // does not fit in 8 bits
                     {"GENERAL/DecimalesMoneda", "dos"},
                     {"GENERAL/RespaldoFrecuenciaDias", "40000"},
                     {"GENERAL/RespaldoAutomatico", "quizá"}};
    const GeneralSettings s = GeneralSettings::load(config.reader());
    // Each unusable text leaves only its own field at the fallback: 256 gives 10, "dos" gives
    // "00", 40000 gives 30 and "quizá" gives true.
    EXPECT_EQ(s.TiempoRefreshData, 10);
    EXPECT_EQ(s.DecimalesMoneda, QStringLiteral("00"));
    EXPECT_EQ(s.RespaldoFrecuenciaDias, 30);
    EXPECT_TRUE(s.RespaldoAutomatico);
}

TEST(CompanyData, ReadsTheSixFieldsOfEmpresa)
{
    FakeConfig config;
    // Only two of the six fields are stored; the rest must come back empty, yet all six keys are
    // still asked for.
    config.values = {{"EMPRESA/Nombre", "Talleres Núñez"}, {"EMPRESA/Domicilio", "Calle 1\nCentro"}};
    const CompanyData c = CompanyData::load(config.reader());
    EXPECT_EQ(c.Nombre, QStringLiteral("Talleres Núñez"));
    // A line break inside a stored value is kept as it is.
    EXPECT_EQ(c.Domicilio, QStringLiteral("Calle 1\nCentro"));
    EXPECT_TRUE(c.Rfc.isEmpty());
    EXPECT_EQ(config.asked.size(), 6);
}

TEST(AppearanceSettings, DefaultsAndStoredValues)
{
    TestFolders dirs;
    // The store is opened on the file TestFolders gives, which starts with no values, so the first
    // load shows every default.
    modCfgAplicacion store(dirs.settingsFile());
    AppearanceSettings a = AppearanceSettings::load(store);
    EXPECT_EQ(a.BackColorFormMDI, clsValoresOmision::defaultColor(1));
    EXPECT_EQ(a.BackColorListBar, clsValoresOmision::defaultColor(2));
    EXPECT_EQ(a.LastKeyInsert, 113u);
    EXPECT_EQ(a.LastKeyDelete, 119u);
    EXPECT_TRUE(a.AltaCatEnLinea);
    // Grid values are numbered from 1 in gridDefault and gridKey but held from 0 in the grid
    // array, hence i - 1.
    for (int i = 1; i <= AppearanceSettings::GridValueCount; ++i)
        EXPECT_EQ(a.grid[static_cast<std::size_t>(i - 1)], clsValoresOmision::gridDefault(i))
            << "grid value " << i;

    // Values are written under section 0, and the reload below sees them, so load reads these keys
    // from that section.
    store.write(0, QStringLiteral("LastKeyInsert"), QStringLiteral("45"));
    // A colour stored as signed text reads back as its unsigned 32-bit value: -2147483640 becomes
    // 0x80000008.
    store.write(0, QStringLiteral("grTextoSeleccion"), QStringLiteral("-2147483640")); // 0x80000008
    store.write(0, QStringLiteral("AltaCatEnLinea"), QStringLiteral("0"));
    a = AppearanceSettings::load(store);
    EXPECT_EQ(a.LastKeyInsert, 45u);
    // grTextoSeleccion is grid value 13, so it lands at index 12.
    EXPECT_EQ(a.grid[12], 0x80000008u);
    EXPECT_FALSE(a.AltaCatEnLinea);
}

TEST(AppearanceSettings, GridKeysInTheirOrder)
{
    // gridKey counts from 1 and gives an empty name past the last key, here 14.
    EXPECT_EQ(AppearanceSettings::gridKey(1), QStringLiteral("grAlternarRenglones"));
    EXPECT_EQ(AppearanceSettings::gridKey(5), QStringLiteral("grFondoAlternoMalla"));
    EXPECT_EQ(AppearanceSettings::gridKey(13), QStringLiteral("grTextoSeleccion"));
    EXPECT_TRUE(AppearanceSettings::gridKey(14).isEmpty());
}

TEST(AppFolders, MissingFoldersAreCreatedAndExistingOnesLeftAlone)
{
    QTemporaryDir root;
    const AppFolders folders = AppFolders::under(root.path());
    // The templates folder is made beforehand with a file in it, to show that ensureExist leaves
    // an existing folder's contents alone.
    ASSERT_TRUE(QDir().mkpath(folders.templates));
    QFile kept(QDir(folders.templates).filePath(QStringLiteral("imagenes.plantilla")));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("x");
    kept.close();

    // ensureExist returns the folders it could not create, so an empty list means every folder is
    // in place, on the first run and on the second.
    EXPECT_TRUE(folders.ensureExist().isEmpty());
    for (const QString& folder : folders.all())
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    EXPECT_TRUE(kept.exists()) << "an existing folder keeps its files";
    EXPECT_TRUE(folders.ensureExist().isEmpty()) << "a second run finds everything in place";

    // Every fixed file sits in its own folder.
    EXPECT_EQ(QFileInfo(folders.errorLogPath()).absolutePath(), folders.data);
    EXPECT_EQ(QFileInfo(folders.rightsCachePath()).absolutePath(), folders.cache);
    // Only the file name of the link reference is checked, not its folder.
    EXPECT_EQ(QFileInfo(folders.linkReferenceFile()).fileName(), QStringLiteral("BaseQZ90.ref"));
}

TEST(AppFolders, AFolderThatCannotBeCreatedIsListed)
{
    QTemporaryDir root;
    QFile blocker(QDir(root.path()).filePath(QStringLiteral("data")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the data folder should be
    blocker.close();
    const AppFolders folders = AppFolders::under(root.path());
    const QStringList failed = folders.ensureExist();
    // A plain file named data blocks the data folder, and reports fails with it; config does not
    // depend on it and is still made.
    EXPECT_TRUE(failed.contains(folders.data));
    EXPECT_TRUE(failed.contains(folders.reports));
    EXPECT_FALSE(failed.contains(folders.config));
}

TEST(AppFolders, StandardFoldersHonourTestMode)
{
    // Test mode makes QStandardPaths return paths under a .qttest folder, so standard() stays out
    // of the user's own folders.
    QStandardPaths::setTestModeEnabled(true);
    const AppFolders f = AppFolders::standard();
    EXPECT_TRUE(f.data.contains(QStringLiteral(".qttest"))) << f.data.toStdString();
    // The reports folder lies inside the data folder.
    EXPECT_TRUE(f.reports.startsWith(f.data));
    EXPECT_FALSE(f.config.isEmpty());
    EXPECT_FALSE(f.cache.isEmpty());
}

TEST(AppState, ADatabaseWithoutUsersWorksAsAdministrator)
{
    AppState state;
    state.userId = 7;
    state.userName = QStringLiteral("ana");
    // setNoUsers overwrites whatever user was set before with id -1, the name Administrador and
    // administrator rights.
    state.setNoUsers();
    EXPECT_EQ(state.userId, -1);
    EXPECT_EQ(state.userName, QStringLiteral("Administrador"));
    EXPECT_TRUE(state.isAdministrator);
}

} // namespace
