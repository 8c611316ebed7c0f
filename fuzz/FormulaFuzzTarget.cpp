// libFuzzer target: any text as a report formula (screens write formula texts; report files hold
// them). Parsing and evaluation never throw: a text that does not parse, and a formula that fails on
// its data, give the error mark and a problem report (FuzzFormulaContext.h).

#include "FuzzFormulaContext.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const ReportFormula formula =
        ReportFormula::parse(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    FuzzFormulaContext context;
    evaluateBoth(formula, context);
    if (!formula.isValid() && context.problems == 0) __builtin_trap(); // a failure is always reported
    return 0;
}
