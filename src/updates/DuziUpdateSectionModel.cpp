/*
 * Turns the updater's state, info, progress and notice into the row the update section shows, and
 * button presses back into updater calls. row() combines the updater's current values with a few
 * flags that timers switch: the failure line, the reason line, the slow check and the held
 * checking row. When a watched value or a flag changes, revision_ goes up to signal that the row
 * may differ. The failure and slow-check timers belong to the visible section and restart with a
 * new kind of state, while the timers started by presses run on by themselves.
 */
#include "updates/DuziUpdateSectionModel.h"

#include "base/Scheduler.h"
#include "model/DuziBrand.h"
#include "updates/DuziUpdater.h"

#include <algorithm>
#include <cmath>

namespace vorn {

using Kind = DuziUpdateState::Kind;

// The key depends on the kind alone, so two states that differ only in their text count as the
// same one in stateChanged().
std::string updateStateKey(Kind kind)
{
    switch (kind) {
    case Kind::unavailable: return "unavailable";
    case Kind::failed: return "failed";
    case Kind::idle: return "idle";
    case Kind::checking: return "checking";
    case Kind::upToDate: return "upToDate";
    case Kind::available: return "available";
    case Kind::downloading: return "downloading";
    case Kind::extracting: return "extracting";
    case Kind::installing: return "installing";
    case Kind::ready: return "ready";
    }
    return "idle";
}

namespace {

DuziUpdateButtonModel iconButton(std::string symbol, std::optional<std::string> hoverSymbol, std::string label, bool enabled,
                                 DuziUpdateAction action)
{
    DuziUpdateButtonModel button;
    button.kind = DuziUpdateButtonModel::Kind::icon;
    button.action = action;
    button.symbol = std::move(symbol);
    button.hoverSymbol = std::move(hoverSymbol);
    // Copied first, because the next line moves the label away.
    button.accessibilityLabel = label;
    button.title = std::move(label);
    button.enabled = enabled;
    return button;
}

DuziUpdateButtonModel pillButton(std::string title, bool accent, bool enabled, std::string hint, DuziUpdateAction action)
{
    DuziUpdateButtonModel button;
    button.kind = DuziUpdateButtonModel::Kind::pill;
    button.action = action;
    button.accessibilityLabel = title;
    button.title = std::move(title);
    button.accent = accent;
    button.enabled = enabled;
    button.hint = std::move(hint);
    return button;
}

// row() compares the updater's notice with this text to learn that an update waits for the next
// quit. The match is exact, so a change of wording on one side alone would bring back the plain
// version text.
std::string laterNotice()
{
    return "Update ready. It installs when " + DuziBrand::name + " next quits.";
}

} // namespace

DuziUpdateSectionModel::DuziUpdateSectionModel(DuziUpdater& updater, Scheduler& scheduler, std::string appVersion,
                                               std::function<void(DuziWhatsNewAsk)> presentWhatsNew)
    : updater_(updater), scheduler_(scheduler), appVersion_(std::move(appVersion)), presentWhatsNew_(std::move(presentWhatsNew))
{
    // Set before the subscriptions, because stateChanged() compares against it.
    lastKey_ = stateKey();
    subscriptions_.push_back(updater_.state.subscribe([this](const DuziUpdateState&) { stateChanged(); }));
    subscriptions_.push_back(updater_.info.subscribe([this](const std::optional<DuziUpdateInfo>&) { changed(); }));
    subscriptions_.push_back(updater_.progress.subscribe([this](const std::optional<double>&) { changed(); }));
    subscriptions_.push_back(updater_.notice.subscribe([this](const std::optional<std::string>&) { changed(); }));
    subscriptions_.push_back(updater_.showUpdateRequests.subscribe([this](std::uint64_t) { showUpdatePosted(); }));
}

DuziUpdateSectionModel::~DuziUpdateSectionModel()
{
    *alive_ = false;
    // These two tasks capture only `this`, so they must be cancelled here; the tasks started by
    // presses check alive_ instead.
    failureTask_.cancel();
    slowTask_.cancel();
}

std::string DuziUpdateSectionModel::stateKey() const
{
    return updateStateKey(updater_.state.value().kind);
}

// One rule for behaviour and looks: pressVersion() obeys it, and row() enables the version and the
// check buttons by it.
bool DuziUpdateSectionModel::canCheck() const
{
    return updater_.hasFramework() && updater_.state.value().isSettled();
}

void DuziUpdateSectionModel::changed()
{
    revision_.set(revision_.value() + 1);
}

void DuziUpdateSectionModel::stateChanged()
{
    const std::string key = stateKey();
    // A change within the same kind still raises the revision but leaves the timers running, so it
    // can't prolong the failure line or delay the slow-check text.
    if (key != lastKey_) {
        lastKey_ = key;
        if (onScreen_) restartStateTasks();
    }
    changed();
}

void DuziUpdateSectionModel::appeared()
{
    // A repeated call while on screen must not start the timers over.
    if (onScreen_) return;
    onScreen_ = true;
    restartStateTasks();
}

void DuziUpdateSectionModel::disappeared()
{
    // The flags keep their last values here. appeared() sets them anew, so a failure that still
    // stands shows its line again for the full time.
    onScreen_ = false;
    failureTask_.cancel();
    slowTask_.cancel();
}

void DuziUpdateSectionModel::restartStateTasks()
{
    // Both tasks follow the state: a new state cancels the running ones first.
    failureTask_.cancel();
    slowTask_.cancel();
    const Kind kind = updater_.state.value().kind;
    // The failure line is on at once and goes off after kFailureShown; the row itself stays in its
    // failed form.
    showsFailure_ = kind == Kind::failed;
    if (showsFailure_)
        failureTask_ = scheduler_.postAfter(kFailureShown, [this] {
            showsFailure_ = false;
            changed();
        });
    // This flag works the other way round: it starts off and turns on only if the check is still
    // running after kSlowCheck.
    slowCheck_ = false;
    if (kind == Kind::checking)
        slowTask_ = scheduler_.postAfter(kSlowCheck, [this] {
            slowCheck_ = true;
            changed();
        });
    changed();
}

void DuziUpdateSectionModel::pressVersion()
{
    if (!canCheck()) return;
    // Keeps the checking row up for kHoldChecking even when the check ends sooner. It is set
    // before checkNow() so that a check ending at once is covered too. row() heeds it only for
    // idle and upToDate, so an offer or a failure shows without delay.
    holdsChecking_ = true;
    updater_.checkNow();
    changed();
    // This task is not kept for cancelling, so it has to find out by itself whether the model
    // still exists.
    std::weak_ptr<bool> alive = alive_;
    scheduler_.postAfter(kHoldChecking, [this, alive] {
        if (const auto live = alive.lock(); !live || !*live) return;
        holdsChecking_ = false;
        changed();
    });
}

void DuziUpdateSectionModel::pressReason()
{
    showsOffReason_ = true;
    changed();
    // Each press has its own task, never cancelled: the first to end hides the line.
    std::weak_ptr<bool> alive = alive_;
    scheduler_.postAfter(kOffReasonShown, [this, alive] {
        if (const auto live = alive.lock(); !live || !*live) return;
        showsOffReason_ = false;
        changed();
    });
}

void DuziUpdateSectionModel::press(DuziUpdateAction action)
{
    switch (action) {
    case DuziUpdateAction::checkNow: updater_.checkNow(); break;
    case DuziUpdateAction::cancel: updater_.cancel(); break;
    case DuziUpdateAction::acceptUpdate: updater_.acceptUpdate(); break;
    case DuziUpdateAction::installOnQuit: updater_.installOnQuit(); break;
    case DuziUpdateAction::installAndRelaunch: updater_.installAndRelaunch(); break;
    case DuziUpdateAction::whatsNew: presentWhatsNew(); break;
    }
}

void DuziUpdateSectionModel::showUpdatePosted()
{
    // A request that comes in any other state is dropped, not kept until an offer appears.
    if (updater_.state.value().is(Kind::available)) presentWhatsNew();
}

void DuziUpdateSectionModel::presentWhatsNew()
{
    if (!presentWhatsNew_) return;
    const bool offered = updater_.state.value().is(Kind::available);
    DuziWhatsNewAsk ask;
    if (offered && updater_.info.value()) {
        ask.version = updater_.info.value()->version;
    } else {
        ask.version = appVersion_;
    }
    if (offered) {
        ask.kind = DuziWhatsNewKind::available;
        // The callback holds the updater and not this model, so it may run after the model is
        // gone, but the updater must still exist.
        DuziUpdater* updater = &updater_;
        ask.onUpdate = [updater] { updater->acceptUpdate(); };
    } else {
        ask.kind = DuziWhatsNewKind::installed;
    }
    presentWhatsNew_(std::move(ask));
}

// Starts from a default row each time, so a case sets only the fields it needs and nothing lingers
// from the previous state.
DuziUpdateRowModel DuziUpdateSectionModel::row() const
{
    const DuziUpdateState& state = updater_.state.value();
    const std::string& brand = DuziBrand::name;
    DuziUpdateRowModel row;
    row.appVersion = appVersion_;
    row.newVersion = updater_.info.value() ? updater_.info.value()->version : std::string();
    const bool check = canCheck();
    const auto whatsNew = [&](const std::string& version) {
        return iconButton("questionmark", std::string("doc.text"), "What's New in " + brand + " " + version, true,
                          DuziUpdateAction::whatsNew);
    };
    // Shared by a check that is really running and by the held row after a press.
    const auto checkingRow = [&] {
        row.kind = DuziUpdateRowModel::Kind::checking;
        row.text = slowCheck_ ? "Still checking" : "Checking";
        row.buttons = {iconButton("xmark", std::nullopt, "Cancel check", true, DuziUpdateAction::cancel)};
    };
    switch (state.kind) {
    case Kind::checking: checkingRow(); break;
    case Kind::idle:
    case Kind::upToDate:
        if (holdsChecking_) {
            checkingRow();
            break;
        }
        row.kind = DuziUpdateRowModel::Kind::version;
        // The "Later" choice has no state of its own here; it is recognised by the notice while
        // the state is idle or upToDate.
        row.text = updater_.notice.value() == laterNotice() ? "Installs when " + brand + " quits" : appVersion_;
        row.versionEnabled = check;
        row.versionOpacity = check ? 1 : 0.6;
        row.versionTooltip = "Check for updates";
        row.versionAccessibility = "Check for updates. " + brand + " " + appVersion_;
        row.buttons = {whatsNew(appVersion_),
                       iconButton("arrow.clockwise", std::nullopt, "Check Again", check, DuziUpdateAction::checkNow)};
        break;
    case Kind::available: {
        row.kind = DuziUpdateRowModel::Kind::offer;
        DuziUpdateButtonModel update;
        update.kind = DuziUpdateButtonModel::Kind::update;
        update.action = DuziUpdateAction::acceptUpdate;
        update.title = "Update";
        update.accessibilityLabel = "Update to " + brand + " " + row.newVersion;
        row.buttons = {whatsNew(row.newVersion), update};
        break;
    }
    case Kind::downloading: {
        row.kind = DuziUpdateRowModel::Kind::download;
        row.progress = updater_.progress.value();
        if (row.progress) {
            // Cut, not rounded: 0.999 still reads 99%, and only a finished download reads 100%.
            const double clamped = std::isfinite(*row.progress) ? std::clamp(*row.progress, 0.0, 1.0) : 0.0;
            // The clamp shapes only this text: -0.2 reads 0%, 1.3 reads 100% and NaN or infinity
            // reads 0%, while row.progress keeps the raw value.
            row.percent = std::to_string(static_cast<int>(std::floor(clamped * 100))) + "%";
        } else {
            row.text = "Downloading";
        }
        row.buttons = {iconButton("xmark", std::nullopt, "Cancel download", true, DuziUpdateAction::cancel)};
        break;
    }
    // Neither this row nor the restarting one has buttons, so from here the user can't cancel
    // through the section.
    case Kind::extracting:
        row.kind = DuziUpdateRowModel::Kind::verifying;
        row.text = "Verifying";
        break;
    case Kind::installing:
        row.kind = DuziUpdateRowModel::Kind::restarting;
        row.text = "Restarting";
        break;
    case Kind::ready:
        row.kind = DuziUpdateRowModel::Kind::ready;
        row.text = "Ready to install";
        row.buttons = {pillButton("Later", false, true, "Installs the update the next time " + brand + " quits",
                                  DuziUpdateAction::installOnQuit),
                       pillButton("Relaunch", true, true, "Quits " + brand + " and reopens it on the new version",
                                  DuziUpdateAction::installAndRelaunch)};
        break;
    case Kind::failed:
        row.kind = DuziUpdateRowModel::Kind::failed;
        row.text = "Update failed";
        row.tooltip = state.text;
        // Trying again starts over with a new check, and the button is disabled while canCheck()
        // is false.
        row.buttons = {pillButton("Try Again", false, check, "", DuziUpdateAction::checkNow)};
        // The line shows by itself for a while after the failure, or after pressReason(); the
        // tooltip holds the same text all the time.
        if (showsFailure_ || showsOffReason_) row.explanation = state.text;
        break;
    case Kind::unavailable:
        row.kind = DuziUpdateRowModel::Kind::reason;
        row.text = appVersion_;
        row.versionTooltip = "Why updates are off";
        row.versionAccessibility = "Why updates are off. " + brand + " " + appVersion_;
        row.tooltip = state.text;
        row.buttons = {whatsNew(appVersion_)};
        // In practice pressReason() brings this line up, since restartStateTasks() clears
        // showsFailure_ for every kind but failed.
        if (showsFailure_ || showsOffReason_) row.explanation = state.text;
        break;
    }
    return row;
}

} // namespace vorn
