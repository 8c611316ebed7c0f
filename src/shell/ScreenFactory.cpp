#include "ScreenFactory.h"

#include "ListScreen.h"
#include "frmCatHerramienta.h"

QString ScreenFactory::screenName(int module)
{
    switch (module) {
    case 1:
        return QStringLiteral("frmCatHerramienta");
    case 2:
        return QStringLiteral("frmCatEmpleados");
    case 3:
        return QStringLiteral("frmCatalogosAux");
    case 5:
        return QStringLiteral("frmCfgGeneral");
    case 8:
        return QStringLiteral("frmPrincipalMovim");
    case 9:
        return QStringLiteral("frmResguardoMain");
    case 11:
        return QStringLiteral("frmLigaConQZ");
    case 13:
        return QStringLiteral("frmHistHerr");
    case 15:
    case 16:
        return QStringLiteral("frmExistHerr");
    default:
        // Unknown numbers fall back to the number as text, for example 7 gives "7", so the message
        // still names something.
        return QStringLiteral("%1").arg(module);
    }
}

ListScreen* ShellScreenFactory::createListScreen(int module, const ScreenContext& context)
{
    // Each screen joins here as its subsystem lands.
    switch (module) {
    case 1:
        return new frmCatHerramienta(context);
    default:
        return nullptr;
    }
}

bool ShellScreenFactory::execModalScreen(int module, const ScreenContext& context, QWidget* parent)
{
    Q_UNUSED(module);
    Q_UNUSED(context);
    Q_UNUSED(parent);
    return false;
}
