#include "apprings/presets/DuziButtonPlanner.h"

#include "apprings/menus/DuziMenuTitles.h"
#include "apprings/presets/DuziCommandTables.h"
#include "apprings/presets/DuziKeywordSet.h"
#include "apprings/presets/DuziPrimaryModifier.h"

#include <algorithm>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace vorn {

namespace {

namespace T = DuziCommandTables;

using Shortcut = std::pair<std::uint16_t, std::uint64_t>;

constexpr std::size_t firstStageSeats = 8;
constexpr std::size_t rankedLimit = 80;
constexpr std::size_t fewestSlots = 2;
constexpr std::size_t mostSlots = 12;
constexpr std::size_t mostLayers = 3;

const DuziKeywordSet& destructiveWords()
{
    static const DuziKeywordSet words(T::destructiveMenuWords);
    return words;
}

const DuziKeywordSet& systemWords()
{
    static const DuziKeywordSet words(T::systemMenuWords);
    return words;
}

// The title with "…" and "..." removed and trimmed, its case kept.
std::string cleanedTitle(std::string_view title)
{
    std::string text(title);
    for (const std::string_view mark : {std::string_view("\u2026"), std::string_view("...")})
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) text.erase(at, mark.size());
    const auto isSpace = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!text.empty() && isSpace(static_cast<unsigned char>(text.back()))) text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && isSpace(static_cast<unsigned char>(text[start]))) ++start;
    return text.substr(start);
}

std::string lowered(std::string text)
{
    for (auto& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::vector<DuziPresetCommand> translated(const std::vector<DuziPresetCommand>& commands)
{
    std::vector<DuziPresetCommand> result;
    result.reserve(commands.size());
    for (const auto& command : commands) result.push_back(withPrimaryModifier(command));
    return result;
}

// Menu commands as read, with their normalised titles, worked out once for both stages.
struct ReadMenus {
    const std::vector<DuziDiscoveredCommand>* commands = nullptr;
    std::vector<std::string> normal;

    explicit ReadMenus(const std::vector<DuziDiscoveredCommand>& read) : commands(&read)
    {
        normal.reserve(read.size());
        for (const auto& command : read) normal.push_back(normalisedMenuTitle(command.title));
    }
};

std::vector<DuziPresetCommand> wellKnownOf(const ReadMenus& menus);
std::vector<DuziPresetCommand> rankedOf(const ReadMenus& menus, std::size_t limit);

// In a terminal, Control with C, Z, V or A alone reaches the running program as an interrupt, a
// suspend, a literal next character and a jump to the line's start.
bool isShellControlKey(const DuziPresetCommand& command)
{
    static const std::set<std::uint16_t> keys{8 /* C */, 6 /* Z */, 9 /* V */, 0 /* A */};
    return command.modifiers == controlFlag && keys.contains(command.keyCode);
}

// The working state of one plan.
struct Planning {
    std::vector<DuziPlannedButton> buttons;
    std::set<Shortcut> shortcuts;
    std::unordered_set<std::string> titles;
    std::unordered_set<std::string> symbols;
    // A terminal's ring takes those keys only from its own menus, which say what the terminal binds.
    bool terminal = false;

    void take(const DuziPresetCommand& command, DuziButtonOrigin origin)
    {
        if (terminal && origin != DuziButtonOrigin::menuDiscovery && isShellControlKey(command)) return;
        if (!shortcuts.insert({command.keyCode, command.modifiers}).second) return;
        if (!titles.insert(lowered(command.title)).second) return; // its shortcut stays taken
        symbols.insert(command.symbol);
        buttons.push_back({command, origin});
    }

    // The second stage: a repeated symbol is replaced by a free fallback symbol when it is one itself,
    // else the command stays out.
    void takeWithOwnSymbol(DuziPresetCommand command, DuziButtonOrigin origin)
    {
        if (symbols.contains(command.symbol)) {
            const bool generic = std::find(T::fallbackSymbols.begin(), T::fallbackSymbols.end(), command.symbol)
                              != T::fallbackSymbols.end();
            if (!generic) return;
            const auto free = std::find_if(T::fallbackSymbols.begin(), T::fallbackSymbols.end(),
                                           [&](std::string_view symbol) { return !symbols.contains(std::string(symbol)); });
            if (free == T::fallbackSymbols.end()) return;
            command.symbol = std::string(*free);
        }
        take(command, origin);
    }
};

std::vector<std::size_t> layerSizes(std::size_t buttonCount, const DuziButtonLayout& layout)
{
    std::vector<std::size_t> sizes;
    std::size_t left = buttonCount;
    for (const auto entry : layout) {
        if (left == 0) break;
        const auto wanted = static_cast<std::size_t>(std::clamp<std::int64_t>(entry, fewestSlots, mostSlots));
        sizes.push_back(std::min(wanted, left));
        left -= sizes.back();
    }
    if (sizes.size() > 1 && sizes.back() < 4) {
        const std::size_t last = sizes.back();
        sizes.pop_back();
        if (sizes.back() + last <= mostSlots) sizes.back() += last;
    }
    // The model holds at most three layers of a ring.
    if (sizes.size() > mostLayers) sizes.resize(mostLayers);
    // No layer made: one layer holding the buttons, as many as a layer takes.
    if (sizes.empty()) sizes.push_back(std::min(buttonCount, mostSlots));
    return sizes;
}

DuziButtonPlan plan(const std::string& bundleID, const DuziButtonLayout& layout, const DuziMenuCommandsRead* read,
                    bool* usedMenus, const DuziDesktopCategories& categories)
{
    std::int64_t total = 0;
    for (const auto entry : layout) total += entry;
    const auto seats = static_cast<std::size_t>(std::max<std::int64_t>(total, 1));
    const std::size_t firstStage = std::min(seats, firstStageSeats);

    Planning planning;
    planning.terminal = isTerminalEmulator(bundleID, categories);
    const auto below = [&](std::size_t limit) { return planning.buttons.size() < limit; };
    std::optional<DuziMenuRead> menuCommands;
    std::optional<ReadMenus> menus;
    const auto readMenus = [&]() -> const ReadMenus& {
        if (!menus) {
            menuCommands = (read && *read) ? (*read)() : DuziMenuRead{};
            if (read && usedMenus) *usedMenus = !menuCommands->commands.empty();
            menus.emplace(menuCommands->commands);
        }
        return *menus;
    };

    for (const auto& command : translated(T::verifiedCommands(bundleID)))
        if (below(firstStage)) planning.take(command, DuziButtonOrigin::verifiedPreset);
    if (below(firstStage))
        for (const auto& command : wellKnownOf(readMenus()))
            if (below(firstStage)) planning.take(command, DuziButtonOrigin::menuDiscovery);
    // A terminal gets the terminals' defaults in place of its kind's and of the standard commands, which
    // are all Control and a letter.
    if (planning.terminal) {
        for (const auto& command : T::terminalDefaultCommands())
            if (below(firstStage)) planning.take(command, DuziButtonOrigin::categoryDefault);
    } else {
        if (below(firstStage))
            if (const auto category = categoryOf(bundleID, categories))
                for (const auto& command : translated(T::categoryDefaultCommands(*category)))
                    if (below(firstStage)) planning.take(command, DuziButtonOrigin::categoryDefault);
        for (const auto& command : translated(T::standardCommands()))
            if (below(firstStage)) planning.take(command, DuziButtonOrigin::standard);
    }

    if (seats > firstStageSeats) {
        for (const auto& command : translated(T::extraPresetCommands(bundleID)))
            if (below(seats)) planning.takeWithOwnSymbol(command, DuziButtonOrigin::verifiedPreset);
        // Read now when the first stage did not, even with every seat planned: the caller learns
        // whether the menus answer.
        for (const auto& command : rankedOf(readMenus(), rankedLimit))
            if (below(seats)) planning.takeWithOwnSymbol(command, DuziButtonOrigin::menuDiscovery);
        if (planning.terminal) {
            for (const auto& command : T::terminalDefaultCommands())
                if (below(seats)) planning.takeWithOwnSymbol(command, DuziButtonOrigin::categoryDefault);
        } else {
            for (const auto& command : translated(T::standardCommands()))
                if (below(seats)) planning.takeWithOwnSymbol(command, DuziButtonOrigin::standard);
            for (const auto& command : translated(T::secondaryStandardCommands()))
                if (below(seats)) planning.takeWithOwnSymbol(command, DuziButtonOrigin::standard);
        }
    }
    return {finalizePlannedButtons(planning.buttons), layout, menuCommands && menuCommands->stillComing};
}

} // namespace

std::string_view duziButtonOriginName(DuziButtonOrigin origin)
{
    switch (origin) {
    case DuziButtonOrigin::verifiedPreset: return "verifiedPreset";
    case DuziButtonOrigin::menuDiscovery: return "menuDiscovery";
    case DuziButtonOrigin::categoryDefault: return "categoryDefault";
    case DuziButtonOrigin::standard: return "standard";
    }
    return {};
}

std::string_view duziButtonOriginLabel(DuziButtonOrigin origin)
{
    switch (origin) {
    case DuziButtonOrigin::verifiedPreset: return "verified";
    case DuziButtonOrigin::menuDiscovery: return "menu";
    case DuziButtonOrigin::categoryDefault: return "category";
    case DuziButtonOrigin::standard: return "standard";
    }
    return {};
}

DuziButtonPlan planButtons(const std::string& bundleID, const DuziButtonLayout& layout, const DuziMenuCommandsRead& read,
                           bool& usedMenus, const DuziDesktopCategories& categories)
{
    return plan(bundleID, layout, &read, &usedMenus, categories);
}

DuziButtonPlan planButtonsReadingMenus(const std::string& bundleID, const DuziButtonLayout& layout,
                                       const std::optional<RunningApp>& app,
                                       const DuziRunningAppMenus& readMenuCommands,
                                       const DuziDesktopCategories& categories)
{
    const DuziMenuCommandsRead read = [&]() -> DuziMenuRead {
        if (!app || !readMenuCommands) return {};
        return readMenuCommands(*app);
    };
    bool usedMenus = false;
    return plan(bundleID, layout, &read, &usedMenus, categories);
}

DuziButtonPlan planPresetButtons(const std::string& bundleID, const DuziButtonLayout& layout,
                                 const DuziDesktopCategories& categories)
{
    return plan(bundleID, layout, nullptr, nullptr, categories);
}

std::vector<DuziPresetCommand> wellKnownMenuCommands(const std::vector<DuziDiscoveredCommand>& commands)
{
    return wellKnownOf(ReadMenus(commands));
}

std::vector<DuziPresetCommand> rankedMenuCommands(const std::vector<DuziDiscoveredCommand>& commands, std::size_t limit)
{
    return rankedOf(ReadMenus(commands), limit);
}

namespace {

std::vector<DuziPresetCommand> wellKnownOf(const ReadMenus& menus)
{
    std::vector<std::pair<std::string_view, const DuziDiscoveredCommand*>> kept;
    for (std::size_t i = 0; i < menus.commands->size(); ++i) {
        const auto& command = (*menus.commands)[i];
        if (!command.isEnabled || command.modifiers == 0) continue;
        const std::string& title = menus.normal[i];
        if (title.empty() || destructiveWords().containsAny(title)) continue;
        kept.emplace_back(title, &command);
    }
    // For each table title, the first kept command titled so, or (but for "new") whose title starts
    // with it and a blank: found in one pass over the commands, which ends once every title has one.
    static const std::vector<std::string> wanted = [] {
        std::vector<std::string> titles;
        for (const auto& [title, symbol] : T::wellKnownMenuTitles()) titles.push_back(lowered(title));
        return titles;
    }();
    const std::size_t none = kept.size();
    std::vector<std::size_t> firstMatch(wanted.size(), none);
    std::size_t open = wanted.size();
    for (std::size_t at = 0; at < kept.size() && open > 0; ++at) {
        const std::string_view title = kept[at].first;
        for (std::size_t i = 0; i < wanted.size(); ++i) {
            if (firstMatch[i] != none) continue;
            const std::string_view w = wanted[i];
            const bool whole = title == w;
            const bool leading = w != "new" && title.size() > w.size() && title[w.size()] == ' ' && title.starts_with(w);
            if (whole || leading) {
                firstMatch[i] = at;
                --open;
            }
        }
    }
    std::vector<DuziPresetCommand> result;
    std::set<Shortcut> used;
    for (std::size_t i = 0; i < firstMatch.size(); ++i) {
        if (firstMatch[i] == none) continue;
        const auto& command = *kept[firstMatch[i]].second;
        if (!used.insert({command.keyCode, command.modifiers}).second) continue;
        const auto& [tableTitle, symbol] = T::wellKnownMenuTitles()[i];
        result.push_back({tableTitle, symbol, command.keyCode, command.modifiers});
    }
    return result;
}

std::vector<DuziPresetCommand> rankedOf(const ReadMenus& menus, std::size_t limit)
{
    const auto& commands = *menus.commands;
    std::set<Shortcut> standard;
    for (const auto* list : {&T::standardCommands(), &T::secondaryStandardCommands()})
        for (const auto& command : translated(*list)) standard.insert({command.keyCode, command.modifiers});

    // Disabled commands and plain keys are never taken, so they need no score.
    std::vector<std::size_t> own, common;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const auto& command = commands[i];
        if (command.isEnabled && command.modifiers != 0)
            (standard.contains({command.keyCode, command.modifiers}) ? common : own).push_back(i);
    }
    std::vector<std::pair<int, const DuziDiscoveredCommand*>> scored;
    scored.reserve(own.size());
    for (const auto i : own) scored.emplace_back(T::commandScoreOfNormalised(menus.normal[i]), &commands[i]);
    std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

    std::vector<DuziPresetCommand> result;
    std::set<Shortcut> used;
    const auto consider = [&](const DuziDiscoveredCommand& command) {
        if (!command.isEnabled || command.modifiers == 0) return;
        std::string title = cleanedTitle(command.title);
        if (title.empty()) return;
        const std::string lower = lowered(title);
        if (destructiveWords().containsAny(lower) || systemWords().containsAny(lower)) return;
        if (!used.insert({command.keyCode, command.modifiers}).second) return;
        std::string symbol;
        for (const auto& [known, knownSymbol] : T::wellKnownMenuTitles())
            if (lowered(known) == lower) {
                symbol = knownSymbol;
                break;
            }
        if (symbol.empty()) {
            if (auto keyword = T::symbolForTitle(lower)) symbol = std::move(*keyword);
            else {
                const auto index = static_cast<std::uint16_t>(command.keyCode + ((command.modifiers >> 17) & 15));
                symbol = std::string(T::fallbackSymbols[index % T::fallbackSymbols.size()]);
            }
        }
        result.push_back({std::move(title), std::move(symbol), command.keyCode, command.modifiers});
    };
    for (const auto& [score, command] : scored) {
        if (result.size() >= limit) return result;
        consider(*command);
    }
    for (const auto i : common) {
        if (result.size() >= limit) return result;
        consider(commands[i]);
    }
    return result;
}

} // namespace

std::vector<DuziPlannedButton> finalizePlannedButtons(const std::vector<DuziPlannedButton>& buttons)
{
    std::vector<DuziPlannedButton> result;
    std::set<Shortcut> shortcuts;
    std::unordered_set<std::string> titles, symbols;
    for (auto button : buttons) {
        const Shortcut shortcut{button.command.keyCode, button.command.modifiers};
        const std::string title = normalisedMenuTitle(button.command.title);
        if (shortcuts.contains(shortcut) || titles.contains(title)) continue;
        if (symbols.contains(button.command.symbol)) {
            const auto free = std::find_if(T::fallbackSymbols.begin(), T::fallbackSymbols.end(),
                                           [&](std::string_view symbol) { return !symbols.contains(std::string(symbol)); });
            if (free == T::fallbackSymbols.end()) continue;
            button.command.symbol = std::string(*free);
        }
        shortcuts.insert(shortcut);
        titles.insert(title);
        symbols.insert(button.command.symbol);
        result.push_back(std::move(button));
    }
    return result;
}

std::vector<DuziAction> plannedActions(const std::vector<DuziPlannedButton>& buttons)
{
    std::vector<DuziAction> slots;
    slots.reserve(buttons.size());
    for (const auto& button : buttons) {
        DuziAction slot = DuziAction::empty();
        slot.title = button.command.title;
        slot.icon = DuziIcon::symbol(button.command.symbol);
        slot.iconColour.reset();
        slot.tint = DuziTint::white;
        slot.tintCustom = std::string(DuziAction::defaultTintCustom);
        slot.kind = DuziActionKind::keystroke;
        slot.keystroke = DuziKeystroke{button.command.keyCode, button.command.modifiers};
        slots.push_back(std::move(slot));
    }
    return slots;
}

std::vector<DuziLayer> plannedLayers(const std::vector<DuziPlannedButton>& buttons, const DuziButtonLayout& layout)
{
    auto slots = plannedActions(buttons);
    std::vector<DuziLayer> layers;
    std::size_t next = 0;
    for (const auto size : layerSizes(slots.size(), layout)) {
        DuziLayer layer;
        for (std::size_t i = 0; i < size; ++i) layer.slots.push_back(std::move(slots[next++]));
        while (layer.slots.size() < fewestSlots) layer.slots.push_back(DuziAction::empty());
        layers.push_back(std::move(layer));
    }
    return layers;
}

std::int64_t plannedSeatCount(const std::vector<DuziPlannedButton>& buttons, const DuziButtonLayout& layout)
{
    std::int64_t count = 0;
    for (const auto size : layerSizes(buttons.size(), layout)) count += static_cast<std::int64_t>(std::max(size, fewestSlots));
    return count;
}

std::vector<DuziFallbackSeat> plannedFallbackSeats(const std::vector<DuziPlannedButton>& buttons,
                                                   const DuziButtonLayout& layout)
{
    std::vector<DuziFallbackSeat> seats;
    std::size_t next = 0;
    const auto sizes = layerSizes(buttons.size(), layout);
    for (std::size_t layer = 0; layer < sizes.size(); ++layer)
        for (std::size_t slot = 0; slot < sizes[layer] && next < buttons.size(); ++slot, ++next) {
            const auto& button = buttons[next];
            if (button.origin == DuziButtonOrigin::verifiedPreset) continue;
            seats.push_back({static_cast<std::int64_t>(layer), static_cast<std::int64_t>(slot), button.command.title,
                             DuziKeystroke{button.command.keyCode, button.command.modifiers}});
        }
    return seats;
}

std::int64_t plannedSpecificCount(const std::vector<DuziPlannedButton>& buttons)
{
    return std::count_if(buttons.begin(), buttons.end(), [](const DuziPlannedButton& button) {
        return button.origin == DuziButtonOrigin::verifiedPreset || button.origin == DuziButtonOrigin::menuDiscovery;
    });
}

std::string plannedSummary(const std::vector<DuziPlannedButton>& buttons)
{
    std::string summary;
    for (const auto origin : {DuziButtonOrigin::verifiedPreset, DuziButtonOrigin::menuDiscovery,
                              DuziButtonOrigin::categoryDefault, DuziButtonOrigin::standard}) {
        const auto count = std::count_if(buttons.begin(), buttons.end(),
                                         [&](const DuziPlannedButton& button) { return button.origin == origin; });
        if (count == 0) continue;
        if (!summary.empty()) summary += ", ";
        summary += std::to_string(count) + " " + std::string(duziButtonOriginLabel(origin));
    }
    return summary;
}

std::vector<DuziPresetCommand> appCommandSuggestions(
    const std::string& bundleID, const std::function<std::vector<DuziDiscoveredCommand>(const std::string&)>& runningAppMenuCommands)
{
    std::vector<DuziPresetCommand> candidates = translated(T::verifiedCommands(bundleID));
    if (runningAppMenuCommands) {
        const auto ranked = rankedMenuCommands(runningAppMenuCommands(bundleID), rankedLimit);
        candidates.insert(candidates.end(), ranked.begin(), ranked.end());
    }
    std::vector<DuziPresetCommand> result;
    std::set<Shortcut> shortcuts;
    std::unordered_set<std::string> titles;
    for (auto& command : candidates) {
        if (!shortcuts.insert({command.keyCode, command.modifiers}).second) continue;
        if (!titles.insert(lowered(command.title)).second) continue;
        result.push_back(std::move(command));
    }
    return result;
}

} // namespace vorn
