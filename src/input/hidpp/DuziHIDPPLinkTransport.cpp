/*
 * Feature confirmation reaches its link through this adapter, and each call first turns the weak
 * pointer into a strong one. A missing or unregistered link yields false, 0 or nothing, and the
 * setters then do nothing. Requests go on to the link's queue, while trust is checked against the
 * existing stamp before a new one is written.
 */
#include "input/hidpp/DuziHIDPPLinkTransport.h"

namespace vorn {

std::shared_ptr<DuziHIDPPLink> DuziHIDPPLinkTransport::live() const
{
    auto link = link_.lock();
    return link && link->registered() ? link : nullptr;
}

bool DuziHIDPPLinkTransport::trustFeature(std::uint8_t index, std::uint16_t feature, std::optional<std::uint8_t> via)
{
    auto link = live();
    if (!link) {
        return false;
    }
    // With index 5 stamped as feature 0x0003, a claim of 0x0005 returns false and revokes 5. If
    // either side is noFeature there is nothing to compare, so the index is stamped afresh.
    if (auto known = link->trust.featureOf(index)) {
        // One index claimed for two features: someone else answered one of the questions.
        if (feature != DuziIndexTrust::noFeature && *known != DuziIndexTrust::noFeature && *known != feature) {
            link->revoke({index}, true, false);
            return false;
        }
        link->revoke({index}, false, false);
    }
    // Index 0 gets no stamp but still returns true, since the root needs none.
    if (index != 0) {
        link->trust.confirm(index, scheduler_.now(), link->collisions, feature, via);
    }
    return true;
}

void DuziHIDPPLinkTransport::distrust(std::uint8_t index)
{
    if (auto link = live()) {
        link->revoke({index}, false, false);
    }
}

int DuziHIDPPLinkTransport::lastCollisionOrder() const
{
    auto link = live();
    return link ? link->lastCollisionOrder : 0;
}

void DuziHIDPPLinkTransport::request(std::uint8_t feature, std::uint8_t function, std::vector<std::uint8_t> parameters, Reply reply)
{
    auto link = live();
    if (!link) {
        // Without a link the reply runs before request() returns, so the caller's state must be
        // ready by then.
        if (reply) {
            reply(std::nullopt);
        }
        return;
    }
    link->queueLongReport(feature, function, parameters, std::move(reply));
}

std::optional<std::uint8_t> DuziHIDPPLinkTransport::featureSetIndex() const
{
    auto link = live();
    return link ? link->featureSetIndex : std::nullopt;
}

void DuziHIDPPLinkTransport::setFeatureSetIndex(std::optional<std::uint8_t> index)
{
    if (auto link = live()) {
        link->featureSetIndex = index;
    }
}

} // namespace vorn
