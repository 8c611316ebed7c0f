// Reading the numbers typed in the capture grids, with the workstation's decimal separator.

#include "CapturaTexto.h"

#include <gtest/gtest.h>

namespace {

TEST(CapturaTexto, TypedNumbersReadWithEitherSeparator)
{
    // Each case is a separator setting, the typed text and the expected value; no value means the
    // text must be refused.
    struct Caso
    {
        const char* separador;
        const char* tecleado;
        std::optional<const char*> valor;
    };
    // Either separator reads as decimal under either setting, but text with both separators, or a
    // comma under the point setting, is refused. Blank reads as 0 and padding is trimmed. 0,00005
    // comes back as 0.0001, since the decimal type keeps four places.
    const Caso casos[] = {
        {".", "12.5", "12.5"}, {".", " 3 ", "3"},          {".", "", "0"},     {",", "12,5", "12.5"},
        {",", "12.5", "12.5"}, {",", "1.000,5", {}},       {".", "1,000", {}}, {".", "abc", {}},
        {".", "-2", "-2"},     {",", "0,00005", "0.0001"},
    };
    for (const Caso& c : casos) {
        const auto leido = leeNumeroCapturado(QString::fromUtf8(c.tecleado), QString::fromUtf8(c.separador));
        if (!c.valor) {
            EXPECT_FALSE(leido) << c.tecleado;
            continue;
        }
        ASSERT_TRUE(leido) << c.tecleado;
        EXPECT_EQ(*leido, *Decimal4::parse(QString::fromUtf8(*c.valor))) << c.tecleado;
    }
}

TEST(CapturaTexto, ValuesShowAsTheEditorsShowThem)
{
    // An empty value shows as an empty text. textoNumeroCapturado pads to the decimals given, so
    // 2.5 at 2 places under a comma reads "2,50". decimalesDeMascara counts the mask's places:
    // "00" gives 2, an empty mask 0.
    EXPECT_EQ(ConvierteTexto(Value()), QString());
    EXPECT_EQ(ConvierteTexto(Value(qint64(7))), QStringLiteral("7"));
    EXPECT_EQ(ponSeparadorDecimal(QStringLiteral("1.5"), QStringLiteral(",")), QStringLiteral("1,5"));
    EXPECT_EQ(textoNumeroCapturado(*Decimal4::parse(u"2.5"), 2, QStringLiteral(",")), QStringLiteral("2,50"));
    EXPECT_EQ(textoNumeroCapturado(Decimal4::fromInt(3), 0, QStringLiteral(".")), QStringLiteral("3"));
    EXPECT_EQ(ObtenSeparadorDecimal(QLocale(QLocale::Spanish, QLocale::Spain)), QStringLiteral(","));
    EXPECT_EQ(ObtenSeparadorDecimal(QLocale(QLocale::Spanish, QLocale::Mexico)), QStringLiteral("."));
    EXPECT_EQ(decimalesDeMascara(QStringLiteral("00")), 2);
    EXPECT_EQ(decimalesDeMascara(QString()), 0);
}

} // namespace
