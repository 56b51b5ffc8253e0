#pragma once
// The designs' one-time work, done off the main thread at the deferred start so that the first chrome
// ring does not pay for it: the bezel texture. The thread is joined when the program ends.

#include <mutex>
#include <thread>

namespace vorn {

class DesignWarmUp {
public:
    DesignWarmUp() = default;
    DesignWarmUp(const DesignWarmUp&) = delete;
    DesignWarmUp& operator=(const DesignWarmUp&) = delete;
    ~DesignWarmUp();

    // Starts the warm-up once; later calls do nothing.
    void start();

private:
    std::once_flag started_;
    std::thread worker_;
};

} // namespace vorn
