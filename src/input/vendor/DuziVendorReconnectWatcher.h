#pragma once
// Calls back once, 0.8 s after the first of any number of attach reports for the watched models,
// so the vendor service can turn their buttons over again after a reconnect. Each `watch` replaces
// the previous one; a call already scheduled still runs, with the new callback. Main thread only.

#include "input/vendor/DuziVendorButtonProfile.h"
#include "platform/HidAttachWatch.h"

#include <functional>
#include <memory>
#include <set>

namespace vorn {

class Scheduler;

class DuziVendorReconnectWatcher {
public:
    static constexpr double debounce = 0.8;

    DuziVendorReconnectWatcher(HidAttachWatch& attachments, Scheduler& scheduler);
    ~DuziVendorReconnectWatcher();

    void watch(const std::set<DuziVendorDevice>& devices, std::function<void()> onAttach);
    void stop();
    bool armed() const { return armed_; }

private:
    void attached();

    HidAttachWatch& attachments_;
    Scheduler& scheduler_;
    std::function<void()> onAttach_;
    bool pending_ = false;
    bool armed_ = false;
    std::shared_ptr<DuziVendorReconnectWatcher*> self_;
};

} // namespace vorn
