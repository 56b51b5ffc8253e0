#pragma once
// Attach reports for chosen USB ids from a udev monitor of hidraw nodes, read on the main thread.
// Only nodes added after `watch` count.

#include "platform/HidAttachWatch.h"

#include <memory>

class QSocketNotifier;
struct udev;
struct udev_monitor;

namespace vorn {

class UdevHidAttachWatch final : public HidAttachWatch {
public:
    UdevHidAttachWatch();
    ~UdevHidAttachWatch() override;
    void watch(const Ids& ids, std::function<void()> attached) override;
    void stop() override;

private:
    void received();

    Ids ids_;
    std::function<void()> attached_;
    udev* context_ = nullptr;
    udev_monitor* monitor_ = nullptr;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace vorn
