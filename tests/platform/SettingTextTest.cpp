/*
 * Checks SettingText, which turns stored setting text into booleans, 32-bit colour values and
 * decimal masks and back, returning no value for text it cannot read.
 */
#include "SettingText.h"

#include <gtest/gtest.h>

namespace {

struct BoolCase
{
    const char* text;
    std::optional<bool> expected;
};

TEST(SettingText, BooleansFollowTheClassicConversion)
{
    // Any number reads by whether it is nonzero, so "2" is true and "0.0" is false; surrounding
    // blanks are trimmed, "True" and "FALSE" are read, and any other text, empty included, gives
    // no value.
    const BoolCase cases[] = {
        {"-1", true},       {"0", false},         {"1", true},           {"2", true},
        {" 0 ", false},     {"True", true},       {"FALSE", false},      {"0.0", false},
        {"", std::nullopt}, {"sí", std::nullopt}, {"-1x", std::nullopt},
    };
    for (const BoolCase& c : cases)
        EXPECT_EQ(SettingText::toBool(QString::fromUtf8(c.text)), c.expected) << "text: " << c.text;
    // With a second argument, toBool returns it in place of no value.
    EXPECT_TRUE(SettingText::toBool(QStringLiteral("garbage"), true)) << "the fallback";
    EXPECT_EQ(SettingText::fromBool(true), QStringLiteral("-1"));
}

struct UIntCase
{
    const char* text;
    std::optional<quint32> expected;
};

TEST(SettingText, ColoursReadTheSameWrittenSignedUnsignedOrHex)
{
    // Signed and unsigned decimals that fit in 32 bits are both accepted, so -2147483643 and
    // 2147483653 read as the same value; hex is read after 0x or &H.
    const UIntCase cases[] = {
        {"65535", 0x0000FFFFu},
        {"-2147483643", 0x80000005u}, // a system colour written as a signed 32-bit number
        {"2147483653", 0x80000005u},
        {"0x8000000C", 0x8000000Cu},
        {"&HFFFF&", std::nullopt}, // a trailing type mark is not a number
        {"&H80000008", 0x80000008u},
        {"4294967296", std::nullopt}, // does not fit in 32 bits
        {"-2147483649", std::nullopt},
        {"", std::nullopt},
        {"12abc", std::nullopt},
    };
    for (const UIntCase& c : cases)
        EXPECT_EQ(SettingText::toUInt32(QString::fromLatin1(c.text)), c.expected) << "text: " << c.text;
    // Written back as the same signed text, so the round trip is exact.
    EXPECT_EQ(SettingText::fromUInt32(0x80000005u), QStringLiteral("-2147483643"));
    // Even 0xFFFFFFFF goes out as signed text and reads back exactly.
    EXPECT_EQ(SettingText::toUInt32(SettingText::fromUInt32(0xFFFFFFFFu)), 0xFFFFFFFFu);
}

TEST(SettingText, NumberMasksHaveOneZeroPerDecimal)
{
    // The mask has one zero per decimal, so "0" gives an empty mask, and a negative or non-numeric
    // count gives no value.
    EXPECT_EQ(SettingText::toNumberMask(QStringLiteral("2")), QStringLiteral("00"));
    EXPECT_EQ(SettingText::toNumberMask(QStringLiteral("0")), QString());
    EXPECT_EQ(SettingText::toNumberMask(QStringLiteral("-1")), std::nullopt);
    EXPECT_EQ(SettingText::toNumberMask(QStringLiteral("dos")), std::nullopt);
}

} // namespace
