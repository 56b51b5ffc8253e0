/*
 * Drives the App rings page: it turns the host's observable state into sections, tiles, menus and
 * notices, and carries the user's choices back as edits of the app-ring set. Changes in the host's
 * state, the search text, the notice or the expanded keys reach the screen through changed(). A
 * choice in a tile's menu goes through run(), which starts an edit, a dialog or a capture flow.
 * Callbacks that may fire later either check the alive_ token before touching the page or hold
 * only the host.
 */
#include "settings/apprings/DuziAppRingsPage.h"

#include "apprings/DuziAppRingNames.h"
#include "apprings/DuziAppRingSetEdits.h"
#include "apprings/DuziAppRingTransfer.h"
#include "apprings/DuziFileImport.h"
#include "apprings/DuziAppRingFile.h"
#include "apprings/DuziInstalledApps.h"
#include "base/Scheduler.h"
#include "model/DuziBrand.h"
#include "settings/apprings/DuziAppRingsPageHost.h"
#include "settings/apprings/DuziAppRingsTexts.h"
#include "settings/apprings/DuziAppShortcutFlow.h"
#include "settings/apprings/DuziDeviceButtonFlow.h"
#include "settings/apprings/DuziFillAndReset.h"
#include "settings/apprings/DuziMouseButtonDialog.h"
#include "settings/apprings/DuziRefreshSuggestions.h"
#include "kit/DuziGlassMenuItem.h"
#include "kit/DuziPromptCenter.h"

namespace vorn {
namespace {

namespace texts = duzi_app_rings_texts;

// Hands the import the file the page already chose, so that the panel never runs inside an edit of
// the app-ring set.
class ChosenFile final : public DuziFileChooser {
public:
    // Answers the open request at once with the stored path, whatever message it is given; a save
    // request gets none.
    explicit ChosenFile(std::string path) : path_(std::move(path)) {}
    std::optional<std::string> chooseFileToOpen(std::string_view) override { return path_; }
    std::optional<std::string> chooseFileToSave(std::string_view, std::string_view) override { return std::nullopt; }

private:
    std::string path_;
};

constexpr std::string_view importMessage =
    "Open an app ring. It is added beside yours; nothing is replaced, and no app is given it unless you choose.";

} // namespace

DuziAppRingsPage::DuziAppRingsPage(DuziAppRingsPageHost& host) : host_(host)
{
    // The lambda is generic because the observed values differ in type while the reaction is the
    // same.
    auto redraw = [this](const auto&) { changed(); };
    subscriptions_.push_back(host_.appProfiles().subscribe(redraw));
    subscriptions_.push_back(host_.configuration().subscribe(redraw));
    subscriptions_.push_back(host_.editingProfileID().subscribe(redraw));
    subscriptions_.push_back(host_.installedApps().subscribe(redraw));
    subscriptions_.push_back(host_.installedAppsLoading().subscribe(redraw));
    subscriptions_.push_back(host_.focusedAppID().subscribe([this](const std::optional<std::string>& id) { focus(id); }));
    // The refresh comes after the subscriptions, so its results reach the page through them. The
    // focus call below takes up a request that was already waiting when the page was built.
    host_.refreshInstalledApps();
    focus(host_.focusedAppID().value());
}

// The subscriptions go first, so no host change can call into the page while it is being taken
// down. The timers follow because their callbacks hold this page, and a capture still held is
// ended rather than left listening.
DuziAppRingsPage::~DuziAppRingsPage()
{
    subscriptions_.clear();
    for (TimerHandle& timer : focusTimers_) timer.cancel();
    if (capture_) capture_->end();
}

void DuziAppRingsPage::changed() const
{
    // The callback is optional; without one, nothing is notified.
    if (changed_) changed_();
}

void DuziAppRingsPage::setQuery(std::string query)
{
    // An unchanged text causes no redraw.
    if (query == query_) return;
    query_ = std::move(query);
    changed();
}

void DuziAppRingsPage::toggleExpanded(const std::string& key)
{
    // erase() returns how many keys it removed: 1 means the key was expanded and is now collapsed,
    // 0 means it has to be added.
    if (!expanded_.erase(key)) expanded_.insert(key);
    changed();
}

void DuziAppRingsPage::setNotice(std::optional<std::string> notice)
{
    notice_ = std::move(notice);
    changed();
}

// The result refers to the host's set and catalogue instead of copying them, so use it at once and
// do not keep it across an edit.
DuziAppRingsSources DuziAppRingsPage::sources() const
{
    DuziAppRingsPageHost* host = &host_;
    return {host_.appProfiles().value(), host_.installedApps().value(),
            [host](const std::string& id) { return host->locateApp(id); }, host_.ownBundleID()};
}

std::vector<DuziAppRingsSection> DuziAppRingsPage::sections() const { return duzi_app_rings::sections(sources(), query_); }

DuziAppRingsGroups DuziAppRingsPage::groups() const { return duzi_app_rings::groupedEntries(sources()); }

DuziAppRingsStatus DuziAppRingsPage::status() const
{
    // Entries that can be shown win over the loading state, so a refresh does not hide a list that
    // is already there.
    if (!sections().empty()) return DuziAppRingsStatus::none;
    if (host_.installedAppsLoading().value()) return DuziAppRingsStatus::loading;
    return query_.empty() ? DuziAppRingsStatus::nothingFound : DuziAppRingsStatus::noMatch;
}

std::string DuziAppRingsPage::statusText() const
{
    switch (status()) {
    case DuziAppRingsStatus::nothingFound: return "No supported apps found. Search for any app, or browse.";
    case DuziAppRingsStatus::noMatch: return "No app matches that.";
    case DuziAppRingsStatus::none:
    case DuziAppRingsStatus::loading: break;
    }
    return {};
}

std::optional<DuziAppRingsFillNote> DuziAppRingsPage::fillNote() const
{
    return appRingsFillNote(host_.appProfiles().value(), host_.configuration().value());
}

DuziAppTileModel DuziAppRingsPage::tile(const DuziAppRingsEntry& entry) const
{
    return appTileModel({host_.appProfiles().value(), host_.configuration().value(), host_.editingProfileID().value()},
                        entry);
}

// The menu is worked out from the main ring's configuration, while tile() uses the published one,
// which is an app ring's while that ring is edited.
std::vector<DuziTileMenuItem> DuziAppRingsPage::menuItems(const DuziAppRingsEntry& entry) const
{
    return tileMenuItems({host_.appProfiles().value(), host_.mainConfiguration(), host_.editingProfileID().value()},
                         entry);
}

std::string DuziAppRingsPage::switchCaption() const
{
    if (host_.appProfiles().value().isEnabled)
        return "Each app gets its own copy of your ring the first time you open " + DuziBrand::name + " in it.";
    return "Off: every app opens your ring. The app rings you have are kept.";
}

void DuziAppRingsPage::focus(const std::optional<std::string>& bundleID)
{
    // None must be ignored: the timer below resets the host's request to none, and that change
    // comes back here through the subscription.
    if (!bundleID) return;
    hovered_ = bundleID;
    changed();
    // Each request clears only what still names its own app.
    std::weak_ptr<int> alive = alive_;
    // The id is copied into the callback. If app A is requested and then B, A's timer finds B
    // highlighted and leaves it alone; B's own timer clears it.
    focusTimers_.push_back(host_.scheduler().postAfter(focusSeconds, [this, alive, id = *bundleID] {
        if (alive.expired()) return;
        if (hovered_ == id) {
            hovered_.reset();
            changed();
        }
        if (host_.focusedAppID().value() == id) host_.focusedAppID().set(std::nullopt);
    }));
    // Handles of finished timers are dropped here, so the list does not grow with each request.
    std::erase_if(focusTimers_, [](const TimerHandle& timer) { return !timer.isActive(); });
}

// Gives the app a ring of its own. An app without one gets a new ring planned from the page; an
// app sharing a ring with others is moved to a new copy of the main ring; an app that is the sole
// user of its ring is left as it is. Refusals are reported before the edit starts.
void DuziAppRingsPage::setUpApp(const DuziAppRingsEntry& entry)
{
    const DuziInstalledApp app = entry.app;
    const DuziAppProfile* found = tileProfile(host_.appProfiles().value(), app.bundleID);
    // True for an app that has a ring at all, even if no other app uses it; how many do is checked
    // further down.
    const bool shared = found != nullptr;
    std::optional<RunningApp> running;
    // The running app is asked for only when a ring is to be planned and input access is granted;
    // otherwise planning goes on without it.
    if (!shared && host_.isTrustedForInput()) running = host_.runningApp(app.bundleID);
    const DuziConfiguration main = host_.mainConfiguration();
    const DuziRunningAppMenus readMenus = host_.menuReader();
    const DuziDesktopCategories categories = host_.categories();
    const std::optional<std::string> own = host_.ownBundleID();
    DuziAppRingsPageHost* host = &host_;

    // A request that cannot be met says why, and changes nothing.
    if (!shared)
        if (auto refusal = appRingRefusal(host_.appProfiles().value(), {app.bundleID, app.name, std::nullopt, own}, main)) {
            setNotice(std::move(*refusal));
            return;
        }
    // The limit matters only if a further ring is needed. An app alone on its ring needs none, so
    // it gets no notice even when the set is full. The pointer is still usable here because no
    // edit has run since the lookup.
    if (shared && host_.appProfiles().value().assignmentsOfProfile(found->id).size() > 1
        && host_.appProfiles().value().profiles.size() >= DuziAppProfileSet::maximumProfiles) {
        setNotice("There are already " + std::to_string(DuziAppProfileSet::maximumProfiles) + " app rings. Delete one first.");
        return;
    }
    host_.editAppProfiles([&](DuziAppProfileSet& set) {
        // The conditions are tested again on the set being edited, because that is the one about
        // to change. An app that already has a ring to itself leaves it untouched.
        if (const DuziAppProfile* current = tileProfile(set, app.bundleID))
            if (set.assignmentsOfProfile(current->id).size() == 1) return;
        if (shared) {
            // Keeps the set within its maximum whatever was checked before the edit.
            if (set.profiles.size() >= DuziAppProfileSet::maximumProfiles) return;
            DuziAppProfile profile;
            profile.id = Uuid::random();
            profile.name = uniqueName(set, app.name);
            // The copy starts from the main ring, not from the ring the app shared, and its
            // triggers are cleared.
            profile.configuration = clearingTriggers(host->mainConfiguration());
            // The id is saved first, because the profile is moved into the set and must not be
            // read afterwards.
            const Uuid id = profile.id;
            set.profiles.push_back(std::move(profile));
            assign(set, app.bundleID, app.name, app.path.empty() ? std::nullopt : std::optional(app.path), id);
            return;
        }
        const DuziAppRingRequest request{app.bundleID, app.name,
                                         app.path.empty() ? std::nullopt : std::optional(app.path), own};
        makeAppDuziFromPage(set, request, main, running, readMenus, categories);
    });
}

// A cancelled choice ends quietly, while a file that is no recognisable app gets a message.
// Anything else takes the same route as a tile's set-up action, with the same refusals and limits.
void DuziAppRingsPage::chooseApp()
{
    const auto path = host_.chooseAppFile("Choose an app to give its own ring");
    if (!path) return;
    const std::optional<DuziInstalledApp> app = fromBundle(*path);
    if (!app) {
        host_.prompts().inform("That is not an app Vorn can recognise.", "It is not an application’s desktop entry.");
        return;
    }
    setUpApp({*app, true, false});
}

void DuziAppRingsPage::importAppDuziFile()
{
    // The file is picked before the edit opens, then passed in through ChosenFile. Cancelling
    // leaves the set untouched.
    const auto path = host_.files().chooseFileToOpen(importMessage);
    if (!path) return;
    ChosenFile chosen(*path);
    DuziAppRingImportResult result;
    const std::string own = host_.ownBundleID().value_or(std::string());
    // The result is filled in by reference inside the edit and read right after it, which relies
    // on the host running the change before it returns.
    host_.editAppProfiles([&](DuziAppProfileSet& set) { result = importAppRingFile(chosen, set, own); });
    // A notice from the import takes the place of the plain confirmation. The offer to assign apps
    // depends on the outcome alone, so it can follow either text.
    setNotice(result.notice ? result.notice : std::optional<std::string>("Added."));
    if (result.outcome) offerImportedAppDuzi(host_, *result.outcome);
}

void DuziAppRingsPage::switchApp(const DuziAppRingsEntry& entry, bool on) { host_.switchAppDuziOn(entry.app.bundleID, on); }

void DuziAppRingsPage::editApp(const DuziAppRingsEntry& entry)
{
    // While any ring is being edited, the request is ignored instead of switching to another ring.
    if (host_.editingProfileID().value()) return;
    if (const DuziAppProfile* profile = tileProfile(host_.appProfiles().value(), entry.app.bundleID))
        host_.editAppRing(profile->id);
}

// Turns the menu rules' items into clickable ones. Each action keeps its own copy of the entry,
// since the lists that the entry came from are rebuilt on demand.
std::vector<DuziGlassMenuItem> DuziAppRingsPage::glassMenu(const DuziAppRingsEntry& entry)
{
    std::vector<DuziGlassMenuItem> items;
    std::weak_ptr<int> alive = alive_;
    for (const DuziTileMenuItem& item : menuItems(entry)) {
        if (item.isSeparator) {
            items.push_back(DuziGlassMenuItem::separator());
            continue;
        }
        DuziGlassMenuItem glass;
        glass.title = item.title;
        glass.enabled = item.enabled;
        glass.destructive = item.destructive();
        glass.run = [this, alive, action = item.action, entry, other = item.otherProfile] {
            // The menu may still be open when the page is gone, so the token is checked before the
            // page is used.
            if (!alive.expired()) run(action, entry, other);
        };
        items.push_back(std::move(glass));
    }
    return items;
}

void DuziAppRingsPage::showTileMenu(const DuziAppRingsEntry& entry) { host_.prompts().showMenu(glassMenu(entry), std::nullopt, false); }

// Carries out a menu choice in two steps. The first switch holds the actions that work without a
// ring; the others fall through to the second, which needs the ring.
void DuziAppRingsPage::run(DuziTileAction action, const DuziAppRingsEntry& entry, const std::optional<Uuid>& otherProfile)
{
    using A = DuziTileAction;
    const DuziInstalledApp& app = entry.app;
    const DuziAppProfile* found = tileProfile(host_.appProfiles().value(), app.bundleID);
    // The actions after the first two need the app's ring as it is now.
    const std::optional<DuziAppProfile> profile = found ? std::optional(*found) : std::nullopt;
    switch (action) {
    case A::setUp: setUpApp(entry); return;
    case A::useOtherRing:
        // Without a target ring there is nothing to assign.
        if (!otherProfile) return;
        host_.editAppProfiles([&](DuziAppProfileSet& set) {
            assign(set, app.bundleID, app.name, app.path.empty() ? std::nullopt : std::optional(app.path), *otherProfile);
        });
        return;
    case A::mouseButton:
        keep(presentMouseButtonDialog({host_.prompts(), host_.buttonRecorder(), host_.buttonAssigner(), host_.scheduler(),
                                       [host = &host_](bool mark) { host->setMarkSilentOnTimeout(mark); }},
                                      app.bundleID, app.name));
        return;
    case A::deviceButton: keep(askForDeviceButton(host_, app.bundleID, app.name)); return;
    case A::addShortcut: keep(askForShortcut(host_, app.bundleID, app.name)); return;
    case A::removeButtons: removeAppButtons(entry); return;
    default: break;
    }
    // The ring may have been deleted since the menu was opened; the choice then has no effect.
    if (!profile) return;
    switch (action) {
    case A::resetToAutomatic: confirmResetToAutomatic(host_, app.name, *profile); return;
    case A::refreshSuggestions: refreshSuggestions(host_, app, profile->id, alive_); return;
    case A::fillEmptyRings: confirmFillEmptyRings(host_, app.name, *profile); return;
    case A::rename: askToRename(profile->id); return;
    case A::exportRing: exportDuzi(profile->id); return;
    case A::deleteRing: askToDelete(profile->id); return;
    default: return;
    }
}

void DuziAppRingsPage::keep(std::shared_ptr<DuziCaptureFlow> flow)
{
    // Only one capture runs at a time, so the earlier one is ended before it is replaced. Passing
    // the same flow again does not end it.
    if (capture_ && capture_ != flow) capture_->end();
    capture_ = std::move(flow);
}

DuziCaptureFlow* DuziAppRingsPage::runningCapture() const
{
    // A finished flow stays stored but is reported as none. The page keeps ownership, so the
    // pointer should not be held beyond the next keep().
    return capture_ && capture_->isRunning() ? capture_.get() : nullptr;
}

void DuziAppRingsPage::askToRename(const Uuid& profileID)
{
    const DuziAppProfile* profile = host_.appProfiles().value().profileByID(profileID);
    if (!profile) return;
    DuziGlassDialog dialog;
    dialog.title = "Rename this ring";
    dialog.text = profile->name;
    dialog.confirmTitle = "Rename";
    dialog.cancelTitle = "Cancel";
    DuziAppRingsPageHost* host = &host_;
    // The dialog holds the host and the ring's id, not the page or the profile. It can therefore
    // be confirmed after the page has closed, and the ring is looked up by its id at that moment.
    dialog.onConfirm = [host, profileID](const std::string& text) {
        host->editAppProfiles([&](DuziAppProfileSet& set) { renameProfile(set, profileID, text); });
    };
    host_.prompts().present(std::move(dialog));
}

void DuziAppRingsPage::exportDuzi(const Uuid& profileID)
{
    // Works on a copy, so the check and the export below see the same rings even if the set
    // changes while a file is being chosen.
    const DuziAppProfileSet set = host_.appProfiles().value();
    if (!set.profileByID(profileID)) return;
    if (!exportData(set, profileID)) {
        // Silence here would look like a save that never happened.
        setNotice("Vorn could not make a file of this ring. Nothing was changed.");
        return;
    }
    // Sets a notice only when the export returns one.
    if (auto notice = exportAppRing(set, profileID, host_.files())) setNotice(std::move(notice));
}

void DuziAppRingsPage::askToDelete(const Uuid& profileID)
{
    const DuziAppProfile* profile = host_.appProfiles().value().profileByID(profileID);
    if (!profile) return;
    DuziGlassDialog dialog;
    dialog.title = texts::deleteTitle(profile->name);
    // The message depends on how many apps use the ring when the question is asked; the ring
    // itself is removed only on confirmation.
    dialog.message = texts::deleteMessage(host_.appProfiles().value().assignmentsOfProfile(profileID).size());
    dialog.confirmTitle = "Delete";
    dialog.cancelTitle = "Cancel";
    dialog.destructive = true;
    DuziAppRingsPageHost* host = &host_;
    dialog.onConfirm = [host, profileID](const std::string&) {
        host->editAppProfiles([&](DuziAppProfileSet& set) { deleteProfile(set, profileID); });
    };
    host_.prompts().present(std::move(dialog));
}

// Passes none for both inputs in a single call, and drops the result on purpose.
void DuziAppRingsPage::removeAppButtons(const DuziAppRingsEntry& entry)
{
    (void)host_.setAppMouseInput(entry.app.bundleID, std::nullopt, std::nullopt);
}

void offerImportedAppDuzi(DuziPromptCenter& prompts,
                          std::function<void(const std::function<void(DuziAppProfileSet&)>&)> editAppProfiles,
                          const DuziFileImport::AppDuziOutcome& outcome)
{
    // With no apps to offer, no dialog appears and the imported ring simply stays unassigned.
    if (outcome.offered.empty()) return;
    std::vector<std::string> names;
    for (const DuziAppAssignment& app : outcome.offered) names.push_back(app.name);
    DuziGlassDialog dialog;
    dialog.title = texts::offerTitle(names);
    dialog.message = "The ring was added, and no app uses it yet. Choose this only if you want it. An app that already "
                     "has a ring of its own is never changed.";
    dialog.confirmTitle = "Use it for these apps";
    dialog.cancelTitle = "Cancel";
    dialog.symbol = "app.badge.checkmark";
    // Both the edit function and the outcome are owned by the callback, because the caller's
    // result is gone by the time the user answers.
    dialog.onConfirm = [edit = std::move(editAppProfiles), outcome](const std::string&) {
        edit([&](DuziAppProfileSet& set) { DuziFileImport::assignOfferedApps(outcome.offered, outcome.profileID, set); });
    };
    prompts.present(std::move(dialog));
}

// Adapts the page's host to the general form above, which needs only the prompts and a way to edit
// the set. The lambda keeps a pointer to the host, so the host must outlive the dialog.
void offerImportedAppDuzi(DuziAppRingsPageHost& host, const DuziFileImport::AppDuziOutcome& outcome)
{
    DuziAppRingsPageHost* hostPointer = &host;
    offerImportedAppDuzi(
        host.prompts(), [hostPointer](const DuziAppRingsPageHost::AppRingsEdit& change) { hostPointer->editAppProfiles(change); },
        outcome);
}

} // namespace vorn
