/*
 * Builds the tool list's sort text with its tie-breaks, splits the link service's answer into
 * items, and decides the image and serial commands from a row's values.
 */
#include "ReglasListaHerramientas.h"

QString ReglasListaHerramientas::textoOrden(const QString& campo, const QString& direccion)
{
    if (campo.isEmpty()) return {};
    const QString clave = QStringLiteral("CLAVE_HERRAMIENTA");
    const QString descripcion = QStringLiteral("DESCRIPCION");
    QString texto = campo + u' ' + direccion;
    // The field is compared without case. "UNIDAD" with "DESC" gives "UNIDAD DESC, DESCRIPCION
    // DESC, CLAVE_HERRAMIENTA DESC".
    if (campo.compare(clave, Qt::CaseInsensitive) == 0) return texto;
    if (campo.compare(descripcion, Qt::CaseInsensitive) != 0)
        texto += QStringLiteral(", %1 %2").arg(descripcion, direccion);
    return texto + QStringLiteral(", %1 %2").arg(clave, direccion);
}

QStringList ReglasListaHerramientas::divideLigas(const QString& ligas)
{
    QStringList items;
    for (const QString& linea : ligas.split(u'\n')) {
        QString item = linea;
        // Dropping a trailing carriage return makes CR LF answers split the same way as LF ones.
        if (item.endsWith(u'\r')) item.chop(1);
        if (!item.isEmpty()) items.append(item);
    }
    return items;
}

bool ReglasListaHerramientas::verImagenActivo(const Value& idImagen)
{
    return !idImagen.isNull() && !idImagen.toString().isEmpty();
}

bool ReglasListaHerramientas::seriesActivo(const Value& serie)
{
    // A null flag counts as not tracked.
    return !serie.isNull() && serie.toBool();
}

qint64 ReglasListaHerramientas::idImagen(const Value& idImagen)
{
    return verImagenActivo(idImagen) ? idImagen.toInt64() : 0;
}
