#pragma once
// Key monitors a test drives by hand: it sees which handlers are installed and feeds them events.

#include "settings/recording/DuziKeyEventMonitors.h"

#include <map>
#include <memory>

namespace vorn::testing {

class ScriptedKeyMonitors final : public DuziKeyEventMonitors {
public:
    std::unique_ptr<DuziKeyMonitor> addMonitor(Handler handler) override
    {
        const int id = next_++;
        handlers_[id] = std::move(handler);
        return std::make_unique<Monitor>(*this, id);
    }

    std::size_t installed() const { return handlers_.size(); }

    // Hands the event to every installed handler, as the application would while they listen.
    void press(std::uint16_t keyCode, std::uint64_t modifiers = 0,
               DuziKeyEvent::Type type = DuziKeyEvent::Type::keyDown)
    {
        auto copy = handlers_;
        for (auto& [id, handler] : copy) {
            if (handlers_.count(id)) handler(DuziKeyEvent{type, keyCode, modifiers});
        }
    }

private:
    struct Monitor final : DuziKeyMonitor {
        Monitor(ScriptedKeyMonitors& owner, int id) : owner(owner), id(id) {}
        ~Monitor() override { owner.handlers_.erase(id); }
        ScriptedKeyMonitors& owner;
        int id;
    };

    std::map<int, Handler> handlers_;
    int next_ = 1;
};

} // namespace vorn::testing
