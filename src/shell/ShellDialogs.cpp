#include "ShellDialogs.h"

#include "ScreenContext.h"
#include "Ui.h"
#include "frmQryHerr.h"
#include "modErrYMsg.h"

void ShellDialogs::notAvailable(const QString& screen)
{
    m_messages.showMessage(2300, 64, {screen});
}

bool ShellDialogs::frmSeries(qint64 idHerramienta, int proceso, RecordSet& series)
{
    Q_UNUSED(idHerramienta);
    Q_UNUSED(proceso);
    Q_UNUSED(series);
    notAvailable(QStringLiteral("frmSeries"));
    return false;
}

void ShellDialogs::frmSeriesConsulta(qint64 idHerramienta)
{
    Q_UNUSED(idHerramienta);
    notAvailable(QStringLiteral("frmSeries"));
}

void ShellDialogs::frmCatImagenesConsulta(qint64 idImagen)
{
    Q_UNUSED(idImagen);
    notAvailable(QStringLiteral("frmCatImagenes"));
}

qint64 ShellDialogs::frmCatImagenesSelecciona(QByteArray& imagen)
{
    Q_UNUSED(imagen);
    notAvailable(QStringLiteral("frmCatImagenes"));
    // Returns -1, the same value frmQryHerr uses for a cancelled choice.
    return -1;
}

void ShellDialogs::frmVisorImagen(qint64 idImagen)
{
    Q_UNUSED(idImagen);
    notAvailable(QStringLiteral("frmVisorImagen"));
}

qint64 ShellDialogs::frmQryHerr(const ScreenContext& context, RecordSet& herramientas)
{
    ::frmQryHerr chooser(context, herramientas);
    context.ui.exec(chooser);
    // Returns -1 when the user cancelled; otherwise it returns the id of the chosen tool.
    return chooser.Cancel ? -1 : chooser.ID_HERRAMIENTA;
}
