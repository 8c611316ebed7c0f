// Decimal4Checked: exact inside the 64-bit range of ten-thousandths, nothing outside it.
#include "Decimal4Checked.h"
#include "ErrorCapture.h"
#include "Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Bounds of the raw 64-bit count of ten-thousandths, roughly ±922337203685477.5807.
constexpr qint64 Most = std::numeric_limits<qint64>::max();
constexpr qint64 Least = std::numeric_limits<qint64>::min();

TEST(Decimal4Checked, ExactInsideTheRangeAndNothingOutside)
{
    using D = Decimal4;
    using namespace Decimal4Checked;
    // The word none stands for a checked result that holds no value.
    const auto raw = [](std::optional<Decimal4> d) {
        return d ? std::to_string(d->raw()) : std::string("none");
    };
    struct Case
    {
        const char* name;
        std::optional<Decimal4> result;
        std::string expected;
    };
    // fromRaw(-5) × fromRaw(1000) is -0.0005 × 0.1 = -0.00005, which is raw -0.5, and that rounds
    // away from zero to -1. Likewise 2 ÷ 3 is raw 6666.67, which rounds to 6667. fromInt
    // multiplies by 10000, so 922337203685477 is the largest integer that fits. Negating Least
    // overflows because its magnitude is one more than Most.
    const Case cases[] = {
        {"add", add(D::fromRaw(15000), D::fromRaw(-2)), "14998"},
        {"add to the top", add(D::fromRaw(Most - 1), D::fromRaw(1)), std::to_string(Most)},
        {"add past the top", add(D::fromRaw(Most), D::fromRaw(1)), "none"},
        {"subtract to the bottom", subtract(D::fromRaw(-Most), D::fromRaw(1)), std::to_string(Least)},
        {"subtract past the bottom", subtract(D::fromRaw(Least), D::fromRaw(1)), "none"},
        {"negate the bottom", subtract(D(), D::fromRaw(Least)), "none"},
        {"multiply rounds half away from zero", multiply(D::fromRaw(-5), D::fromRaw(1000)), "-1"},
        {"multiply past the top", multiply(D::fromInt(922337203685477), D::fromInt(10)), "none"},
        {"divide rounds half away from zero", divide(D::fromRaw(20000), D::fromRaw(30000)), "6667"},
        {"divide past the top", divide(D::fromInt(922337203685477), D::fromRaw(10)), "none"},
        {"integer at the top", fromInt(922337203685477), "9223372036854770000"},
        {"integer past the top", fromInt(922337203685478), "none"},
        {"integer past the bottom", fromInt(-922337203685478), "none"},
        {"divide by zero", divide(D::fromInt(1), D()), "none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(raw(c.result), c.expected) << c.name;
}

TEST(Decimal4Checked, EveryOperatorRefusesAResultOutsideTheRange)
{
    using D = Decimal4;
    // big is 1e9, and its square, 1e18, is far above the top of about 9.2e14.
    const D top = D::fromRaw(Most), bottom = D::fromRaw(Least), big = D::fromInt(1000000000);
    struct Case
    {
        const char* name;
        std::function<void()> work;
    };
    const Case cases[] = {
        {"1e9 x 1e9", [&] { (void)(big * big); }},
        {"sum past the top", [&] { (void)(top + D::fromRaw(1)); }},
        {"difference past the bottom", [&] { (void)(bottom - D::fromRaw(1)); }},
        {"negated bottom", [&] { (void)(-bottom); }},
        {"accumulated past the top",
         [&] {
             D d = top;
             d += D::fromRaw(1);
         }},
        {"taken below the bottom",
         [&] {
             D d = bottom;
             d -= D::fromRaw(1);
         }},
        {"divided past the top", [&] { (void)(top / D::fromRaw(1)); }},
        {"integer past the range", [&] { (void)D::fromInt(922337203685478); }},
        {"double past the range", [&] { (void)D::fromDouble(1e15); }},
        {"not a number", [&] { (void)D::fromDouble(std::nan("")); }},
        {"rounded up past the top", [&] { (void)top.rounded(0); }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorNumber(c.work), 2950) << c.name;
    // Inside the range nothing changes.
    EXPECT_EQ((D::fromInt(3) * D::fromRaw(5000)).raw(), 15000);
    EXPECT_EQ((top - D::fromRaw(1) + D::fromRaw(1)).raw(), Most);
    // -2.5 is exact, so it converts to raw -25000.
    EXPECT_EQ(D::fromDouble(-2.5).raw(), -25000);
}

TEST(Decimal4Checked, AnIntegerBeyondTheDecimalRangeDoesNotConvert)
{
    EXPECT_EQ(Value(qint64(922337203685477)).coerced(ColumnType::Decimal),
              Value(Decimal4::fromInt(922337203685477)));
    // coerced returns nullopt when the integer times 10000 does not fit.
    EXPECT_EQ(Value(Most).coerced(ColumnType::Decimal), std::nullopt);
    // toDecimal gives zero instead of failing when the integer is out of range.
    EXPECT_EQ(Value(Least).toDecimal(), Decimal4()); // lenient, as for a text that is no number
}

} // namespace
