/*
 * Registers the notes dialog: the request's comment is replaced by what frmNotas::muestra returns.
 */
#include "CommonScreens.h"

#include "NotesRequest.h"
#include "ScreenRegistry.h"
#include "frmNotas.h"

void registerCommonScreens(ScreenRegistry& screens)
{
    screens.addDialog<NotesRequest>([](NotesRequest& r) {
        r.comentario = frmNotas::muestra(r.context.ui, r.context.messages, r.comentario, r.soloLectura);
    });
}
