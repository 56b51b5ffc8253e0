/*
 * Decides whether a vendor command may go to a mouse, sends it and remembers which devices to keep
 * turned over. `enable` goes through `send`, which looks up the profile, inspects the interface
 * and asks `refusalFor` before a byte is written. `reapply` makes its own checks, since no user
 * action stands behind it. Two sets carry the state: `enabledThisSession_` for what was sent in
 * this run and `approved_` for what is also stored.
 */
#include "input/vendor/DuziVendorService.h"

#include <cstdio>

namespace vorn {
namespace {

using Kind = DuziVendorSupport::Kind;

// Two upper-case digits per byte with single spaces, so the payload 0x0B, 0x01 reads "0B 01".
std::string hexBytes(const std::vector<std::uint8_t>& bytes)
{
    std::string out;
    char two[4];
    for (const auto b : bytes) {
        std::snprintf(two, sizeof two, "%02X", b);
        if (!out.empty()) out += ' ';
        out += two;
    }
    return out;
}

std::string idText(const DuziVendorDevice& d)
{
    return std::to_string(d.vendorID) + ":" + std::to_string(d.productID);
}

// The command's payload, padded with zeros to the interface's largest output report when asked.
std::vector<std::uint8_t> reportBytes(const DuziVendorCommand& command, const DuziVendorDeviceInfo& info)
{
    std::vector<std::uint8_t> bytes = command.payload;
    if (command.padToDescriptor && info.maxOutputReportSize && *info.maxOutputReportSize > bytes.size())
        bytes.resize(*info.maxOutputReportSize, 0);
    return bytes;
}

} // namespace

// The switch has no default, so a compiler can warn when a new refusal lacks a name.
std::string caseName(DuziVendorRefusal refusal)
{
    switch (refusal) {
    case DuziVendorRefusal::notEnabledForThisModel: return "notEnabledForThisModel";
    case DuziVendorRefusal::noProfile: return "noProfile";
    case DuziVendorRefusal::wrongInterface: return "wrongInterface";
    case DuziVendorRefusal::builtInDevice: return "builtInDevice";
    case DuziVendorRefusal::noRestoreCommand: return "noRestoreCommand";
    case DuziVendorRefusal::commandNotVolatile: return "commandNotVolatile";
    case DuziVendorRefusal::commandWritesStorage: return "commandWritesStorage";
    case DuziVendorRefusal::reportTooLong: return "reportTooLong";
    case DuziVendorRefusal::reportSizeUnknown: return "reportSizeUnknown";
    case DuziVendorRefusal::notUserInitiated: return "notUserInitiated";
    case DuziVendorRefusal::originalModeNotEstablished: return "originalModeNotEstablished";
    case DuziVendorRefusal::noCommand: return "noCommand";
    }
    return "unknown";
}

// Decides what may outlive the session. A researchedOnly model can be tried, but is not stored.
bool DuziVendorService::remembersSupport(const DuziVendorSupport& support)
{
    return support.kind == Kind::verified || support.kind == Kind::researchedEnabled;
}

DuziVendorService::DuziVendorService(DuziVendorTransport& transport, DuziVendorApprovalStore* store,
                                     std::function<void(const std::string&)> log)
    : transport_(transport), store_(store), log_(std::move(log))
{
    // The store is optional; without one, approvals last as long as this object.
    if (!store_) return;
    const auto loaded = store_->load();
    for (const auto& device : loaded) {
        const auto* profile = DuziVendorButtonProfile::lookup(device.vendorID, device.productID);
        // Drops stored devices that the catalogue no longer lists or whose support kind is not one
        // to remember.
        if (profile && remembersSupport(profile->support)) approved_.insert(device);
    }
    // `approved_` is a subset of `loaded`, so equal sizes mean equal sets and the store is
    // rewritten only when something was dropped.
    if (approved_.size() != loaded.size()) store_->save(approved_);
}

// Returns a new set, so callers may change the members while they walk it.
std::set<DuziVendorDevice> DuziVendorService::devicesToKeep() const
{
    std::set<DuziVendorDevice> all = enabledThisSession_;
    all.insert(approved_.begin(), approved_.end());
    return all;
}

// Returns the first rule that fails, so the order decides which reason the caller sees. The
// support kind comes before the interface and the command, so an unsupported model is reported as
// such and not as lacking a command.
std::optional<DuziVendorRefusal> DuziVendorService::refusalFor(const DuziVendorButtonProfile& profile,
                                                               const DuziVendorDevice& device,
                                                               const DuziVendorDeviceInfo& info, bool restore,
                                                               bool userInitiated, bool originalModeEstablished,
                                                               bool tryUnverified) const
{
    using R = DuziVendorRefusal;
    if (!profile.lists(device)) return R::noProfile;
    if (info.builtIn) return R::builtInDevice;
    const Kind kind = profile.support.kind;
    if (kind == Kind::genericOnly || kind == Kind::unsupported || kind == Kind::viaVendorEvents)
        return R::notEnabledForThisModel;
    // An untested model needs the row's permission, and for enabling also the caller's
    // `tryUnverified`. Restore goes without the latter, so that a trial can be taken back.
    if (kind == Kind::researchedOnly && !(profile.unverifiedTryAllowed && (restore || tryUnverified)))
        return R::notEnabledForThisModel;
    if (info.usagePage != profile.interface.usagePage || info.usage != profile.interface.usage) return R::wrongInterface;
    const auto& command = restore ? profile.restore : profile.enable;
    // Must stay ahead of the checks below, which dereference the command.
    if (!command) return R::noCommand;
    if (command->writesStorage) return R::commandWritesStorage;
    if (!command->isVolatile) return R::commandNotVolatile;
    // Enabling asks for more than restoring: there must be a way back, and the original mode must
    // be established first.
    if (!restore) {
        if (!profile.restore) return R::noRestoreCommand;
        if (!userInitiated) return R::notUserInitiated;
        if (!originalModeEstablished) return R::originalModeNotEstablished;
    } else if (!userInitiated) {
        return R::notUserInitiated;
    }
    // Padding needs a known target length. A command without padding may go out with the size
    // unknown, and then the length check below does not apply.
    if (command->padToDescriptor && !info.maxOutputReportSize) return R::reportSizeUnknown;
    if (info.maxOutputReportSize && *info.maxOutputReportSize < command->payload.size()) return R::reportTooLong;
    return std::nullopt;
}

DuziVendorSendResult DuziVendorService::send(const DuziVendorDevice& device, bool restore, bool userInitiated,
                                             bool originalModeEstablished, bool tryUnverified)
{
    const auto* profile = DuziVendorButtonProfile::lookup(device.vendorID, device.productID);
    if (!profile) return DuziVendorSendResult::refused(DuziVendorRefusal::noProfile);
    // Comes before the refusal check because that needs the interface data. An absent mouse is
    // therefore reported as not found, whatever its support kind.
    const auto info = transport_.inspect(device.vendorID, device.productID);
    if (!info) return DuziVendorSendResult::of(DuziVendorSendResult::Kind::deviceNotFound);
    if (const auto refusal =
            refusalFor(*profile, device, *info, restore, userInitiated, originalModeEstablished, tryUnverified)) {
        std::string text = caseName(*refusal);
        std::string reason;
        if (*refusal == DuziVendorRefusal::notEnabledForThisModel) {
            reason = profile->support.reason;
            text += "(\"" + reason + "\")";
        }
        log_("vendor-button: refused " + profile->id + ": " + text);
        return DuziVendorSendResult::refused(*refusal, reason);
    }
    const DuziVendorCommand& command = restore ? *profile->restore : *profile->enable;
    // The catalogue's command is shared and const, so the padding goes into a copy.
    DuziVendorCommand outgoing = command;
    outgoing.payload = reportBytes(command, *info);
    if (!transport_.send(outgoing, device.vendorID, device.productID)) {
        log_("vendor-button: send failed " + profile->id + " " + command.name);
        return DuziVendorSendResult::of(DuziVendorSendResult::Kind::sendFailed);
    }
    // Logs the payload before padding, so the line shows the bytes that matter and not a run of
    // zeros.
    log_("vendor-button: sent " + profile->id + " " + idText(device) + " " + command.name + " bytes="
         + hexBytes(command.payload));
    // The session set changes only after the write has succeeded; a failed restore leaves the
    // device in it.
    if (restore) {
        enabledThisSession_.erase(device);
        return DuziVendorSendResult::of(DuziVendorSendResult::Kind::restored);
    }
    enabledThisSession_.insert(device);
    return DuziVendorSendResult::of(DuziVendorSendResult::Kind::sent);
}

DuziVendorSendResult DuziVendorService::enable(const DuziVendorDevice& device, bool userInitiated,
                                               bool originalModeEstablished, bool tryUnverified, bool remember)
{
    const auto result = send(device, false, userInitiated, originalModeEstablished, tryUnverified);
    // A refused or failed send is never remembered.
    if (result.kind != DuziVendorSendResult::Kind::sent || !remember) return result;
    const auto* profile = DuziVendorButtonProfile::lookup(device.vendorID, device.productID);
    // Asking to remember an untested model still returns `sent`, but it is kept for this session
    // only.
    if (profile && remembersSupport(profile->support)) {
        approved_.insert(device);
        if (store_) store_->save(approved_);
    }
    return result;
}

// Sends the enable command again to every kept device it can reach and returns those that took it.
// A device that is absent, fails a check or rejects the write is skipped and stays in its set, so
// a later call tries it again.
std::vector<DuziVendorDevice> DuziVendorService::reapply()
{
    std::vector<DuziVendorDevice> reached;
    // The loop runs over a copy, so the insert into `enabledThisSession_` below cannot disturb it.
    for (const auto& device : devicesToKeep()) {
        const auto* profile = DuziVendorButtonProfile::lookup(device.vendorID, device.productID);
        if (!profile) continue;
        const auto info = transport_.inspect(device.vendorID, device.productID);
        if (!info) continue;
        const Kind kind = profile->support.kind;
        // Untested models count here because they enter the kept set only through a successful try
        // in this session; the constructor and `enable` keep them out of `approved_`.
        const bool trusted = kind == Kind::verified || kind == Kind::researchedEnabled
                             || (kind == Kind::researchedOnly && profile->unverifiedTryAllowed);
        const auto& enable = profile->enable;
        if (!profile->lists(device) || info->builtIn || !trusted || info->usagePage != profile->interface.usagePage
            || info->usage != profile->interface.usage || !enable || enable->writesStorage || !enable->isVolatile
            || !profile->restore)
            continue;
        // The same two size rules as in `refusalFor`, to be changed together with them.
        if (enable->padToDescriptor && !info->maxOutputReportSize) continue;
        if (info->maxOutputReportSize && *info->maxOutputReportSize < enable->payload.size()) continue;
        DuziVendorCommand outgoing = *enable;
        outgoing.payload = reportBytes(*enable, *info);
        if (!transport_.send(outgoing, device.vendorID, device.productID)) continue;
        // A device approved in an earlier run now also counts as turned over in this one.
        enabledThisSession_.insert(device);
        reached.push_back(device);
        log_("vendor-button: re-applied " + profile->id + " " + idText(device) + " after reconnect or wake");
    }
    return reached;
}

} // namespace vorn
