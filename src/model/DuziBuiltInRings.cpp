#include "model/DuziBuiltInRings.h"

#include "base/Uuid.h"
#include "model/DuziAppearance.h"
#include "model/DuziApprovalHash.h"
#include "model/DuziIdentity.h"
#include "model/DuziLimits.h"
#include "model/DuziMotionSettings.h"
#include "model/DuziNameLimit.h"
#include "model/DuziText.h"

#include <algorithm>

namespace vorn {

namespace {

constexpr std::size_t maximumEntryPathBytes = 1024;

DuziAction symbolSlot(std::string title, DuziActionKind kind, std::string symbol)
{
    DuziAction slot;
    slot.id = Uuid::random();
    slot.title = std::move(title);
    slot.icon = DuziIcon::symbol(std::move(symbol));
    slot.kind = kind;
    return slot;
}

DuziAction keystrokeSlot(std::string title, DuziKeystroke keystroke, std::string symbol)
{
    DuziAction slot = symbolSlot(std::move(title), DuziActionKind::keystroke, std::move(symbol));
    slot.keystroke = keystroke;
    return slot;
}

DuziAction appSlot(std::string title, DuziTint tint, const std::string& path)
{
    DuziAction slot;
    slot.id = Uuid::random();
    slot.title = std::move(title);
    slot.icon = DuziIcon::file(path);
    slot.iconColour = DuziIconColour::monochrome;
    slot.tint = tint;
    slot.kind = DuziActionKind::app;
    slot.target = path;
    return slot;
}

DuziGroup builtInRing(std::string name, std::string symbol, DuziTint tint, bool hasShortcut, std::vector<DuziAction> slots)
{
    DuziGroup ring;
    ring.id = Uuid::random();
    ring.name = std::move(name);
    ring.symbol = std::move(symbol);
    ring.tint = tint;
    ring.hasShortcut = hasShortcut;
    ring.layers.push_back(DuziLayer{std::move(slots)});
    return ring;
}

} // namespace

DuziGroup DuziBuiltInRings::essentials(const FileChecks& files, const DuziStarterDesktop& desktop)
{
    std::vector<DuziAction> slots;
    slots.push_back(symbolSlot("Zarar Iruz", DuziActionKind::cleanKeyboard, "vorn.zarariruz"));
    slots.push_back(desktopAppAction(desktop.browser, "Safari", DuziTint::blue,
                                     {"/Applications/Safari.app", "/System/Cryptexes/App/System/Applications/Safari.app"},
                                     files));
    slots.push_back(desktopAppAction(desktop.fileManager, "Finder", DuziTint::blue,
                                     {"/System/Library/CoreServices/Finder.app"}, files));
    slots.push_back(desktopAppAction(desktop.settings, "System Settings", DuziTint::white,
                                     {"/System/Applications/System Settings.app"}, files));
    slots.push_back(symbolSlot("Apps", DuziActionKind::group, "square.grid.2x2.fill"));
    slots.push_back(keystrokeSlot("Screenshot", desktop.screenshot, "camera.fill"));
    slots.push_back(keystrokeSlot("Overview", desktop.overview, "rectangle.3.group.fill"));
    slots.push_back(symbolSlot("Lock Screen", DuziActionKind::lockScreen, "lc.lock"));
    return builtInRing("Essentials", std::string(DuziIdentity::originalSymbol), DuziTint::white, true, std::move(slots));
}

DuziGroup DuziBuiltInRings::apps(const FileChecks& files, const DuziStarterDesktop& desktop)
{
    struct App {
        const char* title;
        const char* path;
        DuziTint tint;
        const std::optional<DuziDesktopApp>& app;
    };
    const App apps[] = {
        {"Mail", "/System/Applications/Mail.app", DuziTint::blue, desktop.mail},
        {"Messages", "/System/Applications/Messages.app", DuziTint::green, desktop.chat},
        {"Calendar", "/System/Applications/Calendar.app", DuziTint::red, desktop.calendar},
        {"Notes", "/System/Applications/Notes.app", DuziTint::yellow, desktop.notes},
        {"Photos", "/System/Applications/Photos.app", DuziTint::orange, desktop.photos},
    };
    std::vector<DuziAction> slots;
    for (const auto& app : apps) slots.push_back(desktopAppAction(app.app, app.title, app.tint, {app.path}, files));
    return builtInRing("Apps", "square.grid.2x2.fill", DuziTint::orange, false, std::move(slots));
}

DuziConfiguration DuziBuiltInRings::starter(const FileChecks& files, const DuziStarterDesktop& desktop)
{
    DuziGroup main = essentials(files, desktop);
    DuziGroup appsRing = apps(files, desktop);
    auto& firstLayer = main.layers.front().slots;
    const auto groupSlot = std::find_if(firstLayer.begin(), firstLayer.end(),
                                        [](const DuziAction& slot) { return slot.kind == DuziActionKind::group; });
    if (groupSlot != firstLayer.end()) groupSlot->groupID = appsRing.id;

    DuziConfiguration configuration;
    configuration.groups = {std::move(main), std::move(appsRing)};
    configuration.placement = DuziPlacement::pointer;
    configuration.activation = DuziActivation::holdAndRelease;
    configuration.scale = 1.0;
    configuration.showsLabels = true;
    configuration.playsFeedback = true;
    configuration.playsSounds = true;
    configuration.soundVolume = 0.5;
    configuration.soundVoice.reset();
    configuration.soundEventVoices.clear();
    configuration.usesAppIcons = true;
    configuration.iconColour = DuziIconColour::original;
    configuration.appearance = DuziAppearance::standard();
    configuration.motion = DuziMotionSettings::standard();
    return configuration;
}

DuziAction appAction(std::string title, DuziTint tint, const std::vector<std::string>& paths, const FileChecks& files)
{
    const auto found = std::find_if(paths.begin(), paths.end(), [&](const std::string& path) { return files.exists(path); });
    if (found == paths.end()) return DuziAction::empty();
    return appSlot(std::move(title), tint, *found);
}

DuziAction desktopAppAction(const std::optional<DuziDesktopApp>& app, std::string title, DuziTint tint,
                            const std::vector<std::string>& paths, const FileChecks& files)
{
    // The entry's name and path come from files anyone could have written; keep them within what the
    // stored document reads back.
    if (!app || app->entryPath.empty() || app->entryPath.size() > maximumEntryPathBytes)
        return appAction(std::move(title), tint, paths, files);
    std::string name = DuziNameLimit::shown(app->name, DuziNameLimit::captionMaximum);
    return appSlot(name.empty() ? std::move(title) : std::move(name), tint, app->entryPath);
}

DuziAction quickActionSlot(const DuziQuickActionInfo& quickAction, std::set<std::string>& usedSymbols,
                           DuziRunApprovals& approvals, const DuziSymbolSuggester& suggestSymbol)
{
    std::string symbol = suggestSymbol ? suggestSymbol(quickAction.title, usedSymbols) : std::string();
    if (symbol.empty()) symbol = std::string(DuziBuiltInRings::quickActionsSymbol);
    usedSymbols.insert(symbol);

    DuziRunSpec run;
    run.engine = DuziRunSpec::Engine::quickAction;
    run.text = quickAction.file;
    run.context = DuziRunSpec::Context::finder;
    run.show = DuziRunSpec::Show::background;
    run.reviewed = true;
    if (!duzi_text::trimmed(quickAction.file, true).empty()) approvals.approve(runApprovalHash(run));

    DuziAction slot;
    slot.id = Uuid::random();
    slot.title = quickAction.title;
    slot.icon = DuziIcon::symbol(std::move(symbol));
    slot.kind = DuziActionKind::run;
    slot.run = std::move(run);
    return slot;
}

std::optional<DuziAction> addQuickActionsDuzi(DuziConfiguration& configuration,
                                              const std::vector<DuziQuickActionInfo>& quickActions,
                                              std::string_view name, DuziRunApprovals& approvals,
                                              const DuziSymbolSuggester& suggestSymbol)
{
    if (quickActions.empty() || configuration.groups.size() >= DuziLimits::maximumEntries) return std::nullopt;

    std::set<std::string> usedSymbols;
    std::vector<DuziAction> slots;
    const auto count = std::min(quickActions.size(), DuziLimits::maximumSlots);
    for (std::size_t i = 0; i < count; ++i)
        slots.push_back(quickActionSlot(quickActions[i], usedSymbols, approvals, suggestSymbol));
    while (slots.size() < DuziLimits::minimumSlots) slots.push_back(DuziAction::empty());

    DuziGroup ring = builtInRing(cappedRingName(name), std::string(DuziBuiltInRings::quickActionsSymbol),
                                 DuziTint::white, false, std::move(slots));

    DuziAction opener;
    opener.id = Uuid::random();
    opener.title = ring.name;
    opener.icon = DuziIcon::symbol(std::string(DuziBuiltInRings::quickActionsSymbol));
    opener.kind = DuziActionKind::group;
    opener.groupID = ring.id;
    configuration.groups.push_back(std::move(ring));
    return opener;
}

std::optional<DuziConfiguration> movingOldDefaultShortcut(const DuziConfiguration& configuration)
{
    const auto has = [](const DuziGroup& ring, const DuziKeystroke& keystroke) {
        return ring.keystroke && *ring.keystroke == keystroke;
    };
    if (std::any_of(configuration.groups.begin(), configuration.groups.end(),
                    [&](const DuziGroup& ring) { return has(ring, DuziBuiltInRings::defaultShortcut); }))
        return std::nullopt;
    DuziConfiguration moved = configuration;
    bool changed = false;
    for (auto& ring : moved.groups)
        if (has(ring, DuziBuiltInRings::oldDefaultShortcut)) {
            ring.keystroke = DuziBuiltInRings::defaultShortcut;
            changed = true;
        }
    if (!changed) return std::nullopt;
    return moved;
}

bool moveLockScreenSeats(DuziConfiguration& configuration)
{
    bool changed = false;
    for (auto& ring : configuration.groups)
        for (auto& layer : ring.layers)
            for (auto& slot : layer.slots) {
                if (slot.kind != DuziActionKind::keystroke || slot.title != "Lock Screen" || slot.smart
                    || slot.keystroke != DuziAction::lockScreenKeystroke)
                    continue;
                slot.kind = DuziActionKind::lockScreen;
                slot.keystroke.reset();
                slot.target.clear();
                changed = true;
            }
    return changed;
}

std::size_t clearRunReviews(DuziConfiguration& configuration)
{
    std::size_t count = 0;
    for (auto& ring : configuration.groups)
        for (auto& layer : ring.layers)
            for (auto& slot : layer.slots)
                if (slot.kind == DuziActionKind::run && slot.run) {
                    slot.run->reviewed = false;
                    ++count;
                }
    return count;
}

} // namespace vorn
