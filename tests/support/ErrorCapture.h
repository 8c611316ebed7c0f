#pragma once
// What a piece of work's ServiceError says, for assertions in one line:
//   EXPECT_EQ(errorNumber([&] { srv.EliminaCatalogo(1, id); }), 2133);
// Only ServiceError is caught; anything else a test did not expect goes on to fail the test.

#include <QStringList>
#include <functional>

struct CapturedError
{
    int number = 0; // the message number; -1 for an error with a plain text only; 0 when nothing was thrown
    QStringList arguments;
    QString text;
};

CapturedError captureError(const std::function<void()>& work);

// The message number of the ServiceError `work` throws: -1 for one with a plain text, 0 when it throws none.
int errorNumber(const std::function<void()>& work);
