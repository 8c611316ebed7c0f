#pragma once
// ListScreenHost: what a list screen may ask of the main window that holds it.
//
// The main window implements it; a list screen never includes the shell. Commands are named by their
// text ids ("ID_MnuActivarfiltro"), compared without regard to case. A command's state is 1 when it is
// ticked, 0 otherwise. Tests implement it with a recorder.

#include "RecordSet.h"
#include "ServiceError.h"

#include <QList>
#include <QString>

class ListScreenHost
{
public:
    virtual ~ListScreenHost() = default;

    // Adapts the main window's commands to the screen calling it: `state` 1 or 2, `kind` 1 (the screen
    // loads) or 2 (it unloads), the screen's module number and caption.
    virtual void ConfiguraMenus(int state, int kind, int module, const QString& caption) = 0;

    // The ticked state of a checkable command (1 ticked, 0 not); 0 for an unknown id.
    virtual int commandState(const QString& id) const = 0;
    virtual void setCommandState(const QString& id, int state) = 0;
    // Enabled and shown state of a command, with the tool tip its tool shows.
    virtual void setCommandAvailability(const QString& id, bool enabled, bool shown,
                                        const QString& toolTip) = 0;

    // Shows `text` in the status bar of the main window (an empty text clears it), as a screen that
    // changes what it lists tells the user.
    virtual void MuestraEstado(const QString& text) { Q_UNUSED(text); }

    // Shows again what the general configuration changed (the main window's colour, the command keys,
    // the grids' appearance, the date format and the refresh time) without a restart.
    virtual void ReaplicaConfiguracion() {}

    // Prints report `TipoReporte` (a fixed kind 1 to 19, or a catalogue report) over `rsRepSel` with the
    // kind's parameters, through the report subsystem and the user's choice of preview, printer or PDF.
    // True when it printed; false when the user cancelled. Errors are thrown to the screen's error trap;
    // a host that cannot print throws message 2390.
    virtual bool ImprimeReporte(int TipoReporte, const RecordSet* rsRepSel,
                                const QList<Value>& Parametros = {})
    {
        Q_UNUSED(TipoReporte);
        Q_UNUSED(rsRepSel);
        Q_UNUSED(Parametros);
        throw ServiceError(2390);
    }
};
