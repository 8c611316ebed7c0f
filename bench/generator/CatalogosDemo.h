#pragma once
// CatalogosDemo: what the demonstration crib shows in its catalogues beyond the generated activity — a
// few tool packages of three tools each, and a handful of pictures drawn here (never downloaded): tool
// and employee pictures in the image database beside the crib, given to the first tools and employees,
// and one wide picture for the company logo.
//
// Runs once on a freshly generated crib; each picture is stored through the image service from a file
// written in a temporary folder and removed afterwards.

#include "Database.h"

class CatalogosDemo
{
public:
    struct Resumen
    {
        int paquetes = 0;
        int imagenes = 0;
    };
    // `crib` is the generated crib opened with `info`, whose image database is opened (created) here.
    static Resumen agrega(Database& crib, const ConnectionInfo& info);
};
