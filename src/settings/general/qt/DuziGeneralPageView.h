#pragma once
// The General page, one of its four tabs at a time: Permissions (what the desktop gives, open at login), Behaviour
// (how a slot is chosen, app icons, haptics), Appearance (the window's own look) and Your setup (the
// setup file, support and the hard reset). Every control writes through the services it is given.

#include "settings/general/DuziGeneralPage.h"
#include "settings/general/DuziGeneralPageServices.h"
#include "settings/general/qt/DuziPageStack.h"

#include <vector>

namespace vorn {

class DuziCard;
class DuziRow;
class DuziPermissionBadge;
class VDToggle;

class DuziGeneralPageView : public DuziPageStack {
public:
    DuziGeneralPageView(DuziGeneralPageServices services, int subTab, QWidget* parent = nullptr);
    ~DuziGeneralPageView() override;

    DuziGeneralTab tab() const { return tab_; }
    // The rows that say what the desktop gives, in their order (Permissions tab only).
    const std::vector<DuziPermissionBadge*>& badges() const { return badges_; }
    // Reads every value again (after the application became active, or a change elsewhere).
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildPermissions();
    void buildBehaviour();
    void buildAppearance();
    void buildYourSetup();
    DuziCard* newCard();
    void readAccess();
    void act(DuziAccessRow::Action action);

    DuziGeneralPageServices services_;
    DuziGeneralTab tab_;
    std::vector<DuziPermissionBadge*> badges_;
    DesktopAccessState access_;
    std::vector<DuziRow*> captions_; // the rows whose caption follows what the desktop gives
    std::vector<VDToggle*> toggles_;
    std::vector<QWidget*> refreshers_;
    Subscription observation_;
    std::vector<Subscription> lookSubscriptions_;
    std::string section_;
    std::vector<std::string> anchors_; // the section anchors of the tab, registered while shown
    bool registered_ = false;
    bool shown_ = false;
};

} // namespace vorn
