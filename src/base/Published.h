#pragma once
// An observable value: owners set it, observers subscribe to its changes.
//
// - set() notifies only when the new value differs (operator==) from the current one, so observers
//   never see a repeat; value() already holds the new value when they are called.
// - Subscribers are called in the order they subscribed. One that unsubscribes during a notification
//   (itself or another) is not called afterwards; one that subscribes during a notification is first
//   called on the next change.
// - A set() from inside a notification notifies everyone of the newer value at once (nested) and the
//   outer notification stops there, so every subscriber's last call carries the latest value. The
//   argument is a copy, so it stays valid while a nested set() replaces the value.
// - Tokens may outlive the Published (the shared state keeps them safe).
// Single-threaded: use from the main thread only.

#include "base/Subscription.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vorn {

template <class T>
class Published {
public:
    using Observer = std::function<void(const T&)>;

    explicit Published(T initial = T{}) : state_(std::make_shared<State>(std::move(initial))) {}
    Published(const Published&) = delete;
    Published& operator=(const Published&) = delete;

    const T& value() const { return state_->value; }

    // Returns true when the value changed (and subscribers were told).
    bool set(T value)
    {
        if (state_->value == value) return false;
        state_->value = std::move(value);
        notify();
        return true;
    }

    [[nodiscard]] Subscription subscribe(Observer observer)
    {
        auto entry = std::make_shared<Entry>(Entry{std::move(observer), true});
        state_->entries.push_back(entry);
        std::weak_ptr<State> weakState = state_;
        std::weak_ptr<Entry> weakEntry = entry;
        return Subscription{[weakState, weakEntry] {
            auto entry = weakEntry.lock();
            if (!entry) return;
            entry->active = false;
            if (auto state = weakState.lock()) std::erase(state->entries, entry);
        }};
    }

    std::size_t subscriberCount() const { return state_->entries.size(); }

private:
    struct Entry {
        Observer observer;
        bool active;
    };
    struct State {
        explicit State(T v) : value(std::move(v)) {}
        T value;
        std::vector<std::shared_ptr<Entry>> entries;
        std::uint64_t generation = 0;
    };

    void notify()
    {
        // A snapshot, so subscribing or unsubscribing inside an observer cannot disturb the loop;
        // the state is held too, in case an observer destroys this Published.
        auto state = state_;
        auto entries = state->entries;
        const T current = state->value;
        const std::uint64_t generation = ++state->generation;
        for (const auto& entry : entries) {
            if (state->generation != generation) return; // a nested set() has told everyone already
            if (entry->active) entry->observer(current);
        }
    }

    std::shared_ptr<State> state_;
};

} // namespace vorn
