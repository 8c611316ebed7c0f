/*
 * Runs work and reports the ServiceError it throws, if any.
 */
#include "ErrorCapture.h"

#include "ServiceError.h"

CapturedError captureError(const std::function<void()>& work)
{
    try {
        work();
    } catch (const ServiceError& e) {
        // A message number of 0 becomes -1, keeping 0 for nothing thrown.
        return {e.messageNumber() ? e.messageNumber() : -1, e.arguments(), e.text()};
    }
    return {};
}

int errorNumber(const std::function<void()>& work)
{
    return captureError(work).number;
}
