#pragma once
// The few things a piece made last (paths, layer stacks, measured values), each kept with the one
// value it was made from, so the same question asked frame after frame is answered by a copy.
//
// The contract, in one place:
// - The input is one value compared whole with `==`: whatever the making reads is in it, so a kept
//   value is only ever handed out for an input that would make the same. Never a hand-kept list of
//   fields; a store that keys on less than its whole input says why beside it and has a test that
//   changes each input left out and sees a new picture.
// - Bound: at most `entries` values and `bytes` bytes; the least recently used goes first.
// - Cost: each entry's bytes as the cost function given at construction tells (the value's own size
//   when none is given), reported to the registry with the hits and misses.
// - While the registry keeps nothing (see CacheRegistry), every ask makes afresh and nothing is held
//   beyond the value just handed out.
//
// An input the standard library can hash (a path, a name) is looked for by its hash first, so a memo of
// a few hundred such inputs is searched without comparing each whole; the hash only narrows the search,
// `==` still decides.
//
// A memo belongs to one thread (declare it thread_local or own it in a one-thread object). The
// reference `get` returns stays valid until the next call.

#include "toolkit/layer/CacheRegistry.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace vorn {

template <typename Input, typename Value>
class KeptMemo {
public:
    using Cost = std::function<std::size_t(const Input&, const Value&)>;

    KeptMemo(std::string_view name, std::size_t entries, Cost cost = {},
             std::size_t bytes = std::numeric_limits<std::size_t>::max())
        : counter_(&CacheRegistry::counter(name)), entryLimit_(entries > 0 ? entries : 1), byteLimit_(bytes),
          cost_(std::move(cost))
    {
        release_ = CacheRegistry::onRelease([this] { clear(); });
    }
    ~KeptMemo()
    {
        CacheRegistry::stopRelease(release_);
        clear();
    }
    KeptMemo(const KeptMemo&) = delete;
    KeptMemo& operator=(const KeptMemo&) = delete;

    // The value kept for `input`, or the one `make()` returns, kept in place of the least recently used.
    template <typename Make>
    const Value& get(const Input& input, Make&& make)
    {
        if (const Value* kept = find(input)) return *kept;
        fresh_.reset(); // never the last answer beside a new one, even if making throws
        return keep(input, std::forward<Make>(make)());
    }

    // For a store whose making decides whether what it made may be kept at all (a picture that moved
    // while it was made): `find` answers what `get` would hand back without making (null: a miss), `keep`
    // keeps a value made for `input` as `get` would, and `forget` lets go of the one kept for `input`.
    const Value* find(const Input& input)
    {
        if (CacheRegistry::keepsNothing()) {
            clear();
            counter_->miss();
            return nullptr;
        }
        fresh_.reset();
        ++clock_;
        const std::size_t hash = hashOf(input);
        for (Entry& entry : entries_)
            if (entry.hash == hash && entry.input == input) {
                entry.used = clock_;
                counter_->hit();
                return &entry.value;
            }
        counter_->miss();
        return nullptr;
    }

    const Value& keep(const Input& input, Value value)
    {
        forget(input);
        fresh_.reset();
        if (CacheRegistry::keepsNothing()) {
            fresh_.emplace(std::move(value));
            return *fresh_;
        }
        Entry made{input, std::move(value), ++clock_, 0, hashOf(input)};
        made.bytes = cost_ ? cost_(made.input, made.value) : sizeof(Input) + sizeof(Value);
        // Room for the new entry: the least recently used go first, by count and by bytes.
        while (!entries_.empty() && (entries_.size() >= entryLimit_ || bytes_ + made.bytes > byteLimit_)) evictOldest();
        if (made.bytes > byteLimit_) { // too large to keep at all: handed out once
            fresh_.emplace(std::move(made.value));
            return *fresh_;
        }
        addBytes(made.bytes);
        entries_.push_back(std::move(made));
        return entries_.back().value;
    }

    void forget(const Input& input)
    {
        forgetWhere([&](const Input& kept) { return kept == input; });
    }

    // Lets go of every value whose input `which` picks: a store that keeps one value per thing it draws
    // drops what it kept for that thing before, so no older value of it can come back.
    template <typename Which>
    void forgetWhere(Which&& which)
    {
        for (std::size_t i = entries_.size(); i-- > 0;)
            if (which(static_cast<const Input&>(entries_[i].input))) {
                addBytes(-static_cast<std::ptrdiff_t>(entries_[i].bytes));
                entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
            }
    }

    // Lets go of every kept value.
    void clear()
    {
        entries_.clear();
        entries_.shrink_to_fit();
        addBytes(-static_cast<std::ptrdiff_t>(bytes_));
    }

    std::size_t size() const { return entries_.size(); }
    std::size_t bytes() const { return bytes_; }

private:
    struct Entry {
        Input input;
        Value value;
        std::uint64_t used = 0;
        std::size_t bytes = 0;
        std::size_t hash = 0;
    };

    static std::size_t hashOf(const Input& input)
    {
        if constexpr (requires { std::hash<Input>{}(input); })
            return std::hash<Input>{}(input);
        else
            return 0;
    }

    void evictOldest()
    {
        std::size_t oldest = 0;
        for (std::size_t i = 1; i < entries_.size(); ++i)
            if (entries_[i].used < entries_[oldest].used) oldest = i;
        addBytes(-static_cast<std::ptrdiff_t>(entries_[oldest].bytes));
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(oldest));
    }

    void addBytes(std::ptrdiff_t change)
    {
        const std::size_t before = bytes_;
        bytes_ = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(bytes_) + change);
        counter_->heldBytes(before, bytes_);
    }

    CacheCounter* counter_;
    std::size_t entryLimit_;
    std::size_t byteLimit_;
    Cost cost_;
    std::vector<Entry> entries_;
    std::optional<Value> fresh_; // the last value made but not kept
    std::size_t bytes_ = 0;
    std::uint64_t clock_ = 0;
    std::uint64_t release_ = 0;
};

} // namespace vorn
