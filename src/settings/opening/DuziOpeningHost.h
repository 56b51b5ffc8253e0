#pragma once
// What the Shortcut and Mouse sub-tabs need of the rest of the program: the rings and app rings as
// the controller publishes them, the trigger claims, the mouse plan, the button capture and search,
// the vendor commands, the mouse feel and the permissions. The program adapts its controller and
// device wiring to this; tests use a scripted fake. Main thread only; completions arrive on it.

#include "base/Published.h"
#include "base/Uuid.h"
#include "input/DuziButtonAssigner.h"
#include "input/DuziMouse.h"
#include "input/DuziMouseInventory.h"
#include "input/DuziMouseRole.h"
#include "input/DuziRatchetOutcome.h"
#include "input/vendor/DuziVendorButtonProfile.h"
#include "input/vendor/DuziVendorService.h"
#include "model/DuziAppProfileSet.h"
#include "model/DuziConfiguration.h"
#include "settings/opening/DuziButtonsInUsePlan.h"
#include "settings/opening/DuziShortcutRowClaim.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorn {

// The last state read from the mice: none until a mouse has reported it.
struct DuziMouseFeelReading {
    std::optional<bool> ratchet;
    std::optional<bool> smooth;
    std::optional<bool> gesture;
    friend bool operator==(const DuziMouseFeelReading&, const DuziMouseFeelReading&) = default;
};

class DuziOpeningHost {
public:
    using Edit = std::function<void(DuziConfiguration&)>;
    using VendorPair = std::pair<const DuziVendorButtonProfile*, DuziVendorDevice>;

    virtual ~DuziOpeningHost() = default;

    // --- Rings and claims --------------------------------------------------------------------
    virtual const DuziConfiguration& configuration() const = 0;
    // The user's own rings: the configuration put aside while an app ring is edited, else the live one.
    virtual const DuziConfiguration& ownConfiguration() const = 0;
    virtual std::optional<Uuid> editingProfileID() const = 0;
    virtual const DuziAppProfileSet& appProfiles() const = 0;
    virtual void editConfiguration(const Edit& edit) = 0;
    virtual std::vector<DuziShortcutRowConflict> shortcutConflicts() const = 0;
    virtual std::vector<DuziShortcutRowClaim> refusedShortcutClaims() const = 0;
    // The app ring whose editing the Shortcut and Mouse sub-tabs suspended, and pointing it at a ring.
    virtual std::optional<Uuid> suspendedProfileID() const = 0;
    virtual void setSuspendedDuzi(const Uuid& ring) = 0;
    // Adds a ring and picks it, or shows the ring limit's notice.
    virtual void addDuzi() = 0;
    // Bumped whenever anything above, the mouse plan, the middle-click input or a permission changes.
    virtual Published<std::uint64_t>& revision() = 0;

    // --- Mouse buttons -----------------------------------------------------------------------
    virtual DuziButtonsInUsePlan mousePlan() const = 0;
    virtual void clearMouseOwner(const DuziChipOwner& owner) = 0;
    virtual DuziAssignApplyResult setDuziMouseInput(const Uuid& ring, DuziMouseRole role,
                                                    std::optional<std::int64_t> button,
                                                    std::optional<DuziHIDSignature> device) = 0;
    virtual DuziAssignApplyResult setRemapInput(std::optional<std::int64_t> button,
                                                std::optional<DuziHIDSignature> device) = 0;
    virtual std::optional<std::string> remapInputTitle() const = 0;

    // --- Capture and search ------------------------------------------------------------------
    virtual void startAssigner(const DuziAssignTarget& target, DuziButtonAssigner::Progress progress,
                               double seconds) = 0;
    virtual void confirmRightButton(bool yes) = 0;
    virtual void cancelAssigner() = 0;
    virtual void cancelRatchetFinder() = 0;
    virtual void stopButtonRecorder() = 0;
    virtual void setMarkSilentOnTimeout(bool mark) = 0;
    virtual bool silentButtonObserved() const = 0;
    // One search for whatever the next press sends; the completion runs once, on the main thread.
    virtual void findRatchetButton(std::function<void(const DuziRatchetOutcome&)> completion) = 0;

    // --- Devices and vendor commands ---------------------------------------------------------
    virtual std::vector<DuziMouseInventory> pointingDevices() const = 0;
    virtual std::vector<VendorPair> connectedVendorProfiles() const = 0;
    virtual bool vendorEnabledThisSession(const DuziVendorDevice& device) const = 0;
    virtual DuziVendorSendResult enableVendorButtons(std::int64_t vendorID, std::int64_t productID,
                                                     bool tryUnverified, bool remember) = 0;
    virtual DuziVendorSendResult restoreVendorButtons(std::int64_t vendorID, std::int64_t productID) = 0;
    // Reads the attached mice again and keeps them as the cached list.
    virtual std::vector<DuziMouse> refreshConnectedMice() = 0;
    virtual std::vector<DuziMouse> cachedMice() const = 0;
    // Keeps the button tap and the device watching running while the Mouse sub-tab is shown.
    virtual void holdButtonWatching(bool hold) = 0;

    // --- Mouse feel --------------------------------------------------------------------------
    virtual DuziMouseFeelReading mouseFeel() const = 0;
    virtual void noteWheelChoice(bool ratchet) = 0;
    virtual void noteSmoothChoice(bool on) = 0;
    virtual void applyWheelChoices() = 0;
    virtual void refreshMouseFeel(std::function<void()> completion) = 0;
    // Ratchet (true) or free spin to every connected mouse that has a wheel-mode feature; no reply.
    virtual void writeWheelMode(bool ratchet) = 0;
    // Stores the smooth-scrolling state for the driver and writes it to every mouse that has it.
    virtual void setSmoothScrolling(bool on) = 0;

    // --- Permissions and the desktop's own settings ------------------------------------------
    virtual bool isTrustedForInput() const = 0;
    virtual bool canReadDevices() const = 0;
    virtual void requireAccessibility() = 0;
    virtual void requestInputMonitoring() = 0;
    virtual void refreshPermissions() = 0;
    virtual void openMouseSettings() = 0;
};

} // namespace vorn
