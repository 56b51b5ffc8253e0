#pragma once
// The Effects page: on "Interactions" the "What moves" card (the master switch for all motion and a
// switch for each motion role, the last two under "More motions") with "Turn them all off" and "Back
// to the design" under it; on "Sound" the sounds block. It keeps no state: every switch reads the
// published configuration and writes one edit step.

#include "base/Subscription.h"
#include "settings/general/qt/DuziPageStack.h"

#include <QPointer>

#include <functional>
#include <memory>

namespace vorn {

class DuziSearchGlowState;
class DuziSearchJump;
class DuziSettingsController;
class VDButton;
class VDToggle;

class DuziEffectsPageView : public KitWidget {
public:
    static constexpr double kMinimumHeight = 421;

    // `soundBlock` makes the sounds block for the Sound sub-tab (none: an empty page).
    DuziEffectsPageView(DuziSettingsController& controller, int subTab, std::function<QWidget*(QWidget*)> soundBlock,
                        DuziSearchJump* jump, DuziSearchGlowState* glow, QWidget* parent = nullptr);
    ~DuziEffectsPageView() override;

    VDToggle* masterSwitch() const { return master_; }
    // The role switches now built (those under "More motions" only while it is open).
    std::vector<VDToggle*> roleSwitches() const;
    VDButton* allOffButton() const { return allOff_; }
    VDButton* standardButton() const { return standard_; }
    void refresh();
    double heightFor(double width) const;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void place();
    DuziSettingsController& controller_;
    QWidget* sound_ = nullptr;
    DuziPageStack* stack_ = nullptr;
    QWidget* buttons_ = nullptr;
    VDToggle* master_ = nullptr;
    std::vector<QPointer<VDToggle>> roles_;
    std::vector<QPointer<QWidget>> roleRows_;
    VDButton* allOff_ = nullptr;
    VDButton* standard_ = nullptr;
    Subscription watch_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace vorn
