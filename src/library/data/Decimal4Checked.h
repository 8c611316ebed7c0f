#pragma once
// Checked forms of Decimal4's arithmetic, for figures a user types (report formulas) and values that
// may lie outside the decimal range (any 64-bit integer). Each returns nullopt when the exact result
// leaves the 64-bit range of ten-thousandths or, for a division, when the divisor is zero; otherwise
// the same value as the operator, rounded half away from zero where the operator rounds.

#include "Decimal4.h"

#include <optional>

namespace Decimal4Checked {

std::optional<Decimal4> fromInt(qint64 units); // nullopt beyond about ±922 billion units
std::optional<Decimal4> add(Decimal4 a, Decimal4 b);
std::optional<Decimal4> subtract(Decimal4 a, Decimal4 b);
std::optional<Decimal4> multiply(Decimal4 a, Decimal4 b);
std::optional<Decimal4> divide(Decimal4 a, Decimal4 b);

} // namespace Decimal4Checked
