#pragma once
// Ends the process at the first paint of any main window: what a start-up benchmark child measures ends
// where the user first sees the window.
#include <QEvent>
#include <QMainWindow>
#include <cstdio>
#include <unistd.h>

class FirstPaint : public QObject
{
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && qobject_cast<QMainWindow*>(watched)) {
            std::fflush(stdout);
            ::_exit(0);
        }
        return false;
    }
};
