// The users screen's rules: the password rule and the rights grid built from the stored rows.
#include "ReglasUsuarios.h"
#include "RecordSetDump.h"
#include "clsSrvUsuarios.h"

#include <gtest/gtest.h>

namespace {

// validaClave returns 0 or the message that refuses the pair. Empty gives 2168 and a mismatch
// gives 2850, while fewer than eight characters or a missing letter or digit gives 2851. Accented
// letters count as letters, and the comparison of the two entries is case-sensitive.
TEST(ReglasUsuariosTest, PasswordRule)
{
    const struct
    {
        const char* label;
        QString clave;
        QString repetida;
        int message;
    } cases[] = {
        {"empty", QString(), QString(), 2168},
        {"typed differently", QStringLiteral("martillo42"), QStringLiteral("martillo24"), 2850},
        {"seven characters", QStringLiteral("martil4"), QStringLiteral("martil4"), 2851},
        {"no digit", QStringLiteral("martillos"), QStringLiteral("martillos"), 2851},
        {"no letter", QStringLiteral("12345678"), QStringLiteral("12345678"), 2851},
        {"eight with letters and digits", QStringLiteral("martil42"), QStringLiteral("martil42"), 0},
        {"accented letters count", QStringLiteral("ñandú123"), QStringLiteral("ñandú123"), 0},
        {"case matters when repeating", QStringLiteral("Martillo42"), QStringLiteral("martillo42"), 2850},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReglasUsuarios::validaClave(c.clave, c.repetida), c.message) << c.label;
    // validaRetiro refuses with 2852 when its two arguments are equal.
    EXPECT_EQ(ReglasUsuarios::validaRetiro(5, 5), 2852);
    EXPECT_EQ(ReglasUsuarios::validaRetiro(5, 6), 0);
}

TEST(ReglasUsuariosTest, TheRightsGridShowsEveryModuleAndGrantsWhatHasNoRow)
{
    RecordSet guardados(clsSrvUsuarios::columnasPermisos());
    guardados.addNew();
    guardados.setValue(u"ID_GRUPO", 2);
    guardados.setValue(u"ID_MODULO", 8);
    guardados.setValue(u"EJECUCION", true);
    guardados.setValue(u"ALTAS", false);
    guardados.setValue(u"MODIFICACION", false);
    guardados.setValue(u"BAJAS", false);
    guardados.setValue(u"REPORTES", true);
    guardados.update();
    // The grid has one row per listed module, in list order. A stored row for the same group and
    // module supplies its five flags, and any pair without one, such as group 1 on module 8, gets
    // every flag true.
    const RecordSet rejilla = ReglasUsuarios::rejillaPermisos({{1, 1, QStringLiteral("Herramientas")},
                                                               {2, 8, QStringLiteral("Movimientos")},
                                                               {1, 8, QStringLiteral("Otro")}},
                                                              guardados);
    EXPECT_EQ(dump(rejilla),
              "1 1 Herramientas true true true true true | 2 8 Movimientos true false false false true | "
              "1 8 Otro true true true true true");
}

} // namespace
