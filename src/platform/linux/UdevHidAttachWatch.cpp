/*
 * Listens to udev's netlink monitor through a socket notifier, so received() runs from the Qt
 * event loop when a hidraw event is waiting. watch() replaces any earlier watch, and each of its
 * failures goes through stop(), which copes with a half-built state.
 */
#include "platform/linux/UdevHidAttachWatch.h"

#include "platform/linux/HidrawNodeInfo.h"

#include <QObject>
#include <QSocketNotifier>

#include <libudev.h>

#include <string>

namespace vorn {

UdevHidAttachWatch::UdevHidAttachWatch() = default;

UdevHidAttachWatch::~UdevHidAttachWatch()
{
    stop();
}

void UdevHidAttachWatch::watch(const Ids& ids, std::function<void()> attached)
{
    stop();
    if (ids.empty()) return;
    context_ = udev_new();
    if (!context_) return;
    monitor_ = udev_monitor_new_from_netlink(context_, "udev");
    if (!monitor_) return stop();
    udev_monitor_filter_add_match_subsystem_devtype(monitor_, "hidraw", nullptr);
    if (udev_monitor_enable_receiving(monitor_) < 0) return stop();
    ids_ = ids;
    attached_ = std::move(attached);
    notifier_ = new QSocketNotifier(udev_monitor_get_fd(monitor_), QSocketNotifier::Read);
    QObject::connect(notifier_, &QSocketNotifier::activated, [this] { received(); });
}

void UdevHidAttachWatch::stop()
{
    // The notifier goes before the monitor, which owns the descriptor it watches.
    if (notifier_) {
        notifier_->setEnabled(false);
        notifier_->deleteLater(); // stop may run inside its own signal
        notifier_ = nullptr;
    }
    if (monitor_) udev_monitor_unref(monitor_);
    monitor_ = nullptr;
    if (context_) udev_unref(context_);
    context_ = nullptr;
    ids_.clear();
    attached_ = nullptr;
}

void UdevHidAttachWatch::received()
{
    if (!monitor_) return;
    udev_device* device = udev_monitor_receive_device(monitor_);
    if (!device) return;
    const char* action = udev_device_get_action(device);
    // Read before the device is released on the next line.
    const auto info = action && std::string(action) == "add" ? HidrawNodeInfo::of(device) : std::nullopt;
    udev_device_unref(device);
    if (!info || !info->vendorID || !info->productID) return;
    if (!ids_.contains({*info->vendorID, *info->productID})) return;
    // Calls a copy, because the callback may call stop() or watch(), which replace attached_ while
    // it runs.
    if (const auto call = attached_) call();
}

} // namespace vorn
