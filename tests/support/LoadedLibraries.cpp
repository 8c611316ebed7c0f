#include "LoadedLibraries.h"

#include <dlfcn.h>

bool libraryInProcess(const char* file)
{
    void* handle = ::dlopen(file, RTLD_NOW | RTLD_NOLOAD);
    if (handle) ::dlclose(handle);
    return handle != nullptr;
}
