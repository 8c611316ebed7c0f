#pragma once
// Dialogs: how a screen opens another subsystem's screen without including it.
//
// Each function mirrors the public members of the screen it opens: typed inputs (process type, key)
// and typed outputs (something saved, the key to select). The shell implements it with the real screens
// and answers "not available yet" for a screen not built; tests implement it with answers. Screen
// issues add their functions here. Each function has a default that does nothing and reports that
// nothing was chosen or changed, so an implementation only writes the screens it has.

#include <QByteArray>
#include <QtGlobal>

class RecordSet;
struct ScreenContext;

class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // --- serial numbers (frmSeries) ---
    // The serial number screen over `series` (rows with SERIE_DESC) of tool `idHerramienta`, modally, in
    // process `proceso` (2 changed from the tool editor, 3 view only). True when the user changed them.
    virtual bool frmSeries(qint64 idHerramienta, int proceso, RecordSet& series)
    {
        Q_UNUSED(idHerramienta);
        Q_UNUSED(proceso);
        Q_UNUSED(series);
        return false;
    }
    // The serial number screen, view only, on the units of tool `idHerramienta` as stored.
    virtual void frmSeriesConsulta(qint64 idHerramienta) { Q_UNUSED(idHerramienta); }

    // --- images (frmCatImagenes, frmVisorImagen) ---
    // The image catalogue read-only with image `idImagen` chosen, modally.
    virtual void frmCatImagenesConsulta(qint64 idImagen) { Q_UNUSED(idImagen); }
    // The image catalogue in selection mode: the id of the chosen image and its picture bytes, or -1 when
    // the user cancelled.
    virtual qint64 frmCatImagenesSelecciona(QByteArray& imagen)
    {
        Q_UNUSED(imagen);
        return -1;
    }
    // The full-size viewer on image `idImagen`.
    virtual void frmVisorImagen(qint64 idImagen) { Q_UNUSED(idImagen); }

    // --- tools (frmQryHerr) ---
    // The tool chooser over `herramientas` (ID_HERRAMIENTA, CLAVE_HERRAMIENTA, DESCRIPCION), modally, for the
    // screen of `context`: the id of the tool chosen, or -1 when the user cancelled. The rows' order and
    // current row are as they were when it returns.
    virtual qint64 frmQryHerr(const ScreenContext& context, RecordSet& herramientas)
    {
        Q_UNUSED(context);
        Q_UNUSED(herramientas);
        return -1;
    }
};
