#pragma once
// Touches every page of a freshly mapped buffer on a helper thread, leaving its bytes as they were.
//
// A window's first paint goes into a buffer the system has just mapped (a new window's backing
// store): the first write to each of its pages is a trip through the kernel, and on a virtual machine
// each costs several times the write itself (tens of milliseconds for a ring's window at twice the
// pixels). Handed to this when the window is shown, the pages are taken in while the program is busy
// with the window's first frame, and the paint that follows only writes. Whoever paints into the
// buffer waits for the touch to finish first (finish()), so the two never write at the same time.

#include <cstddef>
#include <thread>

namespace vorn {

class PageWarmer {
public:
    PageWarmer() = default;
    ~PageWarmer() { finish(); }
    PageWarmer(const PageWarmer&) = delete;
    PageWarmer& operator=(const PageWarmer&) = delete;

    // Starts touching the pages of [data, data + bytes), once any touch under way has finished. The
    // buffer must stay mapped, and nothing else may write to it, until finish() returns.
    void start(unsigned char* data, std::size_t bytes);
    // Waits for the touch under way, if any; at once when there is none.
    void finish();
    bool running() const { return helper_.joinable(); }

    // Touches the pages on this thread (what the helper runs).
    static void touch(unsigned char* data, std::size_t bytes);
    // Asks the kernel to map the whole pages inside [data, data + bytes) for writing, in one call
    // (Linux 5.14 and later; an older kernel refuses, and the pages fault in one by one when written).
    // Nothing for a buffer of less than a few pages, where the call costs about what it saves.
    static void mapForWriting(unsigned char* data, std::size_t bytes);

private:
    std::thread helper_;
};

} // namespace vorn
