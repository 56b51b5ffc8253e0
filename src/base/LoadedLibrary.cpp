#include "base/LoadedLibrary.h"

#include <dlfcn.h>

namespace vorn {

const LoadedLibrary& LoadedLibrary::open(const std::string& fileName)
{
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<const LoadedLibrary>> opened;
    std::lock_guard lock(mutex);
    auto& slot = opened[fileName];
    if (!slot) slot.reset(new LoadedLibrary(fileName));
    return *slot;
}

LoadedLibrary::LoadedLibrary(const std::string& fileName)
{
    // A bare file name only: the system's library path decides where it comes from, never a path an
    // outside input could name.
    if (fileName.empty() || fileName.find('/') != std::string::npos) {
        failure_ = "\"" + fileName + "\" is not a library file name.";
        return;
    }
    // Everything bound now, so a library missing a function fails here and not in the middle of a call.
    handle_ = ::dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = ::dlerror();
        failure_ = why ? std::string(why) : fileName + " could not be loaded.";
    }
}

void* LoadedLibrary::symbol(const char* name) const
{
    return handle_ ? ::dlsym(handle_, name) : nullptr;
}

} // namespace vorn
