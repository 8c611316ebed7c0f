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

private:
    modErrYMsg& m_messages;
};
