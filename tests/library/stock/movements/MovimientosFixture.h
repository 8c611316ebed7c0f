#pragma once
// MovimientosTest: a fresh crib on each back end with three tools and an employee, the movements
// service over it, and the pictures of StockFixture.
//
//   T-1 plain    S-1 tracked by serial number    S-2 tracked by serial number    employee Ana

#include "BackendTest.h"
#include "DocumentoMovimiento.h"
#include "StockFixture.h"

#include <memory>

class MovimientosTest : public BackendTest
{
protected:
    void SetUp() override;

    // Lends `cantidad` of `herramienta` to Ana as a custody document would: its rows and its stock.
    void prestaAAna(qint64 herramienta, const QString& cantidad);
    // The id of unit `serie` of `herramienta`.
    qint64 unidad(qint64 herramienta, const QString& serie);
    // The inner key (ID_MASTERMOVIMIENTO of the table) of document number `folio` of type `tipo`, as the
    // library's own callers of cancelaSalidaEn hold it.
    qint64 claveInterna(int tipo, qint64 folio);
    // Standing documents in number order: "E=50 S=20" (type letter = MONTO).
    std::string documentos();

    std::unique_ptr<StockFixture> fx;
    std::unique_ptr<clsSrvMovimientos> mov;
    qint64 t1 = 0, s1 = 0, s2 = 0, ana = 0;
};
