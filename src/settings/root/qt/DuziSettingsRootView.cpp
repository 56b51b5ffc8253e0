#include "settings/root/qt/DuziSettingsRootView.h"

#include "model/DuziBrand.h"
#include "settings/general/DuziGeneralPage.h"
#include "settings/general/DuziGeneralPageServices.h"
#include "settings/general/qt/DuziGeneralPageView.h"
#include "settings/general/qt/VDTabBarView.h"
#include "kit/ContentScale.h"
#include "kit/DuziPromptCenter.h"
#include "kit/DuziSearchJump.h"
#include "kit/VornInterface.h"
#include "kit/qt/DuziPromptLayer.h"
#include "kit/qt/VDWindowBackgroundView.h"
#include "settings/root/DuziNotificationCentre.h"
#include "settings/root/DuziPageScroller.h"
#include "settings/root/DuziSettingsSubTabs.h"
#include "settings/root/qt/DuziEntrance.h"
#include "settings/root/qt/DuziModalLayerView.h"
#include "settings/root/qt/DuziPageBarView.h"
#include "settings/root/qt/DuziPageColumnView.h"
#include "settings/root/qt/DuziPageHeaderView.h"
#include "settings/root/qt/DuziShowRingButton.h"
#include "settings/search/qt/DuziSearchOverlay.h"
#include "settings/search/qt/DuziSidebarSearchField.h"

#include <QTimer>

#include <cmath>

namespace vorn {

namespace {

constexpr double kOverlaySeconds = 0.2;
constexpr double kModalSeconds = 0.18;

// Holds a page body at its density.
class DuziPageBodyHost : public KitWidget {
public:
    DuziPageBodyHost(QWidget* body, VDDensity density) : body_(body)
    {
        KitEnvironmentValues values;
        values.density = density;
        setEnvironmentValues(values);
        body_->setParent(this);
    }
    QWidget* body() const { return body_; }

protected:
    void resizeEvent(QResizeEvent*) override { body_->setGeometry(rect()); }

private:
    QWidget* body_;
};

} // namespace

DuziSettingsRootView::DuziSettingsRootView(DuziSettingsRootServices services, QWidget* parent)
    : KitWidget(parent), services_(std::move(services))
{
    DuziSettingsView& view = services_.view;
    setAccessibleName(QString::fromStdString(DuziBrand::name) + " settings");
    background_ = new VDWindowBackgroundView(this);
    column_ = new DuziPageColumnView(view.scheduler(), this);
    bar_ = new DuziPageBarView([&view](DuziSettingsPage page) { view.setPage(page); }, [&view] { view.toggleSearch(); }, this);
    showRing_ = new DuziShowRingButton([&view] { view.showTheRing(); }, this);
    prompts_ = new DuziPromptLayer(services_.prompts, this);
    scroller_ = std::make_unique<DuziPageScroller>(view, [this](const std::string& anchor, double seconds, bool centred) {
        if (!*alive_) return;
        // The column may still be built for the page the jump selected.
        syncNow();
        column_->scrollTo(anchor, seconds, centred);
    });
    lookChanged();

    const auto queue = [this] { stateChanged(); };
    // Seen at once, before the page's own views rearrange for the new slot on the next turn.
    shownSlot_ = view.selectedSlot();
    subscriptions_.push_back(view.revision().subscribe([this](unsigned) { followSlot(); }));
    subscriptions_.push_back(view.revision().subscribe([queue](unsigned) { queue(); }));
    subscriptions_.push_back(view.modal().revision().subscribe([queue](unsigned) { queue(); }));
    subscriptions_.push_back(view.controller().configuration().subscribe([queue](const DuziConfiguration&) { queue(); }));
    VornInterface& look = view.interface();
    subscriptions_.push_back(look.material().subscribe([this](VornMaterial) { lookChanged(); }));
    subscriptions_.push_back(look.frostTransparency().subscribe([this](double) { lookChanged(); }));
    subscriptions_.push_back(look.liquidTransparency().subscribe([this](double) { lookChanged(); }));
    subscriptions_.push_back(services_.notifications.observe(DuziNotificationCentre::focusSearch, [this] {
        services_.view.focusSearchPosted();
        syncNow();
        if (search_) search_->panel()->focusField();
    }));
    subscriptions_.push_back(services_.notifications.observe(DuziNotificationCentre::tourRescan,
                                                             [this] { services_.view.tourRescanPosted(); }));
    syncNow();
}

DuziSettingsRootView::~DuziSettingsRootView()
{
    *alive_ = false;
    subscriptions_.clear();
    scroller_.reset();
}

void DuziSettingsRootView::shutDown()
{
    *alive_ = false;
    syncQueued_ = false;
    subscriptions_.clear();
    scroller_.reset();
}

void DuziSettingsRootView::lookChanged()
{
    VornInterface& look = services_.view.interface();
    KitEnvironmentValues values = environmentValues();
    values.material = look.material().value();
    values.transparency = look.transparency();
    setEnvironmentValues(values);
    stateChanged();
    for (QWidget* child : findChildren<QWidget*>()) child->update();
    update();
}

void DuziSettingsRootView::stateChanged()
{
    if (syncQueued_) return;
    syncQueued_ = true;
    std::weak_ptr<bool> alive = alive_;
    QTimer::singleShot(0, this, [this, alive] {
        if (const auto live = alive.lock(); live && *live && syncQueued_) syncNow();
    });
}

void DuziSettingsRootView::syncNow()
{
    syncQueued_ = false;
    if (!*alive_) return;
    DuziSettingsView& view = services_.view;
    bar_->setPage(view.page());
    DuziSettingsController& controller = view.controller();
    const Shown now{view.page(), view.selectedSubTab(), view.subTabTitles(), view.interface().material().value(),
                    controller.editingProfileID() ? controller.editingProfileID() : controller.suspendedProfileID()};
    if (!shown_ || !(*shown_ == now)) {
        const bool pageMoved = !shown_ || shown_->page != now.page;
        shown_ = now;
        rebuildPage(pageMoved);
        if (pageMoved) scroller_->pageChanged();
    } else if (ringTabs_ && now.page == DuziSettingsPage::rings) {
        // A new symbol for the ring ("Change icon…", a double click on its chip) rebuilds nothing else.
        ringTabs_->setLeadingSymbol(QString::fromStdString(view.selectedDuzi().symbol));
    }
    syncSearch();
    syncModal();
    syncTour();
    placeLayers();
}

QWidget* DuziSettingsRootView::makeBody(int subTab, std::function<double(double)>& height)
{
    DuziSettingsView& view = services_.view;
    const DuziHostedContext context{view, nullptr, subTab, [&view] { view.modal().dismissAll(); }};
    DuziLog& log = view.log();
    QWidget* body = nullptr;
    switch (view.page()) {
    case DuziSettingsPage::rings:
    case DuziSettingsPage::appearance:
        body = services_.hosted.make(DuziHostedView::ringsColumns, context, log);
        break;
    case DuziSettingsPage::motion:
        if (!services_.hosted.has(DuziHostedView::effectsPage) && subTab == 1)
            body = services_.hosted.make(DuziHostedView::soundsBlock, context, log);
        else
            body = services_.hosted.make(DuziHostedView::effectsPage, context, log);
        break;
    case DuziSettingsPage::general: {
        DuziSettingsController& controller = view.controller();
        DuziPromptCenter& prompts = services_.prompts;
        auto watch = std::make_shared<DuziPermissionWatch>([&controller] { controller.watchPermissions(); },
                                                           [&controller] { controller.unwatchPermissions(); });
        DuziGeneralPageServices general{view.interface(), prompts, services_.setup, &view.jump(), &view.glow()};
        general.trustedForInput = [&controller] { return controller.isTrustedForInput().value(); };
        general.canReadDevices = [&controller] { return controller.canReadDevices().value(); };
        general.screenCaptureGranted = [&view] { return view.screenCaptureGranted(); };
        general.opensAtLogin = {[&view] { return view.opensAtLogin(); },
                                [&view, &prompts](bool on) {
                                    view.setOpensAtLogin(on, [&prompts](const std::string& message) {
                                        prompts.inform(DuziBrand::name, message, "exclamationmark.triangle");
                                    });
                                }};
        general.activation = {[&controller] { return static_cast<int>(controller.configuration().value().activation); },
                              [&controller](int choice) {
                                  if (choice < 0 || choice > 1) return;
                                  controller.editConfiguration([choice](DuziConfiguration& c) {
                                      c.activation = static_cast<DuziActivation>(choice);
                                  });
                              }};
        general.usesAppIcons = {[&controller] { return controller.configuration().value().usesAppIcons; },
                                [&controller](bool on) {
                                    controller.editConfiguration([on](DuziConfiguration& c) { c.usesAppIcons = on; });
                                }};
        general.checkAccessibility = [&controller] {
            controller.requireAccessibility();
            controller.refreshPermissions();
        };
        general.checkInputMonitoring = [&controller, &prompts] {
            controller.requestInputMonitoring();
            controller.refreshPermissions();
            prompts.inform(DuziBrand::name,
                           "Reading a mouse's own buttons needs read access to its device nodes. That access comes from "
                           "the device rule the installation puts in place; after installing it, plug the mouse in "
                           "again.",
                           "info.circle");
        };
        general.checkScreenRecording = [&view] { view.refreshScreenCapture(); };
        general.openSupportPage = services_.openSupportPage;
        general.openTroubleshooting = [&view] { view.modal().openTroubleshooting(); };
        general.openChangelog = [&view] { view.modal().openChangelog(); };
        general.appeared = [watch, &view] {
            watch->take();
            view.refreshScreenCapture();
            view.refreshOpensAtLogin();
        };
        general.disappeared = [watch] { watch->release(); };
        general.observe = [&controller, &view](std::function<void()> changed) {
            auto subscriptions = std::make_shared<std::vector<Subscription>>();
            subscriptions->push_back(controller.isTrustedForInput().subscribe([changed](bool) { changed(); }));
            subscriptions->push_back(controller.canReadDevices().subscribe([changed](bool) { changed(); }));
            subscriptions->push_back(controller.configuration().subscribe([changed](const DuziConfiguration&) { changed(); }));
            subscriptions->push_back(view.revision().subscribe([changed](unsigned) { changed(); }));
            return Subscription([subscriptions] { subscriptions->clear(); });
        };
        auto* page = new DuziGeneralPageView(std::move(general), subTab);
        height = [page](double width) { return page->heightFor(width); };
        return page;
    }
    case DuziSettingsPage::about:
        body = services_.hosted.make(DuziHostedView::aboutPage, context, log);
        break;
    }
    return body;
}

void DuziSettingsRootView::rebuildPage(bool pageMoved)
{
    DuziSettingsView& view = services_.view;
    const DuziSettingsPage page = view.page();
    const int subTab = view.selectedSubTab();
    const DuziPageHeading heading = pageHeading(page);
    auto* header = new DuziPageHeaderView(QString::fromStdString(heading.title), QString::fromStdString(heading.subtitle));

    QWidget* tabBar = nullptr;
    if (pageShowsTabBar(page)) {
        QStringList titles;
        for (const std::string& title : view.subTabTitles()) titles << QString::fromStdString(title);
        VDTabBarView::Options options;
        DuziSettingsController& controller = view.controller();
        if (page == DuziSettingsPage::rings) {
            const std::optional<Uuid> appRing =
                controller.editingProfileID() ? controller.editingProfileID() : controller.suspendedProfileID();
            std::optional<std::string> name = appRing ? controller.appRingName(*appRing) : std::nullopt;
            if (name) {
                options.info = VDTabInfo{"Editing the ring for \u201C" + shortenedRingName(*name) + "\u201D",
                                         "Changes only this app's ring. Shortcut and Mouse set how your own ring opens."};
                options.onLeave = [&view] { view.leaveAppDuziEditing(); };
            } else {
                options.renamable = 0;
                options.onRename = [&view](const std::string& text) { view.renameSelectedDuzi(text); };
            }
            options.leadingSymbol = QString::fromStdString(view.selectedDuzi().symbol);
            // While an app's ring is edited the first tab shows that app's icon.
            if (appRing && services_.appIcon)
                if (const auto path = controller.appRingAppPath(*appRing)) options.leadingIcon = services_.appIcon(*path);
        }
        Binding<int> selection{[&view] { return view.selectedSubTab(); },
                               [&view, page](int tab) { view.selectSubTab(tab, page); }};
        auto* bar = new VDTabBarView(titles, selection, std::move(options), services_.prompts);
        if (page == DuziSettingsPage::rings) ringTabs_ = bar;
        tabBar = bar;
    }

    std::function<double(double)> height;
    QWidget* body = makeBody(subTab, height);
    auto* host = new DuziPageBodyHost(body, pageDensity(page, subTab));
    // A hosted body whose height follows its width says so; the others are as tall as they ask.
    if (!height)
        height = [body](double width) {
            if (body->hasHeightForWidth()) return toContent(body->heightForWidth(static_cast<int>(std::round(toPixels(width)))));
            return toContent(body->sizeHint().height());
        };
    // A new page (not a new sub-tab) comes in with the window's page animation, when motion allows one.
    std::optional<Animation> entrance;
    if (pageMoved && shownBefore_)
        if (const auto timing = pageAnimation(view.controller().configuration().value().motion))
            entrance = animationOfTiming(*timing);
    shownBefore_ = true;
    column_->setContent(header, tabBar, host, height, entrance);
}

void DuziSettingsRootView::followSlot()
{
    DuziSettingsView& view = services_.view;
    const std::optional<DuziSlotIndex> slot = view.selectedSlot();
    if (slot == shownSlot_) return;
    shownSlot_ = slot;
    // The body rearranges in place with the page animation; a new page brings its own entrance.
    if (!*alive_ || !shown_ || shown_->page != view.page()) return;
    if (const auto timing = pageAnimation(view.controller().configuration().value().motion))
        column_->crossFadeBody(animationOfTiming(*timing));
}

void DuziSettingsRootView::syncSearch()
{
    DuziSettingsView& view = services_.view;
    if (view.showsSearch() && !search_) {
        search_ = new DuziSearchOverlay(
            {[&view](const DuziSettingsSearchItem& item) { view.jump().request(item); },
             [&view](DuziSettingsPage page) { view.setPage(page); }, [&view] { view.setShowsSearch(false); }},
            view.scheduler(), this);
        search_->show();
        search_->arrive(Animation::easeOut(kOverlaySeconds));
        // Once the panel is on screen it asks for the keyboard focus.
        std::weak_ptr<bool> alive = alive_;
        QTimer::singleShot(0, this, [this, alive] {
            if (const auto live = alive.lock(); live && *live) services_.notifications.post(DuziNotificationCentre::focusSearch);
        });
    } else if (!view.showsSearch() && search_) {
        search_->depart(Animation::easeOut(kOverlaySeconds));
        search_ = nullptr;
    }
}

void DuziSettingsRootView::syncModal()
{
    DuziModalLayer& layer = services_.view.modal();
    if (layer.revision().value() == modalRevision_) return;
    modalRevision_ = layer.revision().value();
    // Sheets come and go with a short fade; one sheet giving way to another changes at once.
    const bool opening = !modal_;
    if (modal_) {
        if (layer.isOpen()) {
            modal_->hide();
            modal_->deleteLater();
        } else {
            DuziEntrance::leave(modal_, Animation::easeOut(kModalSeconds));
        }
        modal_ = nullptr;
    }
    if (!layer.isOpen()) return;
    modal_ = new DuziModalLayerView(services_.view, services_.hosted, this);
    modal_->show();
    if (opening) DuziEntrance::enter(modal_, Animation::easeOut(kModalSeconds));
}

void DuziSettingsRootView::syncTour()
{
    DuziSettingsView& view = services_.view;
    if (view.showsWelcomeTour() && !tour_) {
        if (!services_.hosted.has(DuziHostedView::welcomeTour)) {
            // Without a tour there is nothing to show: the flag goes back off.
            services_.hosted.make(DuziHostedView::welcomeTour, {view, nullptr, 0, {}}, view.log())->deleteLater();
            view.setShowsWelcomeTour(false);
            return;
        }
        tour_ = services_.hosted.make(DuziHostedView::welcomeTour, {view, this, 0, [&view] { view.setShowsWelcomeTour(false); }},
                                      view.log());
        tour_->show();
    } else if (!view.showsWelcomeTour() && tour_) {
        tour_->hide();
        tour_->deleteLater();
        tour_ = nullptr;
    }
}

void DuziSettingsRootView::placeLayers()
{
    const QRect all = rect();
    background_->setGeometry(all);
    const double width = contentSize().width();
    const int barTop = static_cast<int>(toPixels(kBarTop));
    const int barHeight = static_cast<int>(toPixels(DuziPageBarView::kHeight));
    bar_->setGeometry(static_cast<int>(toPixels(kBarSide)), barTop, static_cast<int>(toPixels(width - 2 * kBarSide)), barHeight);
    const int columnTop = barTop + barHeight;
    column_->setGeometry(0, columnTop, all.width(), all.height() - columnTop);
    const QSize ring = showRing_->sizeHint();
    showRing_->setGeometry(all.width() - static_cast<int>(toPixels(36)) - ring.width(), static_cast<int>(toPixels(11)), ring.width(),
                           ring.height());
    showRing_->raise();
    if (search_) {
        search_->setGeometry(all);
        search_->raise();
    }
    if (modal_) {
        modal_->setGeometry(all);
        modal_->raise();
    }
    if (tour_) {
        tour_->setGeometry(all);
        tour_->raise();
    }
    prompts_->setGeometry(all);
    prompts_->raise();
}

void DuziSettingsRootView::resizeEvent(QResizeEvent*)
{
    placeLayers();
}

void DuziSettingsRootView::showEvent(QShowEvent* event)
{
    KitWidget::showEvent(event);
    placeLayers();
}

} // namespace vorn
