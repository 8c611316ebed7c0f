// The database settings store: defaults, writes, refresh across workstations, the company logo.
#include "clsSrvConfiguracion.h"
#include "BackendTest.h"

namespace {

// Refresca runs once in SetUp, so every test starts with the stored settings loaded.
class ConfiguracionTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped()) return;
        migrate();
        config = std::make_unique<clsSrvConfiguracion>(db());
        config->Refresca();
    }
    std::unique_ptr<clsSrvConfiguracion> config;
};

// A missing key gives the default. An empty value written later also falls back to the default
// instead of returning empty text.
TEST_P(ConfiguracionTest, ReadGivesTheDefaultForMissingAndEmptyValues)
{
    EXPECT_EQ(config->Lee(SeccionConfig::General, QStringLiteral("TiempoRefreshData"), QStringLiteral("10")),
              QStringLiteral("10"));
    config->Escribe(SeccionConfig::General, QStringLiteral("TiempoRefreshData"), QStringLiteral("25"));
    EXPECT_EQ(config->Lee(SeccionConfig::General, QStringLiteral("TiempoRefreshData"), QStringLiteral("10")),
              QStringLiteral("25"));
    config->Escribe(SeccionConfig::General, QStringLiteral("TiempoRefreshData"), QString());
    EXPECT_EQ(config->Lee(SeccionConfig::General, QStringLiteral("TiempoRefreshData"), QStringLiteral("10")),
              QStringLiteral("10"));
    // Sections keep their keys apart.
    config->Escribe(SeccionConfig::Empresa, QStringLiteral("Nombre"), QStringLiteral("Taller Ñandú, S.A."));
    // A key written under one section reads as empty under another.
    EXPECT_EQ(config->Lee(SeccionConfig::General, QStringLiteral("Nombre")), QString());
    EXPECT_EQ(config->Lee(SeccionConfig::Empresa, QStringLiteral("Nombre")),
              QStringLiteral("Taller Ñandú, S.A."));
}

TEST_P(ConfiguracionTest, RefreshSeesAnotherWorkstationsWrites)
{
    auto otherDb = openAgain();
    clsSrvConfiguracion other(*otherDb);
    other.Escribe(SeccionConfig::General, QStringLiteral("DecimalesMoneda"), QStringLiteral("4"));
    // The write from the second connection is not seen until Refresca reloads, so the old default
    // "2" is still returned.
    EXPECT_EQ(config->Lee(SeccionConfig::General, QStringLiteral("DecimalesMoneda"), QStringLiteral("2")),
              QStringLiteral("2"));
    config->Refresca();
    EXPECT_EQ(config->Lee(SeccionConfig::General, QStringLiteral("DecimalesMoneda"), QStringLiteral("2")),
              QStringLiteral("4"));
}

// Only the company name ends the missing state; a department alone leaves it true.
TEST_P(ConfiguracionTest, InitialDataIsMissingUntilTheCompanyHasAName)
{
    EXPECT_TRUE(config->FaltanDatosIniciales());
    config->Escribe(SeccionConfig::Empresa, QStringLiteral("Departamento"), QStringLiteral("Mantenimiento"));
    EXPECT_TRUE(config->FaltanDatosIniciales());
    config->Escribe(SeccionConfig::Empresa, QStringLiteral("Nombre"), QStringLiteral("Taller"));
    EXPECT_FALSE(config->FaltanDatosIniciales());
}

TEST_P(ConfiguracionTest, LogoIsStoredReplacedAndRemoved)
{
    EXPECT_EQ(config->ObtenLogo().recordCount(), 0);
    // Explicit lengths keep the embedded zero bytes, which would otherwise end the literal early.
    config->GuardaLogo(QByteArray("\x89PNG\r\n\x1a\n\0first", 14), QStringLiteral("png"));
    config->GuardaLogo(QByteArray("\xff\xd8\xff\0second", 10), QStringLiteral("jpg"));
    RecordSet logo = config->ObtenLogo();
    // The second save replaces the first, so one row holds the second bytes and format.
    ASSERT_EQ(logo.recordCount(), 1);
    EXPECT_EQ(logo.value(u"IMAGEN"), Value(QByteArray("\xff\xd8\xff\0second", 10)));
    EXPECT_EQ(logo.value(u"formato"), Value(QStringLiteral("jpg")));
    config->EliminaLogo();
    EXPECT_EQ(config->ObtenLogo().recordCount(), 0);
}

TOOLCRIB_INSTANTIATE_BACKENDS(ConfiguracionTest);

// Numbers 4, 0 and 99 give empty text; only the other numbers in the table name a section.
TEST(SeccionConfig, NumbersNameTheSections)
{
    const std::pair<int, const char*> cases[] = {
        {1, "GENERAL"},     {2, "EMPRESA"},      {3, "ALMACEN"}, {4, ""},
        {5, "QZINTERFACE"}, {6, "HERRAMIENTAS"}, {0, ""},        {99, ""}};
    for (const auto& [number, name] : cases)
        EXPECT_EQ(SeccionConfig::porNumero(number), QString::fromLatin1(name)) << number;
}

} // namespace
