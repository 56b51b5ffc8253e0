#pragma once
// The whole settings window's content: the window background, the page bar, the page column, the
// "Show the ring" button, and over them the search overlay, the modal layer, the welcome tour and
// the glass prompts. It draws what the plain root state says and forwards every input to it.

#include "base/Subscription.h"
#include "kit/qt/KitWidget.h"
#include "settings/root/DuziSettingsView.h"
#include "settings/root/qt/DuziSettingsHostedViews.h"

#include <QImage>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

namespace vorn {

class DuziNotificationCentre;
class DuziPageBarView;
class DuziPageColumnView;
class DuziPageScroller;
class DuziPromptCenter;
class DuziPromptLayer;
class DuziSearchOverlay;
class DuziSetupFlows;
class DuziShowRingButton;
class VDTabBarView;

struct DuziSettingsRootServices {
    DuziSettingsView& view;
    DuziSettingsHostedViews& hosted;
    DuziPromptCenter& prompts;
    DuziNotificationCentre& notifications;
    DuziSetupFlows& setup;
    std::function<void()> openSupportPage;
    // An app's icon from where the app lies; none: no icon, the ring's symbol stands in.
    std::function<QImage(const std::string& path)> appIcon;
};

class DuziSettingsRootView : public KitWidget {
public:
    static constexpr double kBarTop = 6;
    static constexpr double kBarSide = 10;

    explicit DuziSettingsRootView(DuziSettingsRootServices services, QWidget* parent = nullptr);
    ~DuziSettingsRootView() override;

    DuziSettingsView& view() { return services_.view; }
    DuziPageBarView* pageBar() const { return bar_; }
    DuziPageColumnView* column() const { return column_; }
    DuziSearchOverlay* searchOverlay() const { return search_; }
    QWidget* modalLayer() const { return modal_; }
    // Builds the page for the current state now (it is otherwise rebuilt on the next turn).
    void syncNow();
    // The window is closing: the view stops following the state before it is deleted.
    void shutDown();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void stateChanged();
    void lookChanged();
    void rebuildPage(bool pageMoved);
    void followSlot();
    void syncSearch();
    void syncModal();
    void syncTour();
    void placeLayers();
    QWidget* makeBody(int subTab, std::function<double(double)>& height);

    DuziSettingsRootServices services_;
    QWidget* background_;
    DuziPageBarView* bar_;
    DuziPageColumnView* column_;
    DuziShowRingButton* showRing_;
    DuziSearchOverlay* search_ = nullptr;
    QWidget* modal_ = nullptr;
    QWidget* tour_ = nullptr;
    DuziPromptLayer* prompts_;
    // The rings page's sub-tab bar while shown: it follows the selected ring's symbol in place.
    QPointer<VDTabBarView> ringTabs_;
    std::unique_ptr<DuziPageScroller> scroller_;

    struct Shown {
        DuziSettingsPage page;
        int subTab;
        std::vector<std::string> titles;
        VornMaterial material;
        std::optional<Uuid> appRing; // the header names the edited app ring
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    std::optional<Shown> shown_;
    std::optional<DuziSlotIndex> shownSlot_;
    unsigned modalRevision_ = ~0u;
    bool syncQueued_ = false;
    bool shownBefore_ = false;
    std::vector<Subscription> subscriptions_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace vorn
