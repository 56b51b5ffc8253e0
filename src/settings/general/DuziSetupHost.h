#pragma once
// What the whole-setup export and import need of the ring controller, as a seam: the settings window
// sits above its pages and the controller below the window, so the pages reach it through this.
// DuziControllerSetupHost (app) answers it with the real controller.

#include "model/DuziAppProfileSet.h"
#include "model/DuziConfiguration.h"
#include "model/DuziMouseSettings.h"

#include <functional>
#include <optional>

namespace vorn {

class DuziSetupHost {
public:
    virtual ~DuziSetupHost() = default;
    virtual const DuziConfiguration& configuration() const = 0;
    virtual const DuziAppProfileSet& appRings() const = 0;
    // Puts an app ring being edited back and writes everything due, so that the live configuration
    // is the user's own and the stored documents hold it.
    virtual void endAppRingEditingAndSave() = 0;
    virtual std::optional<DuziMouseSettings> currentMouseSettings() const = 0;
    virtual void applySetup(const DuziConfiguration& configuration, const std::optional<DuziAppProfileSet>& appRings,
                            const std::optional<DuziMouseSettings>& mouse) = 0;
    virtual void editAppRings(const std::function<void(DuziAppProfileSet&)>& change) = 0;
};

} // namespace vorn
