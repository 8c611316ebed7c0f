#pragma once
// WindowsValues: the Windows values that settings hold, turned into their Qt counterparts.
//
// Key settings hold Windows virtual key codes (112..123 are F1..F12, 65..90 the letters, 48..57 the
// digits, 45 Insert, 46 Delete …). Colour settings hold COLORREF values, 0x00BBGGRR (so 0x0000FFFF is
// yellow), or system colours 0x800000xx, whose low byte names a desktop colour (5 window background,
// 8 window text, 12 application workspace, 14 highlighted text, 15 button face …); those map to a role
// of the application's QPalette, so they follow the desktop theme. Pure functions, no state.

#include <QColor>
#include <QPalette>
#include <Qt>
#include <optional>

namespace WindowsValues {

// Qt::Key of a virtual key code; Qt::Key_unknown for a code without one. The number pad's digits give
// the plain digit keys (Qt tells them apart by the keypad modifier, not by the key).
Qt::Key keyFromVirtualKey(quint32 virtualKey);
// The virtual key code of a Qt key, for writing a key setting; 0 when there is none.
quint32 virtualKeyFromKey(Qt::Key key);

constexpr quint32 SystemColorFlag = 0x80000000u;
constexpr bool isSystemColor(quint32 value)
{
    return (value & 0xFF000000u) == SystemColorFlag;
}

struct PaletteColor
{
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};
// The palette entry that stands for a system colour; nothing for a value that is not one we know.
std::optional<PaletteColor> paletteColorOf(quint32 systemColor);

// The colour of a setting: a COLORREF gives its RGB; a system colour is looked up in `palette`; an
// unknown system colour or a value with other high bits gives an invalid QColor.
QColor colorFromColorRef(quint32 value, const QPalette& palette);
// The COLORREF of a colour (the alpha channel is dropped).
quint32 colorRefFromColor(const QColor& color);

} // namespace WindowsValues
