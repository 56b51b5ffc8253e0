#pragma once
// What the feature bookkeeping asks of one device link: send a request and get its whole reply
// report back once (nothing when no answer comes: refused, timed out, link gone), and keep the
// link's trust in feature indexes. A link refuses requests to a nonzero index it does not trust.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vorn {

class DuziHIDPPTransport {
public:
    using Reply = std::function<void(std::optional<std::vector<std::uint8_t>>)>;

    virtual ~DuziHIDPPTransport() = default;

    virtual void trustIndex(std::uint8_t) {}
    // False when the link refuses to trust `index` as `feature` (confirmed through `via`).
    virtual bool trustFeature(std::uint8_t index, std::uint16_t /*feature*/, std::optional<std::uint8_t> /*via*/)
    {
        trustIndex(index);
        return true;
    }
    virtual void distrust(std::uint8_t) {}
    // Order number of the latest collision the link has seen; 0 for none.
    virtual int lastCollisionOrder() const { return 0; }
    // `function` is 0…15; `reply` gets the report (report id, device index, feature index,
    // function and software id, parameters) or nothing.
    virtual void request(std::uint8_t feature, std::uint8_t function, std::vector<std::uint8_t> parameters, Reply reply) = 0;
    virtual std::optional<std::uint8_t> featureSetIndex() const = 0;
    virtual void setFeatureSetIndex(std::optional<std::uint8_t> index) = 0;
};

} // namespace vorn
