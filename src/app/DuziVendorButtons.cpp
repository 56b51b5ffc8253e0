/*
 * Passes requests to enable or restore a device's buttons to the wired service and lets the rest
 * of the program know. Both methods run the changed callback, if set, whatever the outcome, and
 * then return that outcome.
 */
#include "app/DuziVendorButtons.h"

#include "input/vendor/DuziVendorButtonProfile.h"

namespace vorn {

DuziVendorSendResult DuziVendorButtons::enable(std::int64_t vendorID, std::int64_t productID, bool tryUnverified,
                                               bool remember, bool silentButtonObserved)
{
    const auto* profile = DuziVendorButtonProfile::lookup(vendorID, productID);
    // Without a profile, only an observed silent button establishes this.
    const bool originalEstablished =
        silentButtonObserved || (profile && profile->support.kind == DuziVendorSupport::Kind::verified);
    const auto outcome = wiring_.service.enable({vendorID, productID}, true, originalEstablished, tryUnverified, remember);
    // Needs a sent request here, whereas restore re-arms after any outcome.
    if (outcome.kind == DuziVendorSendResult::Kind::sent && wiring_.rearmReconnect) wiring_.rearmReconnect();
    if (wiring_.changed) wiring_.changed();
    return outcome;
}

DuziVendorSendResult DuziVendorButtons::restore(std::int64_t vendorID, std::int64_t productID)
{
    const DuziVendorDevice device{vendorID, productID};
    const auto outcome = wiring_.service.send(device, true, true, true, false);
    if (outcome.kind == DuziVendorSendResult::Kind::restored) {
        auto& approved = wiring_.service.approved();
        // Saves only when an approval was really removed and a store exists; a failed restore
        // keeps the approval.
        if (approved.erase(device) > 0 && wiring_.service.store()) wiring_.service.store()->save(approved);
    }
    if (wiring_.rearmReconnect) wiring_.rearmReconnect();
    if (wiring_.changed) wiring_.changed();
    return outcome;
}

} // namespace vorn
