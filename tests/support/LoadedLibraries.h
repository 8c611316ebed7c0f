#pragma once
// Whether the process has loaded a shared library (by its file name, e.g. "libpq.so.5"), without
// loading it: what the tests of the libraries loaded at their first use look at.

bool libraryInProcess(const char* file);
