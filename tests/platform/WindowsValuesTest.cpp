/*
 * Checks the conversions between Windows integer values and Qt values: virtual-key codes to and
 * from Qt::Key, and COLORREF values to and from QColor. A value carrying the system-colour flag is
 * resolved through a QPalette rather than read from its bytes. Each test walks a table of pairs
 * and attaches the failing input to the assertion.
 */
#include "WindowsValues.h"

#include <gtest/gtest.h>

namespace {

using namespace WindowsValues;

TEST(WindowsValues, KeyCodes)
{
    // Number-pad digits map to the same Qt keys as the main row, so 96 and 48 both give Key_0.
    // Unmapped codes give Key_unknown, and so does a code past 255 such as 91 + 256.
    const std::pair<quint32, Qt::Key> cases[] = {
        {112, Qt::Key_F1},      {113, Qt::Key_F2},     {114, Qt::Key_F3},     {115, Qt::Key_F4},
        {119, Qt::Key_F8},      {123, Qt::Key_F12},    {124, Qt::Key_F13},    {65, Qt::Key_A},
        {90, Qt::Key_Z},        {48, Qt::Key_0},       {57, Qt::Key_9},       {96, Qt::Key_0}, // number pad 0
        {105, Qt::Key_9},       {45, Qt::Key_Insert},  {46, Qt::Key_Delete},  {13, Qt::Key_Return},
        {27, Qt::Key_Escape},   {32, Qt::Key_Space},   {33, Qt::Key_PageUp},  {34, Qt::Key_PageDown},
        {35, Qt::Key_End},      {36, Qt::Key_Home},    {37, Qt::Key_Left},    {40, Qt::Key_Down},
        {8, Qt::Key_Backspace}, {9, Qt::Key_Tab},      {107, Qt::Key_Plus},   {109, Qt::Key_Minus},
        {0, Qt::Key_unknown},   {58, Qt::Key_unknown}, {64, Qt::Key_unknown}, {91 + 256, Qt::Key_unknown},
    };
    for (const auto& [vk, key] : cases)
        EXPECT_EQ(keyFromVirtualKey(vk), key) << "virtual key " << vk;
}

TEST(WindowsValues, KeysRoundTripBackToTheirCodes)
{
    // Each of these codes must come back unchanged, so keyFromVirtualKey has to return a key that
    // virtualKeyFromKey maps to that very code.
    for (quint32 vk :
         {8u, 9u, 13u, 27u, 32u, 45u, 46u, 48u, 57u, 65u, 90u, 112u, 113u, 123u, 135u, 144u, 145u})
        EXPECT_EQ(virtualKeyFromKey(keyFromVirtualKey(vk)), vk) << "virtual key " << vk;
    // Key_Enter shares 13 with Key_Return, while a key with no mapping gives 0.
    EXPECT_EQ(virtualKeyFromKey(Qt::Key_Enter), 13u);
    EXPECT_EQ(virtualKeyFromKey(Qt::Key_Launch0), 0u);
}

TEST(WindowsValues, ColorRefIsBlueGreenRed)
{
    // A default palette is enough here, since the plain COLORREF cases below expect fixed colours
    // whatever the palette holds.
    const QPalette palette;
    // The low byte is red, the next byte green and the next blue, so 0x00123456 gives red 0x56,
    // green 0x34 and blue 0x12.
    const std::pair<quint32, QColor> cases[] = {
        {0x0000FFFF, QColor(255, 255, 0)}, // yellow
        {0x000000FF, QColor(255, 0, 0)},   {0x00FF0000, QColor(0, 0, 255)},
        {0x00FFFF00, QColor(0, 255, 255)}, {0x00FFFFFF, QColor(255, 255, 255)},
        {0x00000000, QColor(0, 0, 0)},     {0x00123456, QColor(0x56, 0x34, 0x12)},
    };
    for (const auto& [ref, color] : cases) {
        EXPECT_EQ(colorFromColorRef(ref, palette), color) << std::hex << ref;
        // The reverse conversion must give back the same value, so every case keeps its top byte
        // at zero.
        EXPECT_EQ(colorRefFromColor(color), ref) << std::hex << ref;
    }
}

TEST(WindowsValues, SystemColoursComeFromThePalette)
{
    // A palette with a distinct colour in every role, so a wrong role cannot pass by accident.
    QPalette palette;
    int n = 1;
    // The colour for the n-th role is n * 997 masked to 24 bits (the product binds before &). The
    // first role gets 997, and no two roles share a value while n stays this small.
    for (int g = 0; g < QPalette::NColorGroups; ++g)
        for (int r = 0; r < QPalette::NColorRoles; ++r)
            palette.setColor(static_cast<QPalette::ColorGroup>(g), static_cast<QPalette::ColorRole>(r),
                             QColor::fromRgb(n++ * 997 & 0xFFFFFF));

    // Each system value is 0x80000000 plus an index, and it is expected to resolve to the listed
    // role in the Active group.
    const std::pair<quint32, QPalette::ColorRole> cases[] = {
        {0x80000005, QPalette::Base}, // window background
        {0x80000008, QPalette::Text}, // window text
        {0x8000000C, QPalette::Dark}, // application workspace
        {0x8000000D, QPalette::Highlight},  {0x8000000E, QPalette::HighlightedText},
        {0x8000000F, QPalette::Button}, // button face
        {0x80000012, QPalette::ButtonText}, {0x80000018, QPalette::ToolTipBase},
    };
    for (const auto& [value, role] : cases) {
        EXPECT_TRUE(isSystemColor(value));
        EXPECT_EQ(colorFromColorRef(value, palette), palette.color(QPalette::Active, role))
            << std::hex << value;
    }
    // Index 0x11 is the one case taken from the Disabled group rather than the Active one.
    EXPECT_EQ(colorFromColorRef(0x80000011, palette), palette.color(QPalette::Disabled, QPalette::Text))
        << "grey text";
    // An index past the last mapped one, or an index of 0xFF, gives an invalid QColor rather than
    // a fallback colour.
    EXPECT_FALSE(colorFromColorRef(0x80000019, palette).isValid()) << "25 names no colour";
    EXPECT_FALSE(colorFromColorRef(0x800000FF, palette).isValid());
    // A value with a top-byte bit other than the flag is rejected too, and a plain COLORREF is not
    // counted as a system colour.
    EXPECT_FALSE(colorFromColorRef(0x01000000, palette).isValid())
        << "neither a COLORREF nor a system colour";
    EXPECT_FALSE(isSystemColor(0x0000FFFF));
}

} // namespace
