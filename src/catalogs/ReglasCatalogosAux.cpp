/*
 * Holds the fixed table of the four auxiliary catalogue tabs and copies any catalogue's rows into
 * the grid's four shared columns. filas() asks pestana() for the kind's tab to learn which field
 * of the service's rows becomes ID.
 */
#include "ReglasCatalogosAux.h"

const QList<ReglasCatalogosAux::Pestana>& ReglasCatalogosAux::pestanas()
{
    // Built on the first call and shared by every later one; each row gives kind, tab key, the
    // three text numbers, id field and report kind, in that order.
    static const QList<Pestana> tabla = {
        {Unidades, QStringLiteral("TAB_UND"), 1, 4, 1, QStringLiteral("ID_UNIDADES"), 3},
        {Clasificaciones, QStringLiteral("TAB_CLAPROD"), 2, 5, 2, QStringLiteral("ID_CLASIFICACIONES"), 4},
        {Imagenes, QStringLiteral("TAB_IMG"), 3, 6, 3, QStringLiteral("ID_Imagen"), 5},
        {Paquetes, QStringLiteral("TAB_PAQUETE"), 8, 9, 9, QStringLiteral("ID_PAQUETE"), 6},
    };
    return tabla;
}

const ReglasCatalogosAux::Pestana& ReglasCatalogosAux::pestana(int tipo)
{
    for (const Pestana& p : pestanas())
        if (p.tipo == tipo) return p;
    return pestanas().first();
}

RecordSet ReglasCatalogosAux::filas(int tipo, const RecordSet& catalogo, const QStringList& clasificaciones)
{
    RecordSet out({{QStringLiteral("ID"), ColumnType::Integer, 0},
                   {QStringLiteral("DESCRIPCION"), ColumnType::Text, 255},
                   {QStringLiteral("CLASIFICACION"), ColumnType::Integer, 0},
                   {QStringLiteral("CLASIFICACION_TEXTO"), ColumnType::Text, 255}});
    const int id = catalogo.fieldIndex(pestana(tipo).campoId);
    const int descripcion = catalogo.fieldIndex(u"DESCRIPCION");
    const int clasificacion = tipo == Imagenes ? catalogo.fieldIndex(u"CLASIFICACION") : -1;
    out.reserve(catalogo.recordCount());
    for (int i = 0; i < catalogo.recordCount(); ++i) {
        // Only images read a classification. Other kinds get index -1, so clase stays null, n is 0
        // and both classification columns stay null. For an image, 1 picks clasificaciones[0] and
        // 2 or more pick [1]; 0, null, negative, or an index past the list's end leaves the text
        // null.
        const Value clase = clasificacion >= 0 ? catalogo.valueAt(i, clasificacion) : Value();
        const qint64 n = clase.isNull() ? 0 : clase.toInt64();
        // Classification 3 is read as 2.
        const int indice = n == 1 ? 0 : n >= 2 ? 1 : -1;
        out.appendRow(
            {catalogo.valueAt(i, id), descripcion >= 0 ? catalogo.valueAt(i, descripcion) : Value(), clase,
             indice >= 0 && indice < clasificaciones.size() ? Value(clasificaciones[indice]) : Value()});
    }
    return out;
}
