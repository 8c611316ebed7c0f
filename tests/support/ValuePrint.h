#pragma once
// Readable GoogleTest output for our value types: "Text(ÑANDÚ)" instead of object bytes.

#include "Value.h"

#include <ostream>

void PrintTo(const Value& value, std::ostream* os);
void PrintTo(const Decimal4& value, std::ostream* os);
void PrintTo(const QString& value, std::ostream* os);
