/*
 * Keeps the state of the settings window: the page, a sub-tab for each page, the selected ring and
 * slot, the search overlay and the welcome tour. User actions and the controller's published
 * requests both end up in setPage, storeSubTab and the selection fields, and changed() is called
 * when the window has something new to show. The controller's live configuration is swapped while
 * an app ring is edited, so selections are taken again after such a switch. Scheduled work checks
 * the alive flag before it touches the view.
 */
#include "settings/root/DuziSettingsView.h"

#include "base/Scheduler.h"
#include "platform/Defaults.h"
#include "settings/root/DuziSettingsSubTabs.h"

#include <algorithm>

namespace vorn {

DuziSettingsView::DuziSettingsView(DuziSettingsViewServices services)
    : services_(std::move(services)), modal_(services_.defaults)
{
    DuziSettingsController& controller = services_.controller;
    appIsActive_ = services_.appIsActive;
    screenCaptureGranted_ = services_.screenCaptureGranted();
    previewHintDismissals_ = services_.defaults.integer(kPreviewHintKey).value_or(0);
    // A page asked for before the window was made opens it, and is used up here so that a later
    // window does not open on it again.
    if (const auto requested = controller.requestedSettingsPage().value()) {
        // Written directly instead of through setPage, since there is no earlier page or
        // remembered tab to carry over. Appearance is still replaced by rings here, as setPage
        // would do.
        page_ = *requested == DuziSettingsPage::appearance ? DuziSettingsPage::rings : *requested;
        controller.requestedSettingsPage().set(std::nullopt);
    }
    pageRequests_ = controller.requestedSettingsPage().subscribe(
        [this](const std::optional<DuziSettingsPage>& request) { pageRequested(request); });
    slotRequests_ = controller.requestedSlotID().subscribe(
        [this](const std::optional<Uuid>& request) { slotRequested(request); });
    // A slot asked for before the window was made is shown too.
    if (controller.requestedSlotID().value()) slotRequested(controller.requestedSlotID().value());
}

DuziSettingsView::~DuziSettingsView()
{
    *alive_ = false;
}

// --- Pages and sub-tabs -------------------------------------------------------------------------

void DuziSettingsView::setPage(DuziSettingsPage page)
{
    if (page == DuziSettingsPage::appearance) {
        // The Appearance page is the rings page's look tabs: a remembered Appearance tab moves over.
        if (const auto found = subTabs_.find(DuziSettingsPage::appearance); found != subTabs_.end()) {
            // A remembered Appearance tab 1 becomes rings tab 2. The entry is erased afterwards,
            // as it would otherwise override a later choice on the rings page the next time
            // Appearance is asked for.
            subTabs_[DuziSettingsPage::rings] = ringsSubTabForAppearance(found->second);
            subTabs_.erase(DuziSettingsPage::appearance);
        }
        page = DuziSettingsPage::rings;
    }
    // Compared after Appearance has become rings, so asking for Appearance while on the rings page
    // is no move and leaves the search open.
    const bool moved = page != page_;
    page_ = page;
    if (moved) showsSearch_ = false;
    changed();
}

std::vector<std::string> DuziSettingsView::subTabTitles() const
{
    return vorn::subTabTitles(page_, selectedDuzi().name);
}

int DuziSettingsView::selectedSubTab() const
{
    return vorn::selectedSubTab(subTabs_, page_);
}

void DuziSettingsView::storeSubTab(DuziSettingsPage page, int tab)
{
    // The index is stored unchecked; selectedSubTab clamps it when it is read.
    subTabs_[page] = tab;
    if (page == DuziSettingsPage::appearance) appearanceTabChanged();
    changed();
}

void DuziSettingsView::selectSubTab(int tab, DuziSettingsPage page)
{
    DuziSettingsController& controller = services_.controller;
    // While an app ring is edited or suspended, the chosen tab decides its fate. Apps ends the
    // editing, Shortcut and Mouse suspend it so the main rings show, and the other tabs resume a
    // suspended one. Editing simply goes on when one of those other tabs is chosen and nothing is
    // suspended.
    if (page == DuziSettingsPage::rings && (controller.editingProfileID() || controller.suspendedProfileID())) {
        if (tab == DuziSubTab::ringsApps) {
            leaveAppDuziEditing();
        } else if (tab == DuziSubTab::ringsShortcut || tab == DuziSubTab::ringsMouse) {
            if (controller.editingProfileID()) {
                // The main ring that the app ring was shown for is read before suspending, and
                // then becomes the selection. Without it the first ring of the configuration now
                // live is taken.
                const std::optional<Uuid> shownFor = controller.appViewDuziID();
                controller.suspendAppDuziPreview();
                selectedSlot_.reset();
                if (shownFor) {
                    selectedGroupID_ = shownFor;
                } else {
                    const auto& rings = controller.configuration().value().groups;
                    selectedGroupID_ = rings.empty() ? std::nullopt : std::optional<Uuid>(rings.front().id);
                }
            }
        } else if (controller.suspendedProfileID()) {
            controller.resumeAppDuziPreview();
            selectedSlot_.reset();
            // After resuming, the live configuration is the app ring's again, so the selected id
            // has to come from there.
            const auto& rings = controller.configuration().value().groups;
            selectedGroupID_ = rings.empty() ? std::nullopt : std::optional<Uuid>(rings.front().id);
        }
    }
    storeSubTab(page, tab);
}

void DuziSettingsView::leaveAppDuziEditing()
{
    // The first ring is read only after endAppDuziEditing, when the main configuration is live
    // again. The slot is cleared because its indices referred to the app ring's layers.
    DuziSettingsController& controller = services_.controller;
    controller.clearPreviewSelection();
    controller.endAppDuziEditing();
    selectedSlot_.reset();
    const auto& rings = controller.configuration().value().groups;
    selectedGroupID_ = rings.empty() ? std::nullopt : std::optional<Uuid>(rings.front().id);
    changed();
}

void DuziSettingsView::appearanceTabChanged()
{
    const auto found = subTabs_.find(DuziSettingsPage::appearance);
    // On another page the Appearance tab stays remembered, and setPage moves it over when
    // Appearance is asked for.
    if (found == subTabs_.end() || page_ != DuziSettingsPage::rings) return;
    subTabs_[DuziSettingsPage::rings] = ringsSubTabForAppearance(found->second);
    subTabs_.erase(found);
}

// --- The edited and previewed ring --------------------------------------------------------------

std::optional<DuziGroup> DuziSettingsView::appRingMainRing() const
{
    const DuziSettingsController& controller = services_.controller;
    const auto shownFor = controller.appViewDuziID();
    // Gives a ring only while an app ring is edited and shown for some main ring; the callers then
    // fall back to the plain selection.
    if (!controller.editingProfileID() || !shownFor) return std::nullopt;
    DuziSettingsController& mutableController = services_.controller;
    if (mutableController.configuration().value().groups.empty()) return std::nullopt;
    // The id is looked up in the main configuration, since the live one holds the app ring's own
    // rings at this point.
    const DuziConfiguration main = mainConfiguration();
    const auto found = std::find_if(main.groups.begin(), main.groups.end(),
                                    [&](const DuziGroup& ring) { return ring.id == *shownFor; });
    if (found == main.groups.end()) return std::nullopt;
    return *found;
}

// Tries four sources in order: the app ring's ring that opens for the main ring, the selected id,
// the first live ring and the built-in ring. Callers thus get a ring even from an empty
// configuration or with an outdated id. The result is a copy, so edits have to go through the
// controller.
DuziGroup DuziSettingsView::selectedDuzi() const
{
    DuziSettingsController& controller = services_.controller;
    const auto& live = controller.configuration().value();
    if (const auto mainRing = appRingMainRing()) {
        // The index comes from the controller and is checked against the live groups before use.
        if (const auto index = controller.appRingIndexToOpen(*mainRing); index && *index < live.groups.size())
            return live.groups[*index];
    }
    if (selectedGroupID_) {
        const auto found = std::find_if(live.groups.begin(), live.groups.end(),
                                        [&](const DuziGroup& ring) { return ring.id == *selectedGroupID_; });
        if (found != live.groups.end()) return *found;
    }
    if (!live.groups.empty()) return live.groups.front();
    return controller.essentials();
}

DuziAppearance DuziSettingsView::effectiveAppearance() const
{
    const DuziGroup ring = selectedDuzi();
    // A ring's own appearance wins over the one shared by the configuration.
    return ring.appearanceOverride ? *ring.appearanceOverride : services_.controller.configuration().value().appearance;
}

std::pair<DuziGroup, DuziAppearance> DuziSettingsView::previewDuzi() const
{
    // The controller's preview is preferred because it supplies the look the app ring opens with;
    // when it has none, the selected ring and its effective appearance are shown.
    if (const auto mainRing = appRingMainRing())
        if (auto preview = services_.controller.appRingPreview(*mainRing)) return *preview;
    return {selectedDuzi(), effectiveAppearance()};
}

void DuziSettingsView::selectGroup(std::optional<Uuid> ring)
{
    selectedGroupID_ = ring;
    changed();
}

void DuziSettingsView::selectSlot(std::optional<DuziSlotIndex> slot)
{
    selectedSlot_ = slot;
    changed();
}

// --- Search overlay -----------------------------------------------------------------------------

void DuziSettingsView::toggleSearch()
{
    setShowsSearch(!showsSearch_);
}

void DuziSettingsView::setShowsSearch(bool shows)
{
    // Setting the same value again returns early, so no needless change is announced.
    if (shows == showsSearch_) return;
    showsSearch_ = shows;
    changed();
}

void DuziSettingsView::focusSearchPosted()
{
    setShowsSearch(true);
}

// --- Events -------------------------------------------------------------------------------------

void DuziSettingsView::appeared()
{
    DuziSettingsController& controller = services_.controller;
    // Only an empty selection is filled, so a ring chosen by a slot request before the window
    // appeared is kept.
    if (!selectedGroupID_) {
        const auto& rings = controller.configuration().value().groups;
        if (!rings.empty()) selectedGroupID_ = rings.front().id;
    }
    controller.refreshPermissions();
    std::weak_ptr<bool> alive = alive_;
    // A first run starts the tour; later runs offer a pending what's-new sheet instead. Both are
    // posted, so they start after this method has finished.
    if (services_.defaults.flag(kSeenIntroductionKey)) {
        services_.scheduler.post([this, alive] {
            if (alive.lock() && *alive.lock()) {
                modal_.showPendingWhatsNew(showsWelcomeTour_);
                changed();
            }
        });
    } else {
        // Written before the tour starts: a window closed before the tour shows does not bring it back.
        (void)services_.defaults.setBool(kSeenIntroductionKey, true);
        services_.scheduler.post([this, alive] {
            if (alive.lock() && *alive.lock()) setShowsWelcomeTour(true);
        });
    }
    appeared_ = true;
    changed();
}

void DuziSettingsView::disappeared()
{
    appeared_ = false;
}

void DuziSettingsView::windowVisibilityChanged(bool visible)
{
    // The field holds the opposite of the argument, so equality with its negation means nothing
    // changed.
    if (windowHidden_ == !visible) return;
    windowHidden_ = !visible;
    changed();
}

void DuziSettingsView::applicationBecameActive()
{
    appIsActive_ = true;
    // The permission can be granted in the system's settings while another app is in front, so it
    // is read again on return.
    screenCaptureGranted_ = services_.screenCaptureGranted();
    changed();
}

void DuziSettingsView::applicationResignedActive()
{
    appIsActive_ = false;
    changed();
}

void DuziSettingsView::setShowsWelcomeTour(bool shows)
{
    // Only the step from hidden to shown counts as a start; a repeated true does not end app ring
    // editing again.
    const bool starts = shows && !showsWelcomeTour_;
    showsWelcomeTour_ = shows;
    // The tour always starts on the main rings.
    if (starts && services_.controller.editingProfileID()) leaveAppDuziEditing();
    changed();
}

void DuziSettingsView::tourRescanPosted()
{
    if (!showsWelcomeTour_) return;
    // Counts up twice, now and 0.12 seconds later, so that parts still moving into place at the
    // first scan are found by the second. With the tour closed nothing is counted.
    ++tourRescan_;
    std::weak_ptr<bool> alive = alive_;
    timers_.push_back(services_.scheduler.postAfter(0.12, [this, alive] {
        if (!alive.lock() || !*alive.lock()) return;
        ++tourRescan_;
        changed();
    }));
    changed();
}

void DuziSettingsView::pageRequested(const std::optional<DuziSettingsPage>& request)
{
    if (!request) return;
    // Copied before the request is cleared, because the reference may point into the published
    // value. If clearing calls back here, the empty request returns at the top.
    const DuziSettingsPage page = *request;
    setPage(page);
    services_.controller.requestedSettingsPage().set(std::nullopt);
}

void DuziSettingsView::slotRequested(const std::optional<Uuid>& request)
{
    if (!request) return;
    const Uuid wanted = *request;
    // Cleared before the search, so an id that matches no slot is used up as well and changes
    // nothing.
    services_.controller.requestedSlotID().set(std::nullopt);
    const auto& rings = services_.controller.configuration().value().groups;
    for (const DuziGroup& ring : rings) {
        for (std::size_t layer = 0; layer < ring.layers.size(); ++layer) {
            const auto& slots = ring.layers[layer].slots;
            for (std::size_t slot = 0; slot < slots.size(); ++slot) {
                if (slots[slot].id != wanted) continue;
                setPage(DuziSettingsPage::rings);
                selectedGroupID_ = ring.id;
                // The position is stored as layer and slot, both from zero: the third slot of the
                // first layer is 0 and 2.
                selectedSlot_ = DuziSlotIndex{static_cast<std::int64_t>(layer), static_cast<std::int64_t>(slot)};
                // Only the ring's own tab shows the slot card.
                selectSubTab(0, DuziSettingsPage::rings);
                return;
            }
        }
    }
}

} // namespace vorn
