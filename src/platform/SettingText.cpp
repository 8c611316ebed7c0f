/*
 * Converts setting texts into booleans, bounded integers, 32-bit values and number masks, and
 * back. Each reader trims spaces and answers std::nullopt rather than guessing; the fallback
 * overloads wrap those readers, and toNumberMask reuses toInteger.
 */
#include "SettingText.h"

namespace SettingText {

std::optional<bool> toBool(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(u"true", Qt::CaseInsensitive) == 0) return true;
    if (t.compare(u"false", Qt::CaseInsensitive) == 0) return false;
    bool ok = false;
    const double number = t.toDouble(&ok); // "1.5" and "-1" are numbers too
    if (!ok) return std::nullopt;
    // Any non-zero number is true, so "-1" and "0.1" give true while "0" and "0.0" give false.
    return number != 0.0;
}

std::optional<qint64> toInteger(const QString& text, qint64 minimum, qint64 maximum)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    if (!ok || value < minimum || value > maximum) return std::nullopt;
    return value;
}

std::optional<quint32> toUInt32(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    if (t.startsWith(u"0x", Qt::CaseInsensitive) || t.startsWith(u"&H", Qt::CaseInsensitive)) {
        // mid(2) drops the two-character prefix, so "&HFF" reads FF as 255.
        const quint64 value = t.mid(2).toULongLong(&ok, 16);
        if (!ok || value > 0xFFFFFFFFull) return std::nullopt;
        return static_cast<quint32>(value);
    }
    const qint64 value = t.toLongLong(&ok, 10);
    // Accepts the whole signed and unsigned 32-bit span, -2147483648 to 4294967295.
    if (!ok || value < -0x80000000ll || value > 0xFFFFFFFFll) return std::nullopt;
    return static_cast<quint32>(value); // two's complement: "-2147483643" is 0x80000005
}

std::optional<QString> toNumberMask(const QString& text)
{
    const auto count = toInteger(text, 0, 15);
    if (!count) return std::nullopt;
    return QString(static_cast<qsizetype>(*count), u'0');
}

QString fromBool(bool value)
{
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

QString fromUInt32(quint32 value)
{
    // Written signed, so 0xFFFFFFFF comes out as "-1", which toUInt32 reads back as the same bits.
    return QString::number(static_cast<qint32>(value));
}

bool toBool(const QString& text, bool fallback)
{
    return toBool(text).value_or(fallback);
}

quint32 toUInt32(const QString& text, quint32 fallback)
{
    return toUInt32(text).value_or(fallback);
}

} // namespace SettingText
