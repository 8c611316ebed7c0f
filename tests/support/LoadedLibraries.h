#pragma once
// What the tests of the libraries loaded at their first use look at: whether the process has loaded a
// shared library (by its file name, e.g. "libpq.so.5") without loading it, and how a loader refuses.

#include <QByteArray>
#include <functional>

bool libraryInProcess(const char* file);

// A library file name that no system has: what a loader is pointed at to stand for a missing package.
inline const QByteArray MissingLibraryFile = QByteArrayLiteral("libtoolcrib-no-existe.so.9");

// Expects `load` (a loader built from a library file's name) to refuse a file that does not exist and a
// library without its functions, each with ServiceError `number` naming the file.
void expectRefusesMissingLibrary(const std::function<void(const QByteArray& file)>& load, int number);
