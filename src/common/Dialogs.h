#pragma once
// Dialogs: how a screen opens another subsystem's screen without including it.
//
// Each function mirrors the public members of the screen it opens: typed inputs (process type, key)
// and typed outputs (something saved, the key to select). The shell implements it with the real screens
// and answers "not available yet" for a screen not built; tests implement it with answers. Screen
// issues add their functions here.

class Dialogs
{
public:
    virtual ~Dialogs() = default;
};
