#pragma once
// BusyReset: a Ui that can drop every level of the hourglass at once.
//
// The error reporter puts the normal pointer back whatever the nesting was, the way the classic error
// traps reset the screen's pointer. A Ui that also derives from BusyReset lets it; the BusyCursor guards
// still alive afterwards then pop nothing (a pop at depth 0 is ignored).

class BusyReset
{
public:
    virtual ~BusyReset() = default;
    // Sets the busy depth to 0 and shows the normal pointer.
    virtual void resetBusy() = 0;
};
