#pragma once
// The controller's operations on the vendor button mode of other mice: turning a model's button
// into an ordinary button at the user's request (remembering it when asked and the model allows),
// and giving the factory mode back. After either, the reconnect watch is armed again for what the
// service now keeps, and observers hear of the change. Main thread only.

#include "input/vendor/DuziVendorService.h"

#include <functional>

namespace vorn {

class DuziVendorButtons {
public:
    struct Wiring {
        DuziVendorService& service;
        std::function<void()> rearmReconnect; // watch for the devices the service keeps
        std::function<void()> changed;        // the controller's change notice
    };

    explicit DuziVendorButtons(Wiring wiring) : wiring_(std::move(wiring)) {}

    // `silentButtonObserved`: a button search saw this mouse's button send nothing, which shows
    // the button is still in its original mode.
    DuziVendorSendResult enable(std::int64_t vendorID, std::int64_t productID, bool tryUnverified, bool remember,
                                bool silentButtonObserved);
    DuziVendorSendResult restore(std::int64_t vendorID, std::int64_t productID);

private:
    void after();

    Wiring wiring_;
};

} // namespace vorn
