#pragma once
// The settings window's in-process notifications by name ("duzi.focusSearch", "duzi.tourRescan",
// "duziClickedOutsideTextInput"): anyone may post, observers are called in the order they came, on
// the main thread.

#include "base/Published.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace vorn {

class DuziNotificationCentre {
public:
    static constexpr const char* focusSearch = "duzi.focusSearch";
    static constexpr const char* tourRescan = "duzi.tourRescan";
    static constexpr const char* clickedOutsideTextInput = "duziClickedOutsideTextInput";

    void post(const std::string& name) { channel(name).set(channel(name).value() + 1); }
    [[nodiscard]] Subscription observe(const std::string& name, std::function<void()> observer)
    {
        return channel(name).subscribe([observer = std::move(observer)](std::uint64_t) { observer(); });
    }
    std::uint64_t postCount(const std::string& name) { return channel(name).value(); }

private:
    Published<std::uint64_t>& channel(const std::string& name)
    {
        auto& slot = channels_[name];
        if (!slot) slot = std::make_unique<Published<std::uint64_t>>(0);
        return *slot;
    }
    std::map<std::string, std::unique_ptr<Published<std::uint64_t>>> channels_;
};

} // namespace vorn
