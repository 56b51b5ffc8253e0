#pragma once
// Key monitors as an application-wide Qt event filter, installed only while a recorder listens. It
// takes every key press and shortcut override before any widget or shortcut sees them, so Ctrl+Q or
// Ctrl+W is recorded instead of acted on; other events pass untouched.

#include "settings/recording/DuziKeyEventMonitors.h"

#include <cstdint>
#include <functional>

class QKeyEvent;

namespace vorn {

class DuziQtKeyEventMonitors final : public DuziKeyEventMonitors {
public:
    // The X state of an event in macOS flags, through the server's modifier map. Without one, Qt's
    // own reading of the modifiers stands in (it also follows the server's map).
    using ModifiersOfXState = std::function<std::uint64_t(std::uint32_t)>;

    explicit DuziQtKeyEventMonitors(ModifiersOfXState modifiersOfXState = {});

    std::unique_ptr<DuziKeyMonitor> addMonitor(Handler handler) override;

    // The event in stored form, or none when its key has no counterpart there.
    std::optional<DuziKeyEvent> translate(const QKeyEvent& event) const;

private:
    ModifiersOfXState modifiersOfXState_;
};

} // namespace vorn
