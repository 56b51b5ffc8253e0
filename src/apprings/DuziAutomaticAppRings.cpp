#include "apprings/DuziAutomaticAppRings.h"

#include "apprings/DuziAppRingNames.h"
#include "apprings/DuziAppRingSetEdits.h"
#include "apprings/DuziRunConfiguration.h"
#include "model/DuziText.h"

#include <algorithm>
#include <numeric>
#include <unordered_set>

namespace vorn {

namespace {

// How a menu read that gave nothing is recorded.
enum class EmptyMenus { notUsed, asked };

// Who asks: a ring opening over the app, or the user on the app rings page. The page's request is the
// user's own word, so it works while app rings are off and for an app switched off.
enum class Asker { ringOpening, user };

std::int64_t seatsOf(const std::vector<std::int64_t>& layout)
{
    return std::accumulate(layout.begin(), layout.end(), std::int64_t{0});
}

} // namespace

DuziGeneratedButtons generatedRecord(const DuziButtonPlan& plan, const std::vector<std::int64_t>& layout,
                                     std::optional<bool> usedMenus)
{
    DuziGeneratedButtons record;
    record.version = DuziGeneratedButtons::currentVersion;
    record.specificCount = plannedSpecificCount(plan.buttons);
    record.summary = plannedSummary(plan.buttons);
    record.layout = layout;
    record.wanted = std::max<std::int64_t>(1, seatsOf(layout));
    record.filled = plannedSeatCount(plan.buttons, layout);
    record.usedMenus = usedMenus;
    if (plan.menusStillComing) record.menusPending = true;
    record.fallbacks = plannedFallbackSeats(plan.buttons, layout);
    return record;
}

namespace {

// Plans the first ring for the app; gives the plan and what the record says about the menus.
std::pair<DuziButtonPlan, std::optional<bool>> planFor(const std::string& bundleID, const std::vector<std::int64_t>& layout,
                                                       const DuziMenuCommandsRead& readMenus, EmptyMenus emptyMenus,
                                                       const DuziDesktopCategories& categories)
{
    bool usedMenus = false;
    DuziButtonPlan plan = planButtons(bundleID, layout, readMenus, usedMenus, categories);
    if (usedMenus) return {std::move(plan), true};
    // The planner asks the menus only when its tables leave seats: either way, asking again at the
    // next opening would plan the same ring.
    if (emptyMenus == EmptyMenus::asked) return {std::move(plan), std::nullopt};
    return {std::move(plan), false};
}

void replan(DuziAppProfile& profile, const DuziButtonPlan& plan, const std::vector<std::int64_t>& layout,
            std::optional<bool> usedMenus)
{
    profile.configuration.groups.front().layers = plannedLayers(plan.buttons, layout);
    profile.smart.reset();
    profile.generated = generatedRecord(plan, layout, usedMenus);
}

bool blankOrMissing(const std::optional<std::string>& text)
{
    return !text || duzi_text::trimmed(*text, true).empty();
}

std::optional<DuziAppProfile> ensure(DuziAppProfileSet& set, const DuziAppRingRequest& app, const DuziConfiguration& main,
                                     const DuziMenuCommandsRead& readMenus, EmptyMenus emptyMenus,
                                     const DuziDesktopCategories& categories, Asker asker = Asker::ringOpening)
{
    if (asker == Asker::ringOpening && !set.isEnabled) return std::nullopt;
    if (!app.bundleID || app.bundleID->empty()) return std::nullopt;
    const std::string& bundleID = *app.bundleID;
    if (asker == Asker::ringOpening
        && std::find(set.disabledApps.begin(), set.disabledApps.end(), bundleID) != set.disabledApps.end())
        return std::nullopt;
    if (app.ownBundleID && *app.ownBundleID == bundleID) return std::nullopt;

    if (const DuziAppProfile* existing = set.profileForApp(bundleID)) {
        const Uuid id = existing->id;
        if (!needsGenerating(*existing, main) || set.assignmentsOfProfile(id).size() > 1 || main.groups.empty()
            || existing->configuration.groups.empty())
            return *existing;
        const auto layout = duziLayout(main);
        auto [plan, usedMenus] = planFor(bundleID, layout, readMenus, emptyMenus, categories);
        DuziAppProfile* profile = set.profileByID(id);
        replan(*profile, plan, layout, usedMenus);
        return *profile;
    }

    if (main.groups.empty()) return std::nullopt;
    const std::string displayName =
        blankOrMissing(app.name) ? bundleID : std::string(duzi_text::trimmed(*app.name, true));
    // The set is checked before planning: a full set must not cost a menu read.
    removeAssignments(set, bundleID);
    if (set.profiles.size() >= DuziAppProfileSet::maximumProfiles) return std::nullopt;

    DuziConfiguration configuration = main;
    // An app-ring file refuses longer ring names, and an app ring made here must export and import.
    configuration.groups.front().name = cappedAppRingName(displayName);
    const auto layout = duziLayout(main);
    auto [plan, usedMenus] = planFor(bundleID, layout, readMenus, emptyMenus, categories);
    configuration.groups.front().layers = plannedLayers(plan.buttons, layout);
    configuration = clearingTriggers(configuration);

    DuziAppProfile profile;
    profile.id = Uuid::random();
    profile.name = uniqueName(set, displayName);
    profile.configuration = std::move(configuration);
    profile.isAutomatic = true;
    profile.isCustomised = false;
    profile.generated = generatedRecord(plan, layout, usedMenus);
    const Uuid id = profile.id;
    set.profiles.push_back(std::move(profile));
    assign(set, bundleID, displayName, app.path, id);
    const DuziAppProfile* made = set.profileByID(id);
    return made ? std::optional<DuziAppProfile>(*made) : std::nullopt;
}

DuziMenuCommandsRead readerOf(const std::optional<RunningApp>& running, const DuziRunningAppMenus& readMenus)
{
    return [running, readMenus]() -> DuziMenuRead {
        if (!running || !readMenus) return {};
        return readMenus(*running);
    };
}

} // namespace

namespace {

// Whether the ring is due to be planned again, leaving aside menus that are still to come: planning
// from the tables alone cannot bring them.
bool staleForTheTables(const DuziAppProfile& profile, const DuziConfiguration& main)
{
    if (!profile.isAutomatic || profile.isCustomised) return false;
    if (!profile.generated) return true;
    const DuziGeneratedButtons& record = *profile.generated;
    if (record.version <= 1) return true;
    const auto mainLayout = duziLayout(main);
    const std::vector<std::int64_t> recorded = record.layout.value_or(std::vector<std::int64_t>{8});
    if (recorded != mainLayout) return true;
    if (!record.usedMenus || *record.usedMenus) return false;
    return seatsOf(mainLayout) > 8;
}

bool menusStillOwed(const DuziAppProfile& profile)
{
    return profile.generated && profile.generated->menusPending.value_or(false);
}

} // namespace

bool needsGenerating(const DuziAppProfile& profile, const DuziConfiguration& main)
{
    if (staleForTheTables(profile, main)) return true;
    // A ring planned while the app's menus were still coming is planned again once they can be read.
    return profile.isAutomatic && !profile.isCustomised && menusStillOwed(profile);
}

DuziConfiguration clearingTriggers(const DuziConfiguration& configuration)
{
    DuziConfiguration copy = configuration;
    for (auto& ring : copy.groups) {
        ring.hasShortcut = false;
        ring.keystroke.reset();
        ring.globalKeystroke.reset();
        ring.appKeystroke.reset();
        ring.mouseButton.reset();
        ring.appMouseButton.reset();
        ring.globalMouseButton.reset();
        ring.hidButton.reset();
        ring.appHidButton.reset();
        ring.globalHidButton.reset();
    }
    return copy;
}

std::optional<DuziAppProfile> ensureAppDuzi(DuziAppProfileSet& set, const DuziAppRingRequest& app,
                                            const DuziConfiguration& main, const DuziMenuCommandsRead& readMenus,
                                            const DuziDesktopCategories& categories)
{
    return ensure(set, app, main, readMenus, EmptyMenus::notUsed, categories);
}

std::optional<DuziAppProfile> makeAppDuziFromPage(DuziAppProfileSet& set, const DuziAppRingRequest& app,
                                                  const DuziConfiguration& main, const std::optional<RunningApp>& running,
                                                  const DuziRunningAppMenus& readMenus,
                                                  const DuziDesktopCategories& categories)
{
    return ensure(set, app, main, readerOf(running, readMenus), EmptyMenus::notUsed, categories, Asker::user);
}

std::optional<std::string> appRingRefusal(const DuziAppProfileSet& set, const DuziAppRingRequest& app,
                                          const DuziConfiguration& main)
{
    if (!app.bundleID || app.bundleID->empty()) return "That app has no identity Vorn can give a ring to.";
    if (app.ownBundleID && *app.ownBundleID == *app.bundleID) return "Vorn does not get a ring of its own.";
    if (set.profileForApp(*app.bundleID)) return std::nullopt;
    if (main.groups.empty()) return "Your setup has no ring to copy yet. Add a ring first.";
    if (set.profiles.size() >= DuziAppProfileSet::maximumProfiles)
        return "There are already " + std::to_string(DuziAppProfileSet::maximumProfiles) + " app rings. Delete one first.";
    return std::nullopt;
}

std::optional<DuziAppProfile> makeAppDuziOnOpen(DuziAppProfileSet& set, const DuziAppRingRequest& app,
                                                const DuziConfiguration& main, const std::optional<RunningApp>& running,
                                                const DuziRunningAppMenus& readMenus,
                                                const DuziDesktopCategories& categories)
{
    return ensure(set, app, main, readerOf(running, readMenus), EmptyMenus::asked, categories);
}

void regenerateStaleRings(DuziAppProfileSet& set, const DuziConfiguration& main, const DuziDesktopCategories& categories)
{
    if (main.groups.empty() || set.profiles.empty()) return;
    const auto layout = duziLayout(main);
    for (auto& profile : set.profiles) {
        if (!staleForTheTables(profile, main) || profile.configuration.groups.empty()) continue;
        const DuziAppAssignment* user = nullptr;
        std::size_t users = 0;
        for (const auto& assignment : set.assignments) {
            if (assignment.profileID != profile.id) continue;
            if (!user) user = &assignment;
            ++users;
        }
        if (!user || users > 1) continue;
        const bool owed = menusStillOwed(profile);
        const DuziButtonPlan plan = planPresetButtons(user->bundleID, layout, categories);
        replan(profile, plan, layout, false);
        // The tables cannot answer for the menus: the next opening over the app still asks them.
        if (owed) profile.generated->menusPending = true;
    }
}

std::vector<DuziAction> previewAppDuziButtons(const std::string& bundleID, const DuziGroup& ring,
                                              const std::optional<RunningApp>& running,
                                              const DuziRunningAppMenus& readMenus,
                                              const DuziDesktopCategories& categories)
{
    const DuziButtonPlan plan = planButtonsReadingMenus(bundleID, {12, 12, 12}, running, readMenus, categories);
    std::vector<DuziKeystroke> heldKeys;
    std::unordered_set<std::string> heldTitles;
    for (const auto& layer : ring.layers)
        for (const auto& slot : layer.slots) {
            if (!slot.isConfigured()) continue;
            if (slot.keystroke) heldKeys.push_back(*slot.keystroke);
            heldTitles.insert(duzi_text::lowerCased(slot.title));
        }
    std::vector<DuziAction> offered;
    for (auto& action : plannedActions(plan.buttons)) {
        const bool keysHeld = action.keystroke && std::any_of(heldKeys.begin(), heldKeys.end(), [&](const DuziKeystroke& k) {
                                  return k.keyCode == action.keystroke->keyCode && k.modifiers == action.keystroke->modifiers;
                              });
        if (keysHeld || heldTitles.contains(duzi_text::lowerCased(action.title))) continue;
        offered.push_back(std::move(action));
    }
    return offered;
}

} // namespace vorn
