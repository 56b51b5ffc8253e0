// The operations that replace stored state wholesale: an imported setup with its mouse settings, and
// the app rings' return to their defaults; and the stored mouse settings a setup export carries.
#include "app/DuziController.h"

#include "app/ports/DuziAppRingSetService.h"
#include "app/ports/DuziInputDevicesService.h"
#include "base/Json.h"
#include "diagnostics/DuziLog.h"
#include "model/json/DuziHIDSignatureJson.h"
#include "platform/Defaults.h"

namespace vorn {

namespace {

// True only when the bytes parse as JSON and that JSON converts to a DuziHIDSignature; either
// failure gives false. The view carries an explicit size, so the bytes need no terminating zero.
bool decodesAsSignature(const std::vector<std::uint8_t>& bytes)
{
    const auto json = parseJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return json && fromJson<DuziHIDSignature>(*json).ok();
}

} // namespace

// Reads the four keys that applyMouseSettings writes. The signature bytes are passed on as stored,
// without decoding; they are checked on the way in, by applyMouseSettings.
std::optional<DuziMouseSettings> DuziController::currentMouseSettings() const
{
    const Defaults& defaults = services_.defaults;
    DuziMouseSettings settings;
    settings.remapButton = defaults.integer(remapButtonKey);
    settings.remapHID = defaults.data(remapHIDKey);
    settings.wheelRatchet = defaults.boolean(wheelRatchetChoiceKey);
    settings.smoothScrolling = defaults.boolean(smoothScrollingChoiceKey);
    if (settings.isEmpty()) return std::nullopt;
    return settings;
}

// An absent `appRings` or `mouse` leaves that part of the current state as it is, while the
// configuration is replaced in every case.
void DuziController::applySetup(const DuziConfiguration& imported, const std::optional<DuziAppProfileSet>& appRings,
                                const std::optional<DuziMouseSettings>& mouse)
{
    endAppDuziEditing();
    if (mouse) applyMouseSettings(*mouse);
    // Switched off only around the replacement, so what the import drops is not recorded as
    // removals; it must be back on before later edits.
    recordsRemovals_ = false;
    replaceConfiguration(imported);
    recordsRemovals_ = true;
    // A set equal to the current one is neither published nor marked dirty.
    if (appRings && !(*appRings == appProfiles.value())) {
        publishAppProfiles(*appRings);
        appProfilesDirty_ = true;
    }
    // Cleared after both replacements, so no undo step from before the import remains to be
    // applied to the imported state.
    clearUndoHistory();
    schedulePersist();
    saveNow();
}

// An empty field removes its key instead of leaving the old value, so afterwards the store mirrors
// `settings`. With only wheelRatchet set, for example, one key is written and three are removed.
void DuziController::applyMouseSettings(const DuziMouseSettings& settings)
{
    Defaults& defaults = services_.defaults;
    // Combined with &=, which has no short circuit: a failed write clears the flag, but the
    // remaining keys are still attempted.
    bool stored = true;
    stored &= settings.remapButton ? defaults.setInteger(remapButtonKey, *settings.remapButton)
                                   : defaults.remove(remapButtonKey);
    // Bytes that are not a device-button signature would only be dropped by every reader later.
    stored &= settings.remapHID && decodesAsSignature(*settings.remapHID) ? defaults.setData(remapHIDKey, *settings.remapHID)
                                                                         : defaults.remove(remapHIDKey);
    stored &= settings.wheelRatchet ? defaults.setBool(wheelRatchetChoiceKey, *settings.wheelRatchet)
                                    : defaults.remove(wheelRatchetChoiceKey);
    stored &= settings.smoothScrolling ? defaults.setBool(smoothScrollingChoiceKey, *settings.smoothScrolling)
                                       : defaults.remove(smoothScrollingChoiceKey);
    if (!stored) {
        const std::string reason = defaults.lastWriteError();
        services_.log.error("mouse settings: not every setting could be stored"
                            + (reason.empty() ? std::string() : ": " + reason));
    }
    applyRemapToMouseMonitor();
    // Read back from the defaults instead of using the argument, so a signature refused above does
    // not reach the devices. With nothing stored, they get an empty DuziMouseSettings.
    services_.inputDevices.applyMouseSettings(currentMouseSettings().value_or(DuziMouseSettings{}));
}

void DuziController::resetAppRings()
{
    endAppDuziEditing();
    publishAppProfiles(DuziAppProfileSet::defaultSet());
    // The defaults are published but not left marked for saving, because the stored set is removed
    // below rather than overwritten.
    appProfilesDirty_ = false;
    if (!services_.appRings.removeStored()) {
        const std::string reason = services_.appRings.lastSaveError();
        services_.log.error("app rings: the stored app rings could not be removed"
                            + (reason.empty() ? std::string() : ": " + reason));
    }
}

} // namespace vorn
