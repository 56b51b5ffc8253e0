#pragma once
// Devices for tests of the device-button watcher: the test decides what open answers, which
// devices are attached, and plays their arrivals, removals and input values through the manager
// that was started (as the system would, on the main thread).

#include "platform/HidDeviceManager.h"

#include <memory>

namespace vorn {

class FakeHidDevices final : public HidDeviceAccess {
public:
    struct State {
        HidDeviceManager::OpenResult answer = HidDeviceManager::OpenResult::opened;
        std::vector<HidHandle> present;
        HidDeviceManager::Callbacks callbacks; // of the started manager
        const void* startedBy = nullptr;
        int opens = 0;
        int closes = 0;
    };

    class Manager final : public HidDeviceManager {
    public:
        explicit Manager(std::shared_ptr<State> state) : state_(std::move(state)) {}
        OpenResult open() override
        {
            ++state_->opens;
            return state_->answer;
        }
        void start(Callbacks callbacks) override
        {
            state_->callbacks = std::move(callbacks);
            state_->startedBy = this;
            for (const auto& device : state_->present)
                if (state_->callbacks.added) state_->callbacks.added(device);
        }
        void close() override
        {
            ++state_->closes;
            if (state_->startedBy == this) {
                state_->startedBy = nullptr;
                state_->callbacks = {};
            }
        }
        std::vector<HidHandle> devices() const override { return state_->present; }

    private:
        std::shared_ptr<State> state_;
    };

    std::unique_ptr<HidDeviceManager> makeManager() override
    {
        ++made;
        return std::make_unique<Manager>(state);
    }
    bool canReadDevices() const override { return granted; }

    bool delivering() const { return state->startedBy != nullptr; }
    void attach(const HidHandle& device)
    {
        state->present.push_back(device);
        if (state->callbacks.added) state->callbacks.added(device);
    }
    // `announce` false: the device goes without a removal event (one the system missed).
    void detach(const HidHandle& device, bool announce = true)
    {
        std::erase(state->present, device);
        if (announce && state->callbacks.removed) state->callbacks.removed(device);
    }
    void value(const HidHandle& device, const HidInputValue& value)
    {
        if (state->callbacks.value) state->callbacks.value(device, value);
    }

    std::shared_ptr<State> state = std::make_shared<State>();
    bool granted = true;
    int made = 0;
};

} // namespace vorn
