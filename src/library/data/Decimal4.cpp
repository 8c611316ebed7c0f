/*
 * Fixed-point arithmetic over a 64-bit count of ten-thousandths. Each operation works out its
 * exact result in a 128-bit integer, rounds half away from zero wherever a division is involved,
 * and then checks that the result fits back into 64 bits. The Decimal4Checked functions answer
 * nullopt when it does not fit. The operators wrap those same functions and turn nullopt into
 * ServiceError 2950, so both forms share one computation. Parsing and formatting work on decimal
 * digits directly rather than through double, so text goes in and comes back out digit for digit.
 */
#include "Decimal4.h"

#include "Decimal4Checked.h"
#include "ServiceError.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

__extension__ typedef __int128 Wide; // exact products of two 64-bit values

// Divides rounding half away from zero; the divisor is positive or negative, never zero.
Wide divideRoundedWide(Wide numerator, Wide divisor)
{
    // Flipping both signs keeps the quotient the same and lets the rounding below depend only on
    // the numerator's sign.
    if (divisor < 0) {
        numerator = -numerator;
        divisor = -divisor;
    }
    const Wide half = divisor / 2;
    // Integer division truncates toward zero, so half is added in the numerator's own direction.
    // For example, -25 / 10 becomes -30 / 10 = -3, and 25 / 10 becomes 30 / 10 = 3.
    const Wide adjusted = numerator >= 0 ? numerator + half : numerator - half;
    // For an even divisor, half is exact; for an odd one, (d-1)/2 never reaches a tie, as intended.
    return adjusted / divisor;
}

std::optional<Decimal4> inRange(Wide raw)
{
    if (raw > std::numeric_limits<qint64>::max() || raw < std::numeric_limits<qint64>::min())
        return std::nullopt;
    return Decimal4::fromRaw(qint64(raw));
}

// The one way an arithmetic result leaves the range: a catalogued error, never a wrapped value.
Decimal4 orOverflow(std::optional<Decimal4> result)
{
    if (!result) throw ServiceError(2950);
    return *result;
}

// Only ever called with 0..4, after clamping, so the result stays between 1 and 10000.
constexpr qint64 pow10(int n)
{
    qint64 r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

} // namespace

Decimal4 Decimal4::fromInt(qint64 units)
{
    return orOverflow(Decimal4Checked::fromInt(units));
}

Decimal4 Decimal4::fromDouble(double value)
{
    // std::round rounds halves away from zero. For example, 1.23456 scales to 12345.6, which
    // rounds to a raw value of 12346.
    const double scaled = std::round(value * double(Scale));
    // 2^63 is exact as a double; anything at or past it (or NaN) has no 64-bit value.
    if (!(scaled > -9223372036854775808.0 && scaled < 9223372036854775808.0)) throw ServiceError(2950);
    return Decimal4(qint64(scaled));
}

std::optional<Decimal4> Decimal4::parse(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty()) return std::nullopt;
    bool negative = false;
    qsizetype i = 0;
    if (text[0] == u'-' || text[0] == u'+') {
        negative = text[0] == u'-';
        ++i;
    }
    Wide units = 0;
    int intDigits = 0;
    // Only ASCII digits are accepted, because isDigit also accepts digits of other scripts. The
    // bound is checked after each digit, so even a very long run of digits cannot overflow the
    // 128-bit accumulator.
    for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i) {
        units = units * 10 + (text[i].unicode() - '0');
        if (units > std::numeric_limits<qint64>::max() / Scale) return std::nullopt;
        ++intDigits;
    }
    Wide fraction = 0; // in ten-thousandths
    int fracDigits = 0;
    bool roundUp = false;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i) {
            const int digit = text[i].unicode() - '0';
            // Only the fifth decimal decides rounding, and later digits are ignored. "0.12345"
            // becomes 1234 and rounds up to 1235, while "0.123449" stays at 1234.
            if (fracDigits < 4)
                fraction = fraction * 10 + digit;
            else if (fracDigits == 4)
                roundUp = digit >= 5;
            ++fracDigits;
        }
    }
    // Rejects trailing text, and rejects a sign or point with no digits at all; "+7." and ".5"
    // pass.
    if (i != text.size() || intDigits + fracDigits == 0) return std::nullopt;
    // Pads short fractions to ten-thousandths: ".5" gives 5 → 5000.
    for (int k = fracDigits; k < 4; ++k)
        fraction *= 10;
    Wide raw = units * Scale + fraction + (roundUp ? 1 : 0);
    // The integer part alone stays within range, but adding the fraction and the round-up can
    // still push past it.
    if (raw > std::numeric_limits<qint64>::max()) return std::nullopt;
    return Decimal4(qint64(negative ? -raw : raw));
}

Decimal4 Decimal4::rounded(int decimals) const
{
    decimals = std::clamp(decimals, 0, 4);
    const qint64 step = pow10(4 - decimals);
    // For example, 12.345 (raw 123450) at 2 decimals uses step 100: 1234.5 rounds to 1235, giving
    // raw 123500, which is 12.35.
    return orOverflow(inRange(divideRoundedWide(m_raw, step) * step));
}

QString Decimal4::toString(int decimals) const
{
    decimals = std::clamp(decimals, 0, 4);
    const qint64 raw = rounded(decimals).m_raw;
    // Takes the magnitude in unsigned arithmetic, so even the most negative raw value has one
    // without overflowing.
    const quint64 magnitude = raw < 0 ? quint64(-(raw + 1)) + 1 : quint64(raw);
    QString out = QString::number(magnitude / Scale);
    if (decimals > 0) {
        // For -12.5 at 2 decimals, the magnitude is 125000, the whole part is 12, and the fraction
        // is 5000 / 100 = 50, giving "-12.50".
        const quint64 fraction = (magnitude % Scale) / quint64(pow10(4 - decimals));
        out += u'.';
        out += QString::number(fraction).rightJustified(decimals, u'0');
    }
    if (raw < 0) out.prepend(u'-');
    return out;
}

QString Decimal4::toPlainString() const
{
    QString text = toString(4);
    // Trailing zeros are stripped only after a point, so "100" keeps its zeros.
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.')) text.chop(1);
    }
    return text;
}

Decimal4 Decimal4::operator-() const
{
    // Computed as 0 - x, so negating the most negative raw value, which has no positive
    // counterpart, throws 2950.
    return orOverflow(Decimal4Checked::subtract(Decimal4(), *this));
}

Decimal4 Decimal4::operator+(Decimal4 o) const
{
    return orOverflow(Decimal4Checked::add(*this, o));
}

Decimal4 Decimal4::operator-(Decimal4 o) const
{
    return orOverflow(Decimal4Checked::subtract(*this, o));
}

Decimal4 Decimal4::operator*(Decimal4 o) const
{
    return orOverflow(Decimal4Checked::multiply(*this, o));
}

Decimal4 Decimal4::operator/(Decimal4 o) const
{
    // Checked here so that a zero divisor gives domain_error rather than the 2950 that nullopt
    // would otherwise become.
    if (o.m_raw == 0) throw std::domain_error("Decimal4 division by zero");
    return orOverflow(Decimal4Checked::divide(*this, o));
}

namespace Decimal4Checked {

std::optional<Decimal4> fromInt(qint64 units)
{
    return inRange(Wide(units) * Decimal4::Scale);
}

std::optional<Decimal4> add(Decimal4 a, Decimal4 b)
{
    return inRange(Wide(a.raw()) + b.raw());
}

std::optional<Decimal4> subtract(Decimal4 a, Decimal4 b)
{
    return inRange(Wide(a.raw()) - b.raw());
}

std::optional<Decimal4> multiply(Decimal4 a, Decimal4 b)
{
    // The product of two raw values is in hundred-millionths, and dividing by Scale brings it
    // back. For example, 1.5 × 2.25 gives 15000 × 22500 = 337500000, divided by 10000 = 33750,
    // which is 3.375.
    return inRange(divideRoundedWide(Wide(a.raw()) * b.raw(), Decimal4::Scale));
}

std::optional<Decimal4> divide(Decimal4 a, Decimal4 b)
{
    if (b.isZero()) return std::nullopt;
    // The numerator is scaled first so the quotient comes out in ten-thousandths. For example, 1 /
    // 3 gives 10000 × 10000 / 30000 = 3333.33, which rounds to 3333.
    return inRange(divideRoundedWide(Wide(a.raw()) * Decimal4::Scale, b.raw()));
}

} // namespace Decimal4Checked
