#pragma once
// Turns a catalogue mouse's button over to an ordinary button and back, on the user's request, by
// sending the profile's output report; refuses, and says why, whenever the command, the device or
// the request breaks a safety rule. Remembers the devices turned over since launch and those the
// user asked to remember, and turns them over again after a reconnect or a wake (the change lasts
// only while the mouse has power). Main thread only.

#include "input/vendor/DuziVendorTransport.h"

#include <functional>
#include <set>
#include <string>

namespace vorn {

enum class DuziVendorRefusal {
    notEnabledForThisModel,
    noProfile,
    wrongInterface,
    builtInDevice,
    noRestoreCommand,
    commandNotVolatile,
    commandWritesStorage,
    reportTooLong,
    reportSizeUnknown,
    notUserInitiated,
    originalModeNotEstablished,
    noCommand,
};

struct DuziVendorSendResult {
    enum class Kind { refused, sent, restored, deviceNotFound, sendFailed };
    Kind kind = Kind::sendFailed;
    DuziVendorRefusal refusal = DuziVendorRefusal::noProfile; // when refused
    std::string reason;                                       // notEnabledForThisModel's text

    static DuziVendorSendResult of(Kind kind) { return {kind, DuziVendorRefusal::noProfile, {}}; }
    static DuziVendorSendResult refused(DuziVendorRefusal r, std::string why = {}) { return {Kind::refused, r, std::move(why)}; }
    friend bool operator==(const DuziVendorSendResult&, const DuziVendorSendResult&) = default;
};

std::string caseName(DuziVendorRefusal refusal);

class DuziVendorService {
public:
    // `store` may be null (nothing is remembered across launches).
    DuziVendorService(DuziVendorTransport& transport, DuziVendorApprovalStore* store,
                      std::function<void(const std::string&)> log);

    DuziVendorSendResult send(const DuziVendorDevice& device, bool restore, bool userInitiated,
                              bool originalModeEstablished, bool tryUnverified);
    DuziVendorSendResult enable(const DuziVendorDevice& device, bool userInitiated, bool originalModeEstablished,
                                bool tryUnverified, bool remember);
    // Turns every remembered device and every device turned over since launch over again; returns
    // those it reached.
    std::vector<DuziVendorDevice> reapply();

    const std::set<DuziVendorDevice>& enabledThisSession() const { return enabledThisSession_; }
    std::set<DuziVendorDevice>& approved() { return approved_; }
    DuziVendorApprovalStore* store() const { return store_; }
    // Both sets together: what a reconnect or a wake turns over again.
    std::set<DuziVendorDevice> devicesToKeep() const;

    static bool remembersSupport(const DuziVendorSupport& support);

private:
    std::optional<DuziVendorRefusal> refusalFor(const DuziVendorButtonProfile& profile, const DuziVendorDevice& device,
                                                const DuziVendorDeviceInfo& info, bool restore, bool userInitiated,
                                                bool originalModeEstablished, bool tryUnverified) const;

    DuziVendorTransport& transport_;
    DuziVendorApprovalStore* store_;
    std::function<void(const std::string&)> log_;
    std::set<DuziVendorDevice> enabledThisSession_;
    std::set<DuziVendorDevice> approved_;
};

} // namespace vorn
