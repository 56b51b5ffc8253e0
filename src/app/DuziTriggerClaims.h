#pragma once
// The trigger claims of the live rings: which ring owns each shortcut, mouse button and device
// button. A rebuild computes both plans, publishes their conflicts and the shortcuts the system
// refused, registers the winning shortcuts as global hot keys and hands one press handler per button
// to the mouse tap and the device watcher. A press opens its ring through the ring opener; a button's
// release is handed to the ring panel. Handlers hold this object weakly: once it is gone they do
// nothing. Main thread only.

#include "app/DuziAppButtonClaim.h"
#include "app/ports/DuziButtonBindings.h"
#include "app/DuziMousePlan.h"
#include "app/DuziOpenRequest.h"
#include "app/DuziShortcutClaim.h"
#include "app/ports/DuziTriggerClaimsService.h"
#include "base/Published.h"
#include "duzi/panel/DuziPanel.h"
#include "platform/DuziHotKeys.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <optional>
#include <vector>

namespace vorn {

class DuziLogFile;

// What the app-ring set contributes: the master switch and the buttons of apps' own rings (its
// button claims: enabled apps with an existing ring, first claim of each button).
struct DuziTriggerAppRings {
    bool enabled = false;
    std::vector<DuziAppButtonClaim> buttons;
};

struct DuziTriggerClaimsServices {
    DuziHotKeys& hotKeys;
    DuziButtonBindings& buttons;
    DuziRingOpening& opener;
    DuziLogFile& logFile;
    // The ring panel, made on first use by whoever owns it.
    std::function<DuziPanel&()> panel;
    // True while a button is being assigned, recorded or searched for: presses of bound buttons must
    // not open rings then. May be empty.
    std::function<bool()> isCapturingButton;
    // The app-ring set's part; empty: app rings count as off.
    std::function<DuziTriggerAppRings()> appRings;
};

// What a rebuild reads.
struct DuziTriggerInputs {
    const std::vector<DuziGroup>& rings;        // of the live configuration
    std::optional<Uuid> mainRing;               // the first ring of the main configuration
    bool appRingsEnabled = false;
    std::vector<DuziAppButtonClaim> appButtons; // the app-ring set's button claims
    bool editingAppRing = false;                // nothing is rebuilt while an app ring is edited
};

class DuziTriggerClaims final : public DuziTriggerClaimsService {
public:
    explicit DuziTriggerClaims(DuziTriggerClaimsServices services);
    ~DuziTriggerClaims() override;
    DuziTriggerClaims(const DuziTriggerClaims&) = delete;
    DuziTriggerClaims& operator=(const DuziTriggerClaims&) = delete;

    void rebuild(const DuziTriggerInputs& inputs);
    // DuziTriggerClaimsService: the rings of `live`, the first ring of `main` for apps' own buttons,
    // and the app-ring set's part from the services.
    void rebuild(const DuziConfiguration& live, const DuziConfiguration& main) override;
    void unregisterAll() override;
    // DuziTriggerClaimsService: the shortcuts the last rebuild could not have, tried again.
    void retryRefusedShortcuts() override;

    // What the settings pages show; each changes only at a rebuild, and only when it differs.
    Published<std::vector<DuziMouseConflict>> mouseConflicts;
    Published<std::vector<DuziShortcutConflict>> shortcutConflicts;
    Published<std::vector<DuziShortcutClaim>> refusedShortcutClaims;
    // The winning shortcut claims the last rebuild registered.
    const std::vector<DuziShortcutClaim>& registeredShortcuts() const { return registeredShortcuts_; }

    // The trigger of a shortcut: its modifiers cut to their device-independent part.
    static DuziTriggerKind shortcutTrigger(const DuziKeystroke& keystroke);

    // What the tap and the watcher call on a release or when a device goes away.
    void mouseButtonReleased(std::int64_t button);
    void deviceButtonReleased(const DuziHIDSignature& signature);
    void deviceButtonLost(const DuziHIDSignature& signature);

private:
    DuziButtonBindings::Press pressHandler(const DuziMouseClaim& claim, const std::optional<Uuid>& mainRing);
    // Runs `work` only while this object exists.
    std::function<void()> whileAlive(std::function<void(DuziTriggerClaims&)> work);

    DuziTriggerClaimsServices services_;
    std::shared_ptr<DuziTriggerClaims*> self_;
    // Splits the bound shortcuts into registered and refused by the hot keys' refusals, publishes the
    // refused ones and logs each with its keys, ring and reason (and those `takenNow` as working).
    void sortShortcuts(const std::vector<KeyChord>& takenNow);

    std::vector<DuziShortcutClaim> registeredShortcuts_;
    std::vector<DuziShortcutClaim> boundShortcuts_; // of the last rebuild
    std::map<Uuid, std::string> ringNames_;          // of the last rebuild
};

} // namespace vorn
