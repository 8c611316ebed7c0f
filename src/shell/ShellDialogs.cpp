#include "ShellDialogs.h"

#include "modErrYMsg.h"

void ShellDialogs::notAvailable(const QString& screen)
{
    m_messages.showMessage(2300, 64, {screen});
}
