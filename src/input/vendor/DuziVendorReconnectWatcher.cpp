/*
 * Joins an attach watch to a delayed callback. Both lambdas hold a weak pointer to `self_`, so
 * they do nothing once the watcher is gone.
 */
#include "input/vendor/DuziVendorReconnectWatcher.h"

#include "base/Scheduler.h"

namespace vorn {

DuziVendorReconnectWatcher::DuziVendorReconnectWatcher(HidAttachWatch& attachments, Scheduler& scheduler)
    : attachments_(attachments), scheduler_(scheduler), self_(std::make_shared<DuziVendorReconnectWatcher*>(this))
{
}

DuziVendorReconnectWatcher::~DuziVendorReconnectWatcher()
{
    // Reset first, so that a callback arriving during or after `stop` finds no watcher.
    self_.reset();
    stop();
}

void DuziVendorReconnectWatcher::watch(const std::set<DuziVendorDevice>& devices, std::function<void()> onAttach)
{
    stop();
    if (devices.empty()) return;
    onAttach_ = std::move(onAttach);
    HidAttachWatch::Ids ids;
    for (const auto& d : devices) ids.insert({d.vendorID, d.productID});
    attachments_.watch(ids, [weak = std::weak_ptr<DuziVendorReconnectWatcher*>(self_)] {
        if (auto self = weak.lock()) (*self)->attached();
    });
    armed_ = true;
}

void DuziVendorReconnectWatcher::stop()
{
    if (armed_) attachments_.stop();
    armed_ = false;
    onAttach_ = nullptr;
}

void DuziVendorReconnectWatcher::attached()
{
    // Attaches at 0, 0.3 and 0.7 s give one call at 0.8 s.
    if (pending_) return;
    pending_ = true;
    scheduler_.postAfter(debounce, [weak = std::weak_ptr<DuziVendorReconnectWatcher*>(self_)] {
        const auto self = weak.lock();
        if (!self) return;
        (*self)->pending_ = false;
        if ((*self)->onAttach_) {
            // Calling `watch` from inside clears `onAttach_`; the copy keeps the running function
            // alive.
            const auto call = (*self)->onAttach_; // it may re-arm the watch
            call();
        }
    });
}

} // namespace vorn
