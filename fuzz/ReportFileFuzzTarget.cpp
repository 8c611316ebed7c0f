// libFuzzer target: any text as a report file (the reports folder is the user's). The reader refuses it
// with ServiceError or gives a layout whose figures lie in the ranges the renderer relies on (page
// margins 0–60 mm, font size 5–16 points, column widths 1–1000); every formula of the layout evaluates
// without throwing (FuzzFormulaContext.h).

#include "FuzzFormulaContext.h"
#include "ReportLayout.h"
#include "ServiceError.h"

#include <cstddef>
#include <cstdint>

namespace {

bool within(double value, double low, double high)
{
    return value >= low && value <= high; // false for NaN
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ReportLayout layout;
    try {
        layout = ReportLayout::parse(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)),
                                     QStringLiteral("fuzz.rpt"));
    } catch (const ServiceError&) {
        return 0;
    }
    const QMarginsF& m = layout.margins;
    for (double margin : {m.left(), m.top(), m.right(), m.bottom()})
        if (!within(margin, 0, 60)) __builtin_trap();
    if (!within(layout.fontSize, 5, 16)) __builtin_trap();
    for (const ReportTable& table : layout.tables)
        for (const ReportColumn& column : table.columns)
            if (!within(column.width, 1, 1000)) __builtin_trap();
    FuzzFormulaContext context;
    for (const ReportFormula* formula : layout.formulas())
        evaluateBoth(*formula, context);
    return 0;
}
