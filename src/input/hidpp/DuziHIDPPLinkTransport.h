#pragma once
// The link's side of feature confirmation: requests go through the link's pump, and trusting an
// index stamps it in the link's trust. The link is held weakly, so a confirmation that outlives
// its link gets no answers and no trust.

#include "input/hidpp/DuziHIDPPLink.h"
#include "input/hidpp/DuziHIDPPTransport.h"

#include <memory>

namespace vorn {

class DuziHIDPPLinkTransport final : public DuziHIDPPTransport {
public:
    DuziHIDPPLinkTransport(std::weak_ptr<DuziHIDPPLink> link, Scheduler& scheduler) : link_(std::move(link)), scheduler_(scheduler) {}

    void trustIndex(std::uint8_t index) override { trustFeature(index, DuziIndexTrust::noFeature, std::nullopt); }
    bool trustFeature(std::uint8_t index, std::uint16_t feature, std::optional<std::uint8_t> via) override;
    void distrust(std::uint8_t index) override;
    int lastCollisionOrder() const override;
    void request(std::uint8_t feature, std::uint8_t function, std::vector<std::uint8_t> parameters, Reply reply) override;
    std::optional<std::uint8_t> featureSetIndex() const override;
    void setFeatureSetIndex(std::optional<std::uint8_t> index) override;

private:
    std::shared_ptr<DuziHIDPPLink> live() const;

    std::weak_ptr<DuziHIDPPLink> link_;
    Scheduler& scheduler_;
};

} // namespace vorn
