#pragma once
// Word of a device of given USB ids being attached: after `watch`, every device of one of the ids
// that appears (not those already present) calls `attached` on the main thread, until `stop` or the
// next `watch`.

#include <cstdint>
#include <functional>
#include <set>
#include <utility>

namespace vorn {

class HidAttachWatch {
public:
    using Ids = std::set<std::pair<std::int64_t, std::int64_t>>; // vendor, product

    virtual ~HidAttachWatch() = default;
    virtual void watch(const Ids& ids, std::function<void()> attached) = 0;
    virtual void stop() = 0;
};

} // namespace vorn
