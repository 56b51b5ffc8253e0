/*
 * Adapts a DuziController to the DuziSetupHost interface by forwarding each call, and keeps no
 * state of its own. The configuration and app rings come back as references, so a caller that
 * needs the earlier state across applySetup must copy it first.
 */
#pragma once
// The ring controller as the settings window's whole-setup export and import see it.

#include "app/DuziController.h"
#include "settings/general/DuziSetupHost.h"

namespace vorn {

class DuziControllerSetupHost final : public DuziSetupHost {
public:
    explicit DuziControllerSetupHost(DuziController& controller) : controller_(controller) {}

    const DuziConfiguration& configuration() const override { return controller_.configuration.value(); }
    const DuziAppProfileSet& appRings() const override { return controller_.appProfiles.value(); }
    void endAppRingEditingAndSave() override
    {
        // Editing is ended before saving, so the save does not run in the middle of an app-ring
        // edit.
        controller_.endAppDuziEditing();
        controller_.saveNow();
    }
    std::optional<DuziMouseSettings> currentMouseSettings() const override { return controller_.currentMouseSettings(); }
    void applySetup(const DuziConfiguration& configuration, const std::optional<DuziAppProfileSet>& appRings,
                    const std::optional<DuziMouseSettings>& mouse) override
    {
        controller_.applySetup(configuration, appRings, mouse);
    }
    void editAppRings(const std::function<void(DuziAppProfileSet&)>& change) override
    {
        controller_.editAppProfiles(change);
    }

private:
    // Not owned; the controller must outlive this adapter.
    DuziController& controller_;
};

} // namespace vorn
