/*
 * Checks a quantity, a cost or a price against the limits declared in the header and throws a
 * catalogued ServiceError whose arguments are the offending figure as plain text and the limit.
 * When a line number is known, it comes first.
 */
#include "LimitesCifras.h"

#include "ServiceError.h"

namespace LimitesCifras {

void revisaCantidad(Decimal4 cantidad, int partida)
{
    // A value equal to CantidadMaxima passes: only a strictly greater one is refused.
    if (cantidad <= Decimal4::fromInt(CantidadMaxima)) return;
    const QStringList figuras{cantidad.toPlainString(), QString::number(CantidadMaxima)};
    // Both codes share the same two figures; 2951 only prepends the line number, so its arguments
    // are line, quantity, limit.
    if (partida == 0) throw ServiceError(2953, figuras);
    throw ServiceError(2951, QStringList{QString::number(partida)} + figuras);
}

void revisaCosto(Decimal4 costo, int partida)
{
    if (costo > Decimal4::fromInt(CostoMaximo))
        throw ServiceError(2952,
                           {QString::number(partida), costo.toPlainString(), QString::number(CostoMaximo)});
}

void revisaPrecio(Decimal4 precio)
{
    if (precio > Decimal4::fromInt(CostoMaximo))
        throw ServiceError(2954, {precio.toPlainString(), QString::number(CostoMaximo)});
}

} // namespace LimitesCifras
