#pragma once
// One opening of the settings window: its state, its search jump and glow, its prompts and
// notifications, the top-level widget with the root view, and the application-wide filter that
// gives the window its double click in the title band, its text shortcuts and its click outside a
// text field. It is deleted only after its teardown has run.

#include "base/Subscription.h"
#include "kit/DuziPromptCenter.h"
#include "kit/DuziSearchGlowState.h"
#include "kit/DuziSearchJump.h"
#include "settings/root/DuziNotificationCentre.h"
#include "kit/qt/KitWidget.h"
#include "settings/root/DuziSettingsView.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace vorn {

class DuziSettingsRootView;
class KitWidget;
class VornAppearanceFollower;
struct DuziSettingsWindowServices;

class DuziSettingsWindowController : public QObject {
public:
    DuziSettingsWindowController(DuziSettingsWindowServices& services, std::function<void(DuziSettingsWindowController*)> closed);
    ~DuziSettingsWindowController() override;

    // Shows the window; a window that is hidden or minimised is placed again on the pointer's screen.
    void showWindow();
    // Closes the window, which runs the teardown.
    void closeWindow();
    bool tornDown() const { return tornDown_; }

    QWidget* window() const { return window_; }
    DuziSettingsRootView* rootView() const { return root_; }
    DuziSettingsView& view() { return *view_; }
    DuziNotificationCentre& notifications() { return notifications_; }
    DuziPromptCenter& prompts() { return prompts_; }

    // Centres the window on the screen under the pointer.
    void placeOnPointerScreen();
    // The default size back, unless it is there already; the top edge stays on screen.
    void restoreDefaultSize();
    // The accessible role of the widget at a point of the client area, "" for none.
    std::string roleAt(QPoint clientPoint) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tearDown();
    bool ownsWidget(const QObject* object) const;
    bool capsLockOn() const;

    DuziSettingsWindowServices& services_;
    std::function<void(DuziSettingsWindowController*)> closed_;
    DuziSearchJump jump_;
    DuziSearchGlowState glow_;
    DuziPromptCenter prompts_;
    DuziNotificationCentre notifications_;
    std::unique_ptr<DuziSettingsView> view_;
    QPointer<KitWidget> window_;
    DuziSettingsRootView* root_ = nullptr;
    std::unique_ptr<VornAppearanceFollower> follower_;
    std::vector<Subscription> subscriptions_;
    QMetaObject::Connection stateConnection_;
    bool tornDown_ = false;
};

} // namespace vorn
