#pragma once
// ShellDialogs: the production Dialogs — how one subsystem's screen opens another's.
//
// Each function opens the real screen; a screen not built yet answers with message 2300 ("not
// available yet"), naming it, and reports that nothing was saved.

#include "Dialogs.h"

#include <QString>

class modErrYMsg;

class ShellDialogs : public Dialogs
{
public:
    explicit ShellDialogs(modErrYMsg& messages) : m_messages(messages) {}

    // Tells the user that the screen `screen` is not available yet.
    void notAvailable(const QString& screen);

    bool frmSeries(qint64 idHerramienta, int proceso, RecordSet& series) override;
    void frmSeriesConsulta(qint64 idHerramienta) override;
    void frmCatImagenesConsulta(qint64 idImagen) override;
    qint64 frmCatImagenesSelecciona(QByteArray& imagen) override;
    void frmVisorImagen(qint64 idImagen) override;
    qint64 frmQryHerr(const ScreenContext& context, RecordSet& herramientas) override;

private:
    modErrYMsg& m_messages;
};
