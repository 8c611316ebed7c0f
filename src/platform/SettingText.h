#pragma once
// SettingText: how a setting's text turns into the value it stands for, and back.
//
// Every setting is stored as text. Booleans follow the classic text-to-boolean conversion: "0" is false,
// any other number is true, and "True"/"False" are understood in any case; defaults are written "-1".
// Numbers are decimal text. Colours and key codes are 32-bit values that may have been written signed
// (a system colour 0x80000005 is "-2147483643") or unsigned; both read as the same bits, as do "0x…"
// and "&H…" hexadecimal texts. A text that does not convert gives no value (std::nullopt), never a
// guess; callers fall back to their default. Pure functions, no allocation beyond the texts.

#include <QString>
#include <QtGlobal>
#include <optional>

namespace SettingText {

std::optional<bool> toBool(const QString& text);
// A whole number within [minimum, maximum]; out of range or not a number gives nothing.
std::optional<qint64> toInteger(const QString& text, qint64 minimum, qint64 maximum);
// A 32-bit value (colour, key code): signed or unsigned decimal, 0x… or &H… hexadecimal.
std::optional<quint32> toUInt32(const QString& text);

// A number mask: the count of decimals turned into that many "0" characters ("2" gives "00").
// Counts outside 0..15 give nothing.
std::optional<QString> toNumberMask(const QString& text);

// The texts this system writes: "-1" or "0"; a 32-bit value as signed decimal.
QString fromBool(bool value);
QString fromUInt32(quint32 value);

// Converters with a fallback, for the common "read, convert, or use the default" pattern.
bool toBool(const QString& text, bool fallback);
quint32 toUInt32(const QString& text, quint32 fallback);

} // namespace SettingText
