/*
 * Translates Windows virtual key codes to Qt keys and back, and COLORREF or system colour values
 * to QColor and back. Both key directions first test the contiguous runs by offset arithmetic,
 * then Scroll Lock, then scan the named table; a code found nowhere gives Qt::Key_unknown or 0.
 * Reading a colour splits on the high byte: zero means packed RGB, and the system flag goes
 * through paletteColorOf to a role of the caller's palette.
 */
#include "WindowsValues.h"

#include <array>

namespace WindowsValues {

namespace {

// One code paired with its Qt key; both directions scan the table, and the first match wins.
struct KeyPair
{
    quint32 virtualKey;
    Qt::Key key;
};

// Codes that are not a run of letters, digits, number pad digits or function keys.
constexpr std::array<KeyPair, 37> NamedKeys = {{
    {0x08, Qt::Key_Backspace}, {0x09, Qt::Key_Tab},     {0x0C, Qt::Key_Clear},    {0x0D, Qt::Key_Return},
    {0x10, Qt::Key_Shift},     {0x11, Qt::Key_Control}, {0x12, Qt::Key_Alt},      {0x13, Qt::Key_Pause},
    {0x14, Qt::Key_CapsLock},  {0x1B, Qt::Key_Escape},  {0x20, Qt::Key_Space},    {0x21, Qt::Key_PageUp},
    {0x22, Qt::Key_PageDown},  {0x23, Qt::Key_End},     {0x24, Qt::Key_Home},     {0x25, Qt::Key_Left},
    {0x26, Qt::Key_Up},        {0x27, Qt::Key_Right},   {0x28, Qt::Key_Down},     {0x29, Qt::Key_Select},
    {0x2A, Qt::Key_Printer},   {0x2B, Qt::Key_Execute}, {0x2C, Qt::Key_Print},    {0x2D, Qt::Key_Insert},
    {0x2E, Qt::Key_Delete},    {0x2F, Qt::Key_Help},    {0x5B, Qt::Key_Super_L},  {0x5C, Qt::Key_Super_R},
    {0x5D, Qt::Key_Menu},      {0x5F, Qt::Key_Sleep},   {0x6A, Qt::Key_Asterisk}, {0x6B, Qt::Key_Plus},
    {0x6C, Qt::Key_Comma},     {0x6D, Qt::Key_Minus},   {0x6E, Qt::Key_Period},   {0x6F, Qt::Key_Slash},
    {0x90, Qt::Key_NumLock},
}};
constexpr KeyPair ScrollLock = {0x91, Qt::Key_ScrollLock};

// Start of each contiguous run; the functions add the offset inside it, so code 0x43 is VkLetterA
// + 2, which gives Qt::Key_A + 2, Qt::Key_C.
constexpr quint32 VkDigit0 = 0x30, VkLetterA = 0x41, VkNumpad0 = 0x60, VkF1 = 0x70;
constexpr quint32 FunctionKeyCount = 24; // F1..F24

} // namespace

Qt::Key keyFromVirtualKey(quint32 vk)
{
    if (vk >= VkDigit0 && vk <= VkDigit0 + 9) return static_cast<Qt::Key>(Qt::Key_0 + (vk - VkDigit0));
    if (vk >= VkLetterA && vk <= VkLetterA + 25) return static_cast<Qt::Key>(Qt::Key_A + (vk - VkLetterA));
    // Number pad digits 0x60..0x69 land on the same Qt::Key_0..Key_9 as the top row, so
    // virtualKeyFromKey maps them back to 0x30..0x39, not to the pad.
    if (vk >= VkNumpad0 && vk <= VkNumpad0 + 9) return static_cast<Qt::Key>(Qt::Key_0 + (vk - VkNumpad0));
    // With 24 function keys, codes 0x70..0x87 map to F1..F24; 0x71 gives Qt::Key_F2.
    if (vk >= VkF1 && vk < VkF1 + FunctionKeyCount) return static_cast<Qt::Key>(Qt::Key_F1 + (vk - VkF1));
    if (vk == ScrollLock.virtualKey) return ScrollLock.key;
    for (const KeyPair& p : NamedKeys)
        if (p.virtualKey == vk) return p.key;
    return Qt::Key_unknown;
}

quint32 virtualKeyFromKey(Qt::Key key)
{
    const int k = key;
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return VkDigit0 + static_cast<quint32>(k - Qt::Key_0);
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return VkLetterA + static_cast<quint32>(k - Qt::Key_A);
    // Qt::Key_F25 and higher fall outside this range and, having no table entry, give 0.
    if (k >= Qt::Key_F1 && k < Qt::Key_F1 + static_cast<int>(FunctionKeyCount))
        return VkF1 + static_cast<quint32>(k - Qt::Key_F1);
    if (key == Qt::Key_Enter) return 0x0D; // the number pad's Enter is Return to Windows
    if (key == ScrollLock.key) return ScrollLock.virtualKey;
    for (const KeyPair& p : NamedKeys)
        if (p.key == key) return p.virtualKey;
    return 0;
}

std::optional<PaletteColor> paletteColorOf(quint32 systemColor)
{
    // A value whose high byte is not exactly 0x80 is turned away before the switch.
    if (!isSystemColor(systemColor)) return std::nullopt;
    using P = QPalette;
    constexpr P::ColorGroup A = P::Active;
    // Only the low byte picks the entry, so 0x80000005 and 0x80001205 both give the window
    // background; 25 and anything above 30 give nothing.
    switch (systemColor & 0xFFu) {
    case 0:
        return PaletteColor{A, P::Button}; // scroll bar
    case 1:
        return PaletteColor{A, P::Window}; // desktop
    case 2:
        return PaletteColor{A, P::Highlight}; // active caption
    case 3:
        return PaletteColor{P::Inactive, P::Highlight}; // inactive caption
    case 4:
        return PaletteColor{A, P::Window}; // menu
    case 5:
        return PaletteColor{A, P::Base}; // window background
    case 6:
        return PaletteColor{A, P::Shadow}; // window frame
    case 7:
        return PaletteColor{A, P::WindowText}; // menu text
    case 8:
        return PaletteColor{A, P::Text}; // window text
    case 9:
        return PaletteColor{A, P::HighlightedText}; // caption text
    case 10:
        return PaletteColor{A, P::Button}; // active border
    case 11:
        return PaletteColor{A, P::Button}; // inactive border
    case 12:
        return PaletteColor{A, P::Dark}; // application workspace
    case 13:
        return PaletteColor{A, P::Highlight}; // highlight
    case 14:
        return PaletteColor{A, P::HighlightedText}; // highlighted text
    case 15:
        return PaletteColor{A, P::Button}; // button face
    case 16:
        return PaletteColor{A, P::Dark}; // button shadow
    case 17:
        return PaletteColor{P::Disabled, P::Text}; // grey text
    case 18:
        return PaletteColor{A, P::ButtonText}; // button text
    case 19:
        return PaletteColor{P::Inactive, P::HighlightedText}; // inactive caption text
    case 20:
        return PaletteColor{A, P::Light}; // button highlight
    case 21:
        return PaletteColor{A, P::Shadow}; // 3-D dark shadow
    case 22:
        return PaletteColor{A, P::Midlight}; // 3-D light
    case 23:
        return PaletteColor{A, P::ToolTipText}; // tooltip text
    case 24:
        return PaletteColor{A, P::ToolTipBase}; // tooltip background
    case 26:
        return PaletteColor{A, P::Link}; // hot-tracked item
    case 27:
        return PaletteColor{A, P::Highlight}; // active caption gradient
    case 28:
        return PaletteColor{P::Inactive, P::Highlight}; // inactive caption gradient
    case 29:
        return PaletteColor{A, P::Highlight}; // menu highlight
    case 30:
        return PaletteColor{A, P::Window}; // menu bar
    default:
        return std::nullopt;
    }
}

QColor colorFromColorRef(quint32 value, const QPalette& palette)
{
    // A zero high byte is a plain COLORREF with red in the low byte: 0x00336699 gives red 0x99,
    // green 0x66, blue 0x33.
    if ((value & 0xFF000000u) == 0) {
        return QColor(static_cast<int>(value & 0xFFu), static_cast<int>((value >> 8) & 0xFFu),
                      static_cast<int>((value >> 16) & 0xFFu));
    }
    const auto entry = paletteColorOf(value);
    // An unlisted system colour or other high bits give an invalid QColor, which callers can test
    // with isValid().
    if (!entry) return QColor();
    return palette.color(entry->group, entry->role);
}

quint32 colorRefFromColor(const QColor& color)
{
    // toRgb first converts a colour held in another spec; the result's high byte stays 0, so it
    // reads back as a plain COLORREF and never as a system colour.
    const QColor rgb = color.toRgb();
    return static_cast<quint32>(rgb.red()) | (static_cast<quint32>(rgb.green()) << 8) |
           (static_cast<quint32>(rgb.blue()) << 16);
}

} // namespace WindowsValues
