#pragma once
// Decimal4: the fixed-point type for money and quantities.
//
// A 64-bit integer count of ten-thousandths, exact for addition and subtraction; multiplication and
// division round half away from zero to four decimals. This is the classic currency type, so amounts
// stored by the database (as integers of ten-thousandths) read back bit for bit. Arithmetic is checked:
// a result outside the 64-bit range (about ±922 billion units) throws ServiceError 2950, never wraps;
// parsing answers nullopt for such a value.

#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <optional>

class Decimal4
{
public:
    static constexpr qint64 Scale = 10000;

    constexpr Decimal4() = default;
    static constexpr Decimal4 fromRaw(qint64 tenThousandths) { return Decimal4(tenThousandths); }
    // Throws ServiceError 2950 beyond the range.
    static Decimal4 fromInt(qint64 units);
    // Rounds half away from zero to four decimals; throws ServiceError 2950 beyond the range (or NaN).
    static Decimal4 fromDouble(double value);
    // Parses "12", "-3.5", "0.12345" (rounded), "+7.", ".5"; a comma is not a separator.
    // Returns nullopt for anything else or a value out of range.
    static std::optional<Decimal4> parse(QStringView text);

    constexpr qint64 raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / Scale; }
    // Plain text with exactly `decimals` decimals (0..4), rounded half away from zero: "-12.50".
    QString toString(int decimals = 4) const;
    // Shortest exact text: "12.5", "3", "-0.0001".
    QString toPlainString() const;
    // Rounds to `decimals` decimals (0..4), half away from zero; throws 2950 past the range.
    Decimal4 rounded(int decimals) const;

    constexpr bool isZero() const { return m_raw == 0; }
    constexpr bool isNegative() const { return m_raw < 0; }

    // Each throws ServiceError 2950 when the exact result leaves the range.
    Decimal4 operator-() const;
    Decimal4 operator+(Decimal4 o) const;
    Decimal4 operator-(Decimal4 o) const;
    Decimal4 operator*(Decimal4 o) const;
    // Division by zero throws std::domain_error.
    Decimal4 operator/(Decimal4 o) const;
    Decimal4& operator+=(Decimal4 o) { return *this = *this + o; }
    Decimal4& operator-=(Decimal4 o) { return *this = *this - o; }

    constexpr auto operator<=>(const Decimal4&) const = default;

private:
    constexpr explicit Decimal4(qint64 raw) : m_raw(raw) {}
    qint64 m_raw = 0;
};
