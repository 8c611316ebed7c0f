#pragma once
// CatalogEntryRequest: opens the catalogue entry dialog (frmAltaCatalogo) to add or change one unit,
// classification or package, as the auxiliary catalogues and the editors' in-line registration do.
//
// In: the catalogue (1 units, 2 classifications, 3 packages), the process (0 add, 1 change) and, for a
// change, the entry's id. Out: cancelado (nothing saved), idCatalogo (the new entry after an add) and
// descripcion (the description saved).

#include "ScreenContext.h"

#include <QString>
#include <QtGlobal>

struct CatalogEntryRequest
{
    static constexpr int Caption = 2655;
    enum Catalogo
    {
        Unidades = 1,
        Clasificaciones = 2,
        Paquetes = 3
    };
    enum Proceso
    {
        Agregar = 0,
        Modificar = 1
    };

    const ScreenContext& context;
    int catalogo = Unidades;
    int proceso = Agregar;
    qint64 idCatalogo = -1; // in (change) and out (add)

    bool cancelado = true; // out
    QString descripcion{}; // out
};
