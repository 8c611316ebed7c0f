#pragma once
// LimitesCifras: the largest quantity and cost a crib stores, checked by every save.
//
// A line's quantity (movements, custody, returns, packages) and a tool's stock stay at or below
// CantidadMaxima units; a unit cost or price stays at or below CostoMaximo. Together they keep every
// line subtotal and every tool's stock value (quantity × cost, at most 1e14) well inside Decimal4's
// range, so a query that values stock never overflows on one tool, and a document total overflows only
// past several lines at the very limits, which Decimal4's checked sum refuses. Each check throws a
// catalogued ServiceError naming the line and the limit.

#include "Decimal4.h"

namespace LimitesCifras {

constexpr qint64 CantidadMaxima = 1'000'000;
constexpr qint64 CostoMaximo = 100'000'000;

// Throws 2951 ("line N: quantity above the limit") when cantidad > CantidadMaxima; with partida 0 (a
// quantity that is no document line) 2953, which names no line.
void revisaCantidad(Decimal4 cantidad, int partida);
// Throws 2952 ("line N: cost above the limit") when costo > CostoMaximo.
void revisaCosto(Decimal4 costo, int partida);
// Throws 2954 (a price above the limit, no line) when precio > CostoMaximo.
void revisaPrecio(Decimal4 precio);

} // namespace LimitesCifras
