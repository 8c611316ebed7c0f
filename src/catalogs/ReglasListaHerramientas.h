#pragma once
// ReglasListaHerramientas: the rules of the tool list that need no widget — the sort text with its
// tie-breaks, the split of the link answer that refuses a delete, and the row-dependent command states.
//
// Plain functions over values; no state, no cost beyond the text they build.

#include "Value.h"

#include <QString>
#include <QStringList>

class ReglasListaHerramientas
{
public:
    // The record set's sort text for field `campo` and direction word `direccion` ("ASC"/"DESC"): the key
    // alone; the description then the key; any other field then the description then the key. An empty
    // field gives an empty text (no sort).
    static QString textoOrden(const QString& campo, const QString& direccion);

    // The links of a tool as the link service answers them (each line ended by a line feed): one item per
    // line; a last line without its line feed counts too, empty lines do not.
    static QStringList divideLigas(const QString& ligas);

    // The view-image command is offered for a row whose image id is not empty; the serial command for a
    // row tracked by serial number.
    static bool verImagenActivo(const Value& idImagen);
    static bool seriesActivo(const Value& serie);

    // The image id a row names: empty counts as 0.
    static qint64 idImagen(const Value& idImagen);
};
