#pragma once
// ReglasCatalogosAux: the tabs of the auxiliary catalogues screen without their widgets — for each
// catalogue kind its tab key, its caption and status texts, its id field and its report kind — and the
// one shape every tab's rows take in the screen's grid.
//
// The screen shows one grid for all four catalogues, so each catalogue's rows are copied into the same
// columns: ID (the kind's id field), DESCRIPCION and, for images, CLASIFICACION (its number) and
// CLASIFICACION_TEXTO (its caption). The catalogues are small; the copy costs one pass.

#include "RecordSet.h"

#include <QList>
#include <QString>

class ReglasCatalogosAux
{
public:
    struct Pestana
    {
        int tipo;         // catalogue kind: 1 units, 2 classifications, 8 images, 3 packages
        QString clave;    // "TAB_UND" …
        int textoPestana; // section 3
        int textoColumna; // section 3: the description column's caption
        int textoEstado;  // section 3: the status line
        QString campoId;
        int reporte; // report kind
    };

    static constexpr int Unidades = 1;
    static constexpr int Clasificaciones = 2;
    static constexpr int Paquetes = 3;
    static constexpr int Imagenes = 8;

    // The four tabs in their order.
    static const QList<Pestana>& pestanas();
    // The tab of kind `tipo`; the units tab for an unknown kind.
    static const Pestana& pestana(int tipo);

    // The rows of a catalogue (as its service returns them) in the grid's columns. `clasificaciones`
    // names the image classifications 1 and 2 (index 0 and 1).
    static RecordSet filas(int tipo, const RecordSet& catalogo, const QStringList& clasificaciones = {});
};
