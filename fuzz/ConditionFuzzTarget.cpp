// libFuzzer target: any text as a condition (a filter or a find typed by the user). The parser, the
// record set matcher and the SQL writer must refuse it alike with ServiceError or select the same rows,
// in memory and on SQLite (ConditionOracle.h).

#include "ConditionOracle.h"

#include <QString>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ConditionOracle::check(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
