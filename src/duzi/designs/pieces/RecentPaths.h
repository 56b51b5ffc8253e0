#pragma once
// The last few things a piece made (paths, layer stacks), each with everything it was made from, so a
// ring that asks for the same outline or stack in the same rectangle frame after frame copies it out
// instead of making it again.
//
// The key must hold every input the making reads: a kept value is handed out only for an equal key, so
// it is always the value a fresh making would give. Entries are replaced in turn, oldest first. A store
// is not shared between threads: each keeps its own (declare it thread_local).

#include "toolkit/layer/Path.h"

#include <array>
#include <cstddef>
#include <optional>
#include <utility>

namespace vorn {

template <typename Key, typename Value, std::size_t Kept>
class RecentlyMade {
    static_assert(Kept > 0);

public:
    // The kept value of `key`, or the one `make()` returns, kept in place of the oldest. The reference
    // stays valid until the next call.
    template <typename Make>
    const Value& get(const Key& key, Make&& make)
    {
        for (const Entry& entry : entries_)
            if (entry.key && *entry.key == key) return entry.value;
        Value made = std::forward<Make>(make)();
        Entry& slot = entries_[next_];
        next_ = (next_ + 1) % Kept;
        slot.key.reset(); // never a key beside another key's value, even if copying the key throws
        slot.value = std::move(made);
        slot.key = key;
        return slot.value;
    }

private:
    struct Entry {
        std::optional<Key> key{};
        Value value{};
    };
    std::array<Entry, Kept> entries_{};
    std::size_t next_ = 0;
};

template <typename Key, std::size_t Kept>
using RecentPaths = RecentlyMade<Key, Path, Kept>;

} // namespace vorn
