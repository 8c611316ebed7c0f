#pragma once
// NotesRequest: shows a document's notes (frmNotas) to edit or only to read.
//
// In: the notes and whether they are read only. Out: comentario, the notes as the dialog hands them back
// (unchanged when read only or closed without its close button).

#include "ScreenContext.h"

#include <QString>

struct NotesRequest
{
    static constexpr int Caption = 2660;

    const ScreenContext& context;
    QString comentario{}; // in and out
    bool soloLectura = false;
};
