#pragma once
// A shared library opened at its first use instead of at start, so a run that never needs it maps none
// of it, nor what it pulls in. The code keeps the library's headers for its types and calls it through a
// small table of function pointers filled here. An opened library stays loaded for the rest of the
// process: what such libraries set up (TLS, codec lists, atexit handlers) is not made to be undone.

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace vorn {

class LoadedLibrary {
public:
    // The library of that file name (a soname such as "libfoo.so.1"), opened once per process.
    static const LoadedLibrary& open(const std::string& fileName);

    bool isOpen() const { return handle_ != nullptr; }
    // Why the library is not open: the loader's own words.
    const std::string& failure() const { return failure_; }

    // Points `slot` at the named function; false when the library is not open or lacks it.
    template <typename Function>
    bool find(Function*& slot, const char* name) const
    {
        slot = reinterpret_cast<Function*>(symbol(name));
        return slot != nullptr;
    }

private:
    explicit LoadedLibrary(const std::string& fileName);
    void* symbol(const char* name) const;

    void* handle_ = nullptr;
    std::string failure_;
};

// A library's function table, filled on the first ask for each file name. `fill` finds every
// function the code calls and says whether all were there; a library that is missing, or older than
// the code needs, gives null, and the caller reports the failure it reports for any other refusal.
template <typename Calls>
const Calls* loadedCalls(const std::string& fileName, bool (*fill)(const LoadedLibrary&, Calls&))
{
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<const Calls>> tables;
    std::lock_guard lock(mutex);
    const auto known = tables.find(fileName);
    if (known != tables.end()) return known->second.get();
    const LoadedLibrary& library = LoadedLibrary::open(fileName);
    auto calls = std::make_unique<Calls>();
    if (!library.isOpen() || !fill(library, *calls)) calls.reset();
    return tables.emplace(fileName, std::move(calls)).first->second.get();
}

} // namespace vorn
