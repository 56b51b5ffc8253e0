// The button planner: the order of trust, the two stages, the menus read at most once, the layers the
// model accepts, the seats of unverified commands, the summary and the kind of an unknown app.
#include "apprings/presets/DuziButtonPlanner.h"
#include "apprings/presets/DuziPrimaryModifier.h"
#include "model/DuziConfigurationCheck.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

constexpr std::uint64_t ctrl = controlFlag;

// Keeps the order of the plan, so comparing with a list of titles checks the ranking as well as
// the choice of commands.
std::vector<std::string> titles(const std::vector<DuziPlannedButton>& buttons)
{
    std::vector<std::string> result;
    for (const auto& button : buttons) result.push_back(button.command.title);
    return result;
}

// A reader that counts how often it is asked.
struct CountingReader {
    std::vector<DuziDiscoveredCommand> commands;
    int reads = 0;
    // The returned lambda holds a pointer to this reader, so the reader must outlive the planning
    // call and must not be moved before it. Each call counts, even when the command list is empty,
    // and hands out a fresh copy.
    DuziMenuCommandsRead reader()
    {
        return [this] {
            ++reads;
            return commands;
        };
    }
};

// Answers with no desktop categories for each app, so an identifier the table does not know has no
// kind and gets no category defaults.
const DuziDesktopCategories noEntry = [](const std::string&) { return std::vector<std::string>{}; };

TEST(ButtonPlanner, AnUnknownAppWithoutMenusGetsTheStandardCommandsWithControl)
{
    // The layout {8} asks for one layer of eight seats.
    const auto plan = planPresetButtons("org.example.Unknown", {8}, noEntry);
    EXPECT_EQ(titles(plan.buttons),
              (std::vector<std::string>{"New", "Find", "Undo", "Redo", "Copy", "Paste", "Save", "Select All"}));
    for (const auto& button : plan.buttons) {
        EXPECT_EQ(button.origin, DuziButtonOrigin::standard);
        // Shift is masked out because Redo carries it. The comparison is exact, so a command with
        // Option added, or with no modifier at all, would fail.
        EXPECT_EQ(button.command.modifiers & ~shiftFlag, ctrl) << button.command.title;
    }
    EXPECT_EQ(plan.buttons[3].command, (DuziPresetCommand{"Redo", "arrow.uturn.forward", 6, ctrl | shiftFlag}));
    EXPECT_EQ(plannedSummary(plan.buttons), "8 standard");
}

TEST(ButtonPlanner, MenuCommandsUnderWellKnownTitlesComeBeforeTheStandardOnes)
{
    // Listed as Print, Save, Find, but expected as Find, Save, Print and without the ellipses, so
    // neither the order nor the exact spelling of the menu survives. The menu's Find and Save
    // replace the standard ones. That leaves New, Undo, Redo, Copy, Paste and Select All for five
    // seats, and Select All falls off the end.
    CountingReader menus{{{"Print\u2026", 35, ctrl}, {"Save", 1, ctrl}, {"Find\u2026", 3, ctrl}}};
    bool usedMenus = false;
    const auto plan = planButtons("org.example.Unknown", {8}, menus.reader(), usedMenus, noEntry);
    EXPECT_EQ(titles(plan.buttons),
              (std::vector<std::string>{"Find", "Save", "Print", "New", "Undo", "Redo", "Copy", "Paste"}));
    // The menu supplies only the shortcut here; the short title and the symbol come from the
    // well-known command it matched.
    EXPECT_EQ(plan.buttons[0], (DuziPlannedButton{{"Find", "magnifyingglass", 3, ctrl}, DuziButtonOrigin::menuDiscovery}));
    EXPECT_EQ(plannedSummary(plan.buttons), "3 menu, 5 standard");
    // Commands of the standard set do not count as specific to the app, so three of the eight do.
    EXPECT_EQ(plannedSpecificCount(plan.buttons), 3);
    EXPECT_TRUE(usedMenus);
    EXPECT_EQ(menus.reads, 1);
}

TEST(ButtonPlanner, EightVerifiedCommandsLeaveTheMenusUnread)
{
    CountingReader menus{{{"Save", 1, ctrl}}};
    // Starts as true so that the check below notices a planner that clears the flag on entry. It
    // may change only when the menus are read.
    bool usedMenus = true; // as the caller set it
    const auto plan = planButtons("com.apple.Safari", {8}, menus.reader(), usedMenus);
    EXPECT_EQ(menus.reads, 0);
    EXPECT_TRUE(usedMenus);
    ASSERT_EQ(plan.buttons.size(), 8u);
    for (const auto& button : plan.buttons) EXPECT_EQ(button.origin, DuziButtonOrigin::verifiedPreset);
    EXPECT_EQ(plan.buttons[2].command, (DuziPresetCommand{"Reopen Tab", "arrow.uturn.backward.square", 17, ctrl | shiftFlag}));
    EXPECT_EQ(plannedSummary(plan.buttons), "8 verified");
    // Verified commands are not reported as fallback seats, so a plan made only of them reports
    // none.
    EXPECT_TRUE(plannedFallbackSeats(plan.buttons, plan.layout).empty());
}

TEST(ButtonPlanner, TwelveSeatsOfPhotoshopReadTheMenusInTheSecondStage)
{
    // Both rounds expect the same twelve titles: Rotate Canvas wins no seat even when the menus
    // offer it. The flag therefore tells whether the menus gave any commands, not whether a button
    // came from them.
    for (const bool menusAnswer : {true, false}) {
        CountingReader menus;
        if (menusAnswer) menus.commands = {{"Rotate Canvas", 15, ctrl | optionFlag}};
        // Starts as the opposite of the expected value, so the planner has to write it in both
        // rounds.
        bool usedMenus = !menusAnswer;
        const auto plan = planButtons("com.adobe.Photoshop", {12}, menus.reader(), usedMenus);
        EXPECT_EQ(menus.reads, 1);
        EXPECT_EQ(usedMenus, menusAnswer);
        EXPECT_EQ(titles(plan.buttons),
                  (std::vector<std::string>{"Move", "Brush", "Eraser", "Crop", "Free Transform", "New Layer", "Deselect", "Undo",
                                            "Hue/Saturation", "Levels", "Curves", "Color Balance"}));
        EXPECT_EQ(plannedSpecificCount(plan.buttons), 12);
    }
}

TEST(ButtonPlanner, RepeatedSymbolsGetFallbackSymbols)
{
    const auto plan = planPresetButtons("com.apple.iCal", {8});
    ASSERT_GE(plan.buttons.size(), 5u);
    EXPECT_EQ(plan.buttons[1].command.symbol, "calendar");
    EXPECT_EQ(plan.buttons[4].command.title, "Month");
    EXPECT_EQ(plan.buttons[4].command.symbol, "command");

    // A keeps "star", so B falls back to "command". C brought "command" itself, finds it taken by
    // B and moves on to the next fallback, "square.grid.2x2". Titles are compared without regard
    // to case or a trailing ellipsis, and a shortcut by key code and modifiers together.
    const auto finalized = finalizePlannedButtons({{{"A", "star", 0, ctrl}, DuziButtonOrigin::standard},
                                                   {{"B", "star", 1, ctrl}, DuziButtonOrigin::standard},
                                                   {{"C", "command", 2, ctrl}, DuziButtonOrigin::standard},
                                                   {{"a\u2026", "bolt", 3, ctrl}, DuziButtonOrigin::standard},
                                                   {{"D", "bolt", 0, ctrl}, DuziButtonOrigin::standard}});
    ASSERT_EQ(finalized.size(), 3u); // "a…" repeats A's title, D repeats A's shortcut
    EXPECT_EQ(finalized[1].command.symbol, "command");
    EXPECT_EQ(finalized[2].command.symbol, "square.grid.2x2");
}

TEST(ButtonPlanner, DangerousPlainAndDisabledMenuCommandsAreNeverPlanned)
{
    // Each entry is a title, a key code, modifiers and, where given, whether the item is enabled.
    // Five of the fourteen survive: "Hide" and "About" stay as bare words, while longer titles
    // starting with them are dropped. Crop goes because it has no modifier, Merge Layers because
    // it is disabled.
    const std::vector<DuziDiscoveredCommand> menus{
        {"Delete Layer", 2, ctrl},        {"Quit", 12, ctrl},             {"Empty Trash", 14, ctrl | shiftFlag},
        {"Log Out\u2026", 16, ctrl},      {"About This App", 17, ctrl},    {"Hide Others", 4, ctrl | optionFlag},
        {"Hide Toolbar", 5, ctrl | optionFlag}, {"Hide", 4, ctrl},        {"About", 0, ctrl | optionFlag},
        {"Crop", 8, 0},                   {"Merge Layers", 14, ctrl, false}, {"Flip Horizontal", 20, ctrl | optionFlag},
        {"Copy", 8, ctrl},                {"Rotate", 15, ctrl | optionFlag},
    };
    std::vector<std::string> ranked;
    // The limit of 80 is far above the fourteen entries, so whatever is absent was filtered out
    // rather than cut off.
    for (const auto& command : rankedMenuCommands(menus, 80)) ranked.push_back(command.title);
    // The scored commands first (Flip Horizontal and Rotate score 1), standard shortcuts last; Control+H
    // is no standard shortcut here (it hides nothing), so "Hide" keeps its menu place.
    EXPECT_EQ(ranked, (std::vector<std::string>{"Flip Horizontal", "Rotate", "Hide", "About", "Copy"}));
    EXPECT_EQ(rankedMenuCommands(menus, 2).size(), 2u);
    // Three separate reasons to refuse: Delete is not offered even with Control, New has no
    // modifier, and Save is disabled.
    EXPECT_TRUE(wellKnownMenuCommands({{"Delete", 51, ctrl}, {"New", 45, 0}, {"Save", 1, ctrl, false}}).empty());
    // "New" matches only whole; others also as the first word of a longer title.
    const auto known = wellKnownMenuCommands({{"New Tab", 17, ctrl}, {"New from Clipboard", 45, ctrl}, {"Find Next", 5, ctrl}});
    ASSERT_EQ(known.size(), 2u);
    EXPECT_EQ(known[0], (DuziPresetCommand{"New Tab", "plus.square.on.square", 17, ctrl}));
    // Find Next is taken as Find by its first word, but it keeps its own key code 5 instead of the
    // usual 3 for Find.
    EXPECT_EQ(known[1], (DuziPresetCommand{"Find", "magnifyingglass", 5, ctrl}));
}

TEST(ButtonPlanner, LayersKeepWithinTheModelsLimits)
{
    // A layout, the number of buttons to seat, and the slot count expected for each resulting
    // layer.
    struct Case {
        DuziButtonLayout layout;
        std::size_t buttons;
        std::vector<std::size_t> sizes;
    };
    // With {8, 3} the last three slots join the first eight, as 11 fits within 12; with {12, 2}
    // the sum would be 14, so the last two buttons lose their seats. A last layer of four, as in
    // {8, 8} with 12 buttons, stands by itself. At most three layers are made, so 48 buttons in
    // four twelves fill 36 seats. With no buttons a layer of two empty slots remains.
    const Case cases[] = {
        {{8, 3}, 11, {11}},      // a short last layer merges
        {{12, 2}, 14, {12}},     // ... or is dropped when the two would pass 12
        {{1}, 3, {2}},           // an entry of 1 becomes 2
        {{20}, 14, {12}},        // an entry of 20 becomes 12
        {{1}, 1, {2}},           // a lone slot gets an empty one beside it
        {{}, 14, {12}},          // no layout: one layer, as many as a layer takes
        {{20}, 40, {12}},
        {{12, 12, 12, 12}, 48, {12, 12, 12}},
        {{8, 8}, 12, {8, 4}},
        {{}, 0, {2}},
    };
    for (const auto& c : cases) {
        std::vector<DuziPlannedButton> buttons;
        // Titles, symbols and key codes all differ, so no button repeats another and only the
        // layout decides the sizes.
        for (std::size_t i = 0; i < c.buttons; ++i)
            buttons.push_back({{"B" + std::to_string(i), "s" + std::to_string(i), static_cast<std::uint16_t>(i), ctrl},
                               DuziButtonOrigin::standard});
        const auto layers = plannedLayers(buttons, c.layout);
        std::vector<std::size_t> sizes;
        for (const auto& layer : layers) sizes.push_back(layer.slots.size());
        EXPECT_EQ(sizes, c.sizes) << c.buttons << " buttons";
        // The seat count includes empty slots added as padding: one button in layout {1} counts as
        // two seats.
        std::int64_t total = 0;
        for (const auto size : sizes) total += static_cast<std::int64_t>(size);
        EXPECT_EQ(plannedSeatCount(buttons, c.layout), total);
        DuziConfiguration configuration;
        configuration.groups.push_back(DuziGroup{});
        configuration.groups[0].id = Uuid::random();
        configuration.groups[0].name = "App";
        configuration.groups[0].layers = layers;
        // The padded and cut layers must also pass the model's own check, including a layer that
        // holds nothing but empty slots.
        EXPECT_EQ(firstConfigurationProblem(configuration, false), std::nullopt) << c.buttons << " buttons";
    }
}

TEST(ButtonPlanner, FallbackSeatsNameEverySeatButVerifiedOnes)
{
    const std::vector<DuziPlannedButton> buttons{
        {{"V1", "a", 1, ctrl}, DuziButtonOrigin::verifiedPreset}, {{"M", "b", 2, ctrl}, DuziButtonOrigin::menuDiscovery},
        {{"C", "c", 3, 0}, DuziButtonOrigin::categoryDefault},   {{"S", "d", 4, ctrl}, DuziButtonOrigin::standard},
        {{"V2", "e", 5, ctrl}, DuziButtonOrigin::verifiedPreset}, {{"S2", "f", 6, ctrl}, DuziButtonOrigin::standard},
    };
    // Layout {2, 4} seats V1 and M in layer 0, then C, S, V2 and S2 in layer 1. Layers and slots
    // count from zero, and verified buttons are skipped without closing the gap: S2 is button 5,
    // and 5 - 2 gives slot 3.
    const auto seats = plannedFallbackSeats(buttons, {2, 4});
    const std::vector<DuziFallbackSeat> expected{
        {0, 1, "M", {2, ctrl}}, {1, 0, "C", {3, 0}}, {1, 1, "S", {4, ctrl}}, {1, 3, "S2", {6, ctrl}}};
    EXPECT_EQ(seats, expected);
    EXPECT_EQ(plannedSummary(buttons), "2 verified, 1 menu, 1 category, 2 standard");
    EXPECT_EQ(plannedSummary({}), "");
    // Counts buttons as given, without removing repeats, and leaves out origins that have none.
    EXPECT_EQ(plannedSummary({buttons[2], buttons[2]}), "2 category");

    const auto actions = plannedActions(buttons);
    ASSERT_EQ(actions.size(), 6u);
    EXPECT_EQ(actions[1].kind, DuziActionKind::keystroke);
    EXPECT_EQ(actions[1].keystroke, (DuziKeystroke{2, ctrl}));
    EXPECT_EQ(actions[1].icon, DuziIcon::symbol("b"));
    EXPECT_EQ(actions[1].tint, DuziTint::white);
    // A command found in a menu becomes a plain keystroke; the smart part stays empty.
    EXPECT_FALSE(actions[1].smart);
    // Actions need distinct ids, even when made in one call.
    EXPECT_NE(actions[0].id, actions[1].id);
}

TEST(ButtonPlanner, AnAppsKindComesFromTheTableThenItsDesktopEntry)
{
    // Broad words such as Network do not decide alone: its two entries end in different kinds.
    // AudioVideoEditing depends on its company, giving design beside Video and production beside
    // Audio.
    const std::vector<std::pair<std::vector<std::string>, std::optional<DuziAppCategory>>> entries{
        {{"Utility", "TerminalEmulator"}, DuziAppCategory::development},
        {{"Network", "WebBrowser"}, DuziAppCategory::office},
        {{"Network", "InstantMessaging"}, DuziAppCategory::communication},
        {{"Graphics", "RasterGraphics"}, DuziAppCategory::design},
        {{"AudioVideo", "Video", "AudioVideoEditing"}, DuziAppCategory::design},
        {{"AudioVideo", "Video", "Player"}, DuziAppCategory::playback},
        {{"Development", "IDE"}, DuziAppCategory::development},
        {{"AudioVideo", "Audio", "AudioVideoEditing"}, DuziAppCategory::production},
        {{"AudioVideo", "Audio", "Player"}, DuziAppCategory::playback},
        {{"Midi"}, DuziAppCategory::production},
        {{"Email", "Office"}, DuziAppCategory::communication}, // the first listed that maps wins
        {{"Game"}, std::nullopt},
        {{}, std::nullopt},
    };
    // The identifier is not in the table, so the entry decides. The capture renames the structured
    // binding because not every compiler accepts capturing one directly.
    for (const auto& [categories, expected] : entries)
        EXPECT_EQ(categoryOf("org.example.App", [&categories = categories](const std::string&) { return categories; }), expected) << categories.size();
    // The table wins over the entry, by exact identifier or by prefix.
    const DuziDesktopCategories game = [](const std::string&) { return std::vector<std::string>{"Game"}; };
    // Game maps to no kind, as the list above shows, so these answers can only come from the
    // table.
    EXPECT_EQ(categoryOf("com.spotify.client", game), DuziAppCategory::playback);
    EXPECT_EQ(categoryOf("com.jetbrains.clion", game), DuziAppCategory::development);
    EXPECT_EQ(categoryOf("org.example.App"), std::nullopt);

    // A player gets its category default first.
    const auto plan = planPresetButtons("org.example.Player", {8}, [](const std::string&) {
        return std::vector<std::string>{"AudioVideo", "Audio", "Player"};
    });
    ASSERT_FALSE(plan.buttons.empty());
    // A category default may be a plain key: modifiers are 0 here, whereas a menu command without
    // modifiers is never planned.
    EXPECT_EQ(plan.buttons[0], (DuziPlannedButton{{"Play / Pause", "playpause.fill", 49, 0}, DuziButtonOrigin::categoryDefault}));
    EXPECT_EQ(plannedSummary(plan.buttons), "1 category, 7 standard");
}

TEST(ButtonPlanner, SlotEditorSuggestionsAreVerifiedThenRankedEachShortcutOnce)
{
    int asked = 0;
    const auto suggestions = appCommandSuggestions("com.apple.Safari", [&](const std::string& bundleID) {
        ++asked;
        EXPECT_EQ(bundleID, "com.apple.Safari");
        return std::vector<DuziDiscoveredCommand>{{"Show Sidebar", 1, ctrl | shiftFlag}, {"New Tab", 17, ctrl}, {"Reload Page", 15, ctrl}};
    });
    EXPECT_EQ(asked, 1);
    // Eight verified commands plus Show Sidebar. Reload Page is dropped for its shortcut alone,
    // whatever its title.
    ASSERT_EQ(suggestions.size(), 9u); // New Tab and Reload Page repeat verified shortcuts
    EXPECT_EQ(suggestions.front().title, "New Tab");
    EXPECT_EQ(suggestions.back(), (DuziPresetCommand{"Show Sidebar", "sidebar.left", 1, ctrl | shiftFlag}));
}

TEST(ButtonPlanner, ReadingMenusOfARunningAppOnly)
{
    int reads = 0;
    const auto reader = [&](const RunningApp& app) {
        ++reads;
        EXPECT_EQ(app.pid, 7);
        return std::vector<DuziDiscoveredCommand>{{"Save", 1, ctrl}};
    };
    // Without a running app there is nothing to read, so the reader is not called and the standard
    // commands fill all eight seats.
    const auto none = planButtonsReadingMenus("org.example.Unknown", {8}, std::nullopt, reader, noEntry);
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(plannedSummary(none.buttons), "8 standard");
    // The running app is passed through to the reader, which checks its pid. Save now counts as a
    // menu command and is not repeated among the standard ones, leaving seven of those.
    const auto running = planButtonsReadingMenus("org.example.Unknown", {8}, RunningApp{.bundleID = "org.example.Unknown", .pid = 7},
                                                 reader, noEntry);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(plannedSummary(running.buttons), "1 menu, 7 standard");
}

} // namespace
} // namespace vorn
