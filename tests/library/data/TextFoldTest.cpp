/*
 * Checks that foldText upper-cases the way QString::toUpper does, keeping accents and expanding ß
 * and ﬁ into several letters, and that compareCodePoints orders by code point instead of by UTF-16
 * unit. foldInto writes into a caller's buffer, replacing everything it held.
 */
#include "TextFold.h"

#include <gtest/gtest.h>

namespace {

TEST(TextFold, FoldsCaseButKeepsAccents)
{
    struct Case
    {
        const char16_t* text;
        const char16_t* folded;
    } cases[] = {
        {u"ñandú", u"ÑANDÚ"},
        {u"ÑANDÚ", u"ÑANDÚ"},
        {u"nandu", u"NANDU"},
        {u"straße", u"STRASSE"},
        {u"ﬁn", u"FIN"},
        {u"o'brien-7", u"O'BRIEN-7"},
        {u"", u""},
        {u"ǆ", u"Ǆ"},
        {u"\U00010428", u"\U00010400"}, // Deseret
    };
    for (const Case& c : cases) {
        EXPECT_EQ(foldText(QString::fromUtf16(c.text)), QString::fromUtf16(c.folded))
            << QString::fromUtf16(c.text).toStdString();
    }
}

// The databases' tc_fold and the in-memory comparisons must be QString::toUpper, code point by code point,
// for every code point there is.
TEST(TextFold, AgreesWithQtUpperCasingForEveryCodePoint)
{
    int differences = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        // Lone surrogates are not code points, so the range is skipped; only the first four
        // differences are reported, but all are counted.
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const QString one = QString::fromUcs4(&c, 1);
        if (foldText(one) != one.toUpper() && ++differences < 5)
            ADD_FAILURE() << "code point " << std::hex << quint32(c);
    }
    EXPECT_EQ(differences, 0);
}

TEST(TextFold, FoldIntoReusesTheBufferAndReplacesItsContents)
{
    std::u16string buffer = u"leftover text that is longer";
    foldInto(u"ab", buffer);
    EXPECT_EQ(buffer, u"AB");
}

TEST(TextFold, OrdersByCodePoint)
{
    struct Case
    {
        const char16_t* a;
        const char16_t* b;
        int sign;
    } cases[] = {
        {u"A", u"B", -1},
        {u"AB", u"A", 1},
        {u"", u"", 0},
        {u"Z", u"Á", -1},               // U+005A before U+00C1
        {u"\uFFFD", u"\U00010000", -1}, // a surrogate pair is a higher code point than U+FFFD
        {u"\U0001F600", u"\uE000", 1},
    };
    for (const Case& c : cases) {
        // U+10000 is the UTF-16 pair D800 DC00, which would sort below U+FFFD unit by unit; by
        // code point it sorts above.
        const int r = compareCodePoints(QStringView(c.a), QStringView(c.b));
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << QString::fromUtf16(c.a).toStdString();
    }
}

} // namespace
