#pragma once
// A small tool list with a value of every kind, NULLs, accents and a quote, shared by the data tests.
//
//   ID  CLAVE_HERRAMIENTA  DESCRIPCION      COSTO    FECHA       SERIE  ID_IMAGEN
//   1   T-001              Ñandú de acero   150.5    2024-01-10  true   NULL
//   2   t-002              nandu            100      2024-02-01  false  7
//   3   T-003              Martillo         99.9999  NULL        true   3
//   4   O'BRIEN            ÁNGULO           NULL     2023-12-31  NULL   NULL
//   5   T-005              martillo         0        2024-01-10  false  5

#include "RecordSet.h"

#include <string>

RecordSet toolSet();

// The ID_HERRAMIENTA of the rows in the view, blank-separated: "3 1 2".
std::string ids(const RecordSet& set);
