/*
 * Looks into the process's loaded libraries with dlopen and RTLD_NOLOAD, and runs a loader against
 * two files it must refuse, checking the error number and the argument for each.
 */
#include "LoadedLibraries.h"

#include "ErrorCapture.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

bool libraryInProcess(const char* file)
{
    // RTLD_NOLOAD gives a handle only for a library already loaded and never loads one; the
    // reference this takes is released at once.
    void* handle = ::dlopen(file, RTLD_NOW | RTLD_NOLOAD);
    if (handle) ::dlclose(handle);
    return handle != nullptr;
}

void expectRefusesMissingLibrary(const std::function<void(const QByteArray& file)>& load, int number)
{
    const struct
    {
        const char* why;
        QByteArray file;
    } cases[] = {
        {"no such file", MissingLibraryFile},
        {"a library without the functions", QByteArrayLiteral("libm.so.6")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case is traced by its reason, so a failure tells which of the two files was
        // accepted or misreported.
        const CapturedError error = captureError([&] { load(c.file); });
        EXPECT_EQ(error.number, number);
        EXPECT_EQ(error.arguments, QStringList{QString::fromLatin1(c.file)});
    }
}
