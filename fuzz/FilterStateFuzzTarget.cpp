// libFuzzer target: any text as the filter builder's saved form state (it comes back from the settings
// store, which a user can edit). A state the builder accepts must survive a save and a reload unchanged,
// and the condition built from its rows must be accepted by the parser, the matcher and the SQL writer
// and select the same rows in memory and on SQLite (ConditionOracle.h): the builder promises both.

#include "ConditionOracle.h"
#include "ServiceError.h"
#include "clsFiltro.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

QList<clsFiltro::Campo> campos()
{
    QList<clsFiltro::Campo> all;
    for (const Column& c : ConditionOracle::columns()) {
        if (c.type != ColumnType::Bytes) all.append({c.name, c.name.toLower(), c.type});
    }
    return all;
}

[[noreturn]] void finding(const QString& estado, const char* what, const QString& detail = {})
{
    std::fprintf(stderr, "\n*** form state «%s»: %s\n%s\n", estado.toUtf8().constData(), what,
                 detail.toUtf8().constData());
    __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QList<clsFiltro::Campo> offered = campos();
    const QString estado = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto renglones = clsFiltro::renglonesDe(estado, offered);
    if (!renglones) return 0;
    const QString guardado = clsFiltro::estadoDe(*renglones);
    if (clsFiltro::renglonesDe(guardado, offered) != renglones)
        finding(estado, "the rows change on a save and a reload", guardado);
    QString condicion;
    try {
        condicion = clsFiltro::condicionDe(*renglones, offered);
    } catch (const ServiceError& e) {
        finding(estado, "accepted rows give no condition", e.arguments().join(u" | "));
    }
    ConditionOracle::check(condicion, true);
    return 0;
}
