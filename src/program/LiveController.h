#pragma once
// The one way back from the parts built before the controller to the controller itself: a chosen
// slot goes to it, the actions open the settings window through it, the panel and the ring opener
// read its live configuration. The delegate makes the controller at launch, after everything that
// calls it here was built, so each call looks it up; before the launch there is none, and the calls
// do nothing (the configuration reads as an empty one).

#include "app/DuziAppDelegate.h"
#include "model/DuziConfiguration.h"

namespace vorn {

class LiveController {
public:
    void attach(DuziAppDelegate& delegate) { delegate_ = &delegate; }

    const DuziConfiguration& configuration() const
    {
        DuziController* controller = current();
        return controller ? controller->configuration.value() : none_;
    }
    // The user's own configuration: the main one put aside while an app ring is edited.
    const DuziConfiguration& mainConfiguration() const
    {
        DuziController* controller = current();
        return controller ? controller->mainConfiguration() : none_;
    }
    const DuziAppProfileSet& appProfiles() const
    {
        DuziController* controller = current();
        return controller ? controller->appProfiles.value() : noAppRings_;
    }
    std::optional<Uuid> editingProfileID() const
    {
        DuziController* controller = current();
        return controller ? controller->editingProfileID.value() : std::nullopt;
    }
    // An edit of the app-ring set through the controller's edit step; nothing before the launch.
    void editAppProfiles(const std::function<void(DuziAppProfileSet&)>& change)
    {
        if (DuziController* controller = current()) controller->editAppProfiles(change);
    }
    void activate(const DuziAction& slot)
    {
        if (DuziController* controller = current()) controller->activate(slot);
    }
    void showSlotInSettings(const DuziAction& slot)
    {
        if (DuziController* controller = current()) controller->showSlotInSettings(slot.id);
    }
    // A button is being assigned, searched for or recorded.
    bool isCapturingButton() const
    {
        const DuziController* controller = current();
        return controller && controller->isCapturingButton();
    }
    void openSettings()
    {
        if (delegate_) delegate_->openSettings();
    }

    // None before the launch.
    DuziController* controller() const { return current(); }

private:
    DuziController* current() const { return delegate_ ? delegate_->controller() : nullptr; }

    DuziAppDelegate* delegate_ = nullptr;
    const DuziConfiguration none_{};
    const DuziAppProfileSet noAppRings_ = DuziAppProfileSet::standard();
};

} // namespace vorn
