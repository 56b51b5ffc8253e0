// The command tables as this desktop's apps meet them: every desktop id of an app (deb, Flatpak, an
// older name, any letter case) finds its list, the shortcuts are the ones Linux apps bind, terminals
// never get the keys a shell takes as signals, and desktop entries' Categories reach their kind.
#include "apprings/presets/DuziButtonPlanner.h"
#include "apprings/presets/DuziCategoryOf.h"
#include "apprings/presets/DuziCommandTables.h"
#include "apprings/presets/DuziPrimaryModifier.h"
#include "icons/DuziIconLibrary.h"
#include "icons/DuziSystemSymbols.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace vorn {
namespace {

namespace T = DuziCommandTables;

constexpr std::uint64_t control = controlFlag;
constexpr std::uint64_t alt = optionFlag;
constexpr std::uint64_t shift = shiftFlag;

const std::vector<DuziPresetCommand>* listOf(const std::string& id)
{
    return T::appPresetCommands(id);
}

TEST(DesktopAppTables, EveryDesktopIdOfAnAppFindsItsListInAnyCase)
{
    // Each row: ids that must all find the same list, the first title of that list.
    const std::vector<std::pair<std::vector<std::string>, std::string>> apps{
        {{"firefox", "firefox-esr", "org.mozilla.firefox", "ORG.MOZILLA.FIREFOX", "chromium", "org.chromium.Chromium",
          "google-chrome", "com.google.Chrome", "brave-browser", "microsoft-edge", "com.microsoft.Edge"},
         "New Tab"},
        {{"code", "com.visualstudio.code", "code-oss", "com.microsoft.VSCode"}, "Command Palette"},
        {{"spotify", "com.spotify.Client", "com.spotify.client"}, "Play / Pause"},
        {{"slack", "com.slack.Slack"}, "Quick Switcher"},
        {{"discord", "com.discordapp.Discord"}, "Quick Switcher"},
        {{"org.telegram.desktop", "telegramdesktop", "telegram-desktop", "Org.Telegram.Desktop"}, "Saved Messages"},
        {{"obsidian", "md.obsidian.Obsidian"}, "Quick Switcher"},
        {{"org.gnome.Nautilus", "nautilus", "thunar", "org.xfce.thunar", "nemo"}, "New Window"},
        {{"org.kde.dolphin", "dolphin"}, "New Window"},
        {{"org.gnome.Terminal", "gnome-terminal", "xfce4-terminal", "org.gnome.Console"}, "New Tab"},
        {{"org.kde.konsole", "konsole"}, "New Tab"},
        {{"org.gnome.Evince", "evince"}, "Zoom In"},
        {{"org.kde.okular", "okular"}, "Zoom In"},
        {{"org.gnome.gedit", "gedit", "org.gnome.TextEditor"}, "Save"},
        {{"org.kde.kate", "kate"}, "Save"},
        {{"org.xfce.mousepad", "mousepad", "Org.Xfce.Mousepad"}, "Save"},
        {{"libreoffice-writer", "org.libreoffice.LibreOffice.writer"}, "Bold"},
        {{"libreoffice-calc", "org.libreoffice.LibreOffice.calc"}, "AutoFilter"},
        {{"libreoffice-impress", "org.libreoffice.LibreOffice.impress"}, "Start from First Slide"},
        {{"thunderbird", "org.mozilla.Thunderbird", "net.thunderbird.Thunderbird"}, "New Message"},
        {{"org.gnome.Evolution"}, "New Message"},
        {{"org.gnome.Shotwell", "shotwell"}, "Rotate Right"},
        {{"org.gnome.gThumb", "gthumb", "org.gnome.gthumb"}, "Edit"},
        {{"vlc", "org.videolan.VLC"}, "Play / Pause"},
        {{"gimp", "org.gimp.GIMP"}, "Move"},
        {{"inkscape", "org.inkscape.Inkscape"}, "Selector"},
        {{"Zoom", "us.zoom.Zoom"}, "Mute"},
    };
    for (const auto& [ids, first] : apps) {
        const auto* shared = listOf(ids.front());
        ASSERT_TRUE(shared) << ids.front();
        EXPECT_EQ(shared->front().title, first) << ids.front();
        for (const auto& id : ids) {
            ASSERT_TRUE(listOf(id)) << id;
            EXPECT_EQ(listOf(id), shared) << id;
        }
    }
    // A file name, a near miss and nothing find nothing.
    for (const char* unknown : {"firefox.desktop", "org.mozilla.firefox.extra", "firefo", "", "org.example.Unknown"})
        EXPECT_FALSE(listOf(unknown)) << unknown;
}

TEST(DesktopAppTables, ShortcutsAreTheOnesLinuxAppsBind)
{
    struct Case {
        std::string id;
        std::string title;
        std::uint16_t keyCode;
        std::uint64_t modifiers; // as planned here
    };
    const std::vector<Case> cases{
        {"firefox", "Back", 123, alt},                     // Alt+Left, not Ctrl+[
        {"org.chromium.Chromium", "Forward", 124, alt},    // Alt+Right, not Ctrl+]
        {"firefox-esr", "Reload", 15, control},               // ⌘R keeps its meaning as Ctrl+R
        {"libreoffice-writer", "Redo", 16, control},          // LibreOffice redoes with Ctrl+Y
        {"libreoffice-calc", "Redo", 16, control},
        {"libreoffice-calc", "Function Wizard", 120, control}, // Ctrl+F2
        {"libreoffice-impress", "Start from First Slide", 96, 0},
        {"org.gnome.Evince", "Full Screen", 103, 0},        // F11
        {"org.gnome.Evince", "Zoom In", 24, control | shift},  // Ctrl++ on a US keyboard
        {"org.kde.dolphin", "Create Folder", 109, 0},       // F10
        {"nautilus", "Home", 115, alt},
        {"org.gnome.Terminal", "Copy", 8, control | shift},
        {"org.gnome.Terminal", "Paste", 9, control | shift},
        {"konsole", "Reset Font Size", 29, control | alt},
        {"us.zoom.Zoom", "Mute", 0, alt},                   // Zoom's Linux client: Alt+A
        {"code", "Terminal", 50, control},                     // Ctrl+` stays as written
        {"mousepad", "Find and Replace", 15, control},
        {"org.kde.kate", "Go to Line", 5, control},
    };
    for (const auto& c : cases) {
        const auto* list = listOf(c.id);
        ASSERT_TRUE(list) << c.id;
        const auto found = std::find_if(list->begin(), list->end(), [&](const DuziPresetCommand& command) { return command.title == c.title; });
        ASSERT_NE(found, list->end()) << c.id << " " << c.title;
        const auto planned = withPrimaryModifier(*found);
        EXPECT_EQ(planned.keyCode, c.keyCode) << c.id << " " << c.title;
        EXPECT_EQ(planned.modifiers, c.modifiers) << c.id << " " << c.title;
    }

    // Commands without a meaning here are not planned: hiding an app, minimising with Ctrl+M (a
    // browser mutes its tab) and cycling windows with Ctrl+`; full screen is F11.
    std::set<std::string> secondary;
    for (const auto& command : T::secondaryStandardCommands()) secondary.insert(command.title);
    for (const char* gone : {"Hide App", "Minimize", "Next Window"}) EXPECT_FALSE(secondary.contains(gone)) << gone;
    for (const auto& command : T::secondaryStandardCommands())
        if (command.title == "Full Screen") EXPECT_EQ(withPrimaryModifier(command), (DuziPresetCommand{"Full Screen", command.symbol, 103, 0}));

    // No list of an app of this desktop needs the Super key.
    for (const auto& list : T::appPresetLists())
        for (const auto& command : list.commands)
            if (!list.bundleIDs.front().starts_with("com.apple.")) {
                EXPECT_FALSE(withPrimaryModifier(command).modifiers & commandFlag) << list.bundleIDs.front() << " " << command.title;
            }
}

bool holdsShellControlKey(const DuziButtonPlan& plan)
{
    return std::any_of(plan.buttons.begin(), plan.buttons.end(), [](const DuziPlannedButton& button) {
        const auto& c = button.command;
        return c.modifiers == controlFlag && (c.keyCode == 8 || c.keyCode == 6 || c.keyCode == 9 || c.keyCode == 0);
    });
}

TEST(DesktopAppTables, TerminalRingsNeverHoldControlCZVOrA)
{
    const DuziDesktopCategories terminalEntry = [](const std::string&) {
        return std::vector<std::string>{"GTK", "System", "TerminalEmulator"};
    };
    const DuziDesktopCategories noEntry = [](const std::string&) { return std::vector<std::string>{}; };
    // A terminal's menus name its own bindings; a stand-in without menus, or whose menus are unreadable,
    // must still stay safe.
    const std::vector<DuziDiscoveredCommand> terminalMenus{
        {"Copy", 8, control | shift}, {"Paste", 9, control | shift}, {"New Tab", 17, control | shift}, {"Reset", 15, control | alt}};
    std::vector<std::pair<std::string, DuziDesktopCategories>> terminals{{"org.example.NewTerminal", terminalEntry}};
    for (const auto& list : T::appPresetLists())
        if (list.isTerminal)
            for (const auto& id : list.bundleIDs) terminals.emplace_back(id, noEntry);
    ASSERT_GE(terminals.size(), 9u);

    for (const auto& [id, entry] : terminals)
        for (const DuziButtonLayout& layout : {DuziButtonLayout{8}, DuziButtonLayout{12}, DuziButtonLayout{12, 12, 12}})
            for (const bool readable : {false, true}) {
                bool usedMenus = false;
                const auto plan = planButtons(
                    id, layout, [&] { return readable ? terminalMenus : std::vector<DuziDiscoveredCommand>{}; }, usedMenus, entry);
                EXPECT_FALSE(holdsShellControlKey(plan)) << id << " " << layout.size() << " " << readable;
                EXPECT_FALSE(plan.buttons.empty()) << id;
            }

    // An unknown terminal gets the terminals' defaults in place of the standard commands.
    const auto plan = planPresetButtons("org.example.NewTerminal", {8}, terminalEntry);
    std::vector<std::string> titles;
    for (const auto& button : plan.buttons) titles.push_back(button.command.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Copy", "Paste", "New Tab", "New Window", "Find", "Zoom In", "Zoom Out", "Reset Zoom"}));
    EXPECT_EQ(plannedSummary(plan.buttons), "8 category");

    // The same entry without the category is an ordinary app and gets the standard Copy.
    const auto ordinary = planPresetButtons("org.example.Editor", {8}, noEntry);
    EXPECT_TRUE(holdsShellControlKey(ordinary));
}

TEST(DesktopAppTables, DebianDesktopEntriesReachTheirKind)
{
    // The Categories lines of the desktop entries Debian ships for these apps.
    using C = DuziAppCategory;
    const std::vector<std::tuple<std::string, std::string, std::optional<DuziAppCategory>>> entries{
        {"vlc", "AudioVideo;Player;Recorder;", C::playback},
        {"totem", "GTK;GNOME;AudioVideo;Player;Video;", C::playback},
        {"rhythmbox", "GNOME;GTK;AudioVideo;Audio;Player;", C::playback},
        {"mpv", "AudioVideo;Audio;Video;Player;TV;", C::playback},
        {"audacity", "AudioVideo;Audio;AudioVideoEditing;", C::production},
        {"kdenlive", "Qt;KDE;AudioVideo;AudioVideoEditing;Video;", C::design},
        {"gimp", "Graphics;2DGraphics;RasterGraphics;GTK;", C::design},
        {"inkscape", "Graphics;VectorGraphics;GTK;", C::design},
        {"shotwell", "Graphics;Photography;GNOME;GTK;", C::design},
        {"org.gnome.gThumb", "GNOME;GTK;Graphics;Viewer;RasterGraphics;2DGraphics;Photography;", C::design},
        {"org.telegram.desktop", "Chat;Network;InstantMessaging;Qt;", C::communication},
        {"firefox-esr", "Network;WebBrowser;", C::office},
        {"nautilus", "GNOME;GTK;Utility;Core;FileManager;", C::office},
        {"libreoffice-writer", "Office;WordProcessor;X-Red-Hat-Base;X-SuSE-Core-Office;X-MandrivaLinux-Office-Wordprocessors;", C::office},
        {"evince", "GNOME;GTK;Office;Viewer;Graphics;2DGraphics;VectorGraphics;", C::office},
        {"thunderbird", "Network;Email;News;GTK;", C::communication},
        {"evolution", "GNOME;GTK;Office;Email;Calendar;ContactManagement;X-Red-Hat-Base;", C::office},
        {"pidgin", "Network;InstantMessaging;", C::communication},
        {"gnome-terminal", "GNOME;GTK;System;TerminalEmulator;", C::development},
        {"konsole", "Qt;KDE;System;TerminalEmulator;", C::development},
        {"code", "TextEditor;Development;IDE;", C::development},
        {"mousepad", "Utility;TextEditor;GTK;", std::nullopt},
        {"gnome-calculator", "GNOME;GTK;Utility;Calculator;", std::nullopt},
    };
    for (const auto& [name, line, expected] : entries) {
        std::vector<std::string> categories;
        for (std::size_t start = 0, end; (end = line.find(';', start)) != std::string::npos; start = end + 1)
            categories.push_back(line.substr(start, end - start));
        EXPECT_EQ(categoryOfDesktopCategories(categories), expected) << name;
    }
}

// The library picture a symbol draws: its own library icon, else its stand-in; empty for none.
std::string drawnPicture(const std::string& symbol)
{
    const std::string resolved = DuziIconLibrary::resolvedSymbolName(symbol);
    if (resolved.starts_with("lc.")) return resolved;
    return DuziSystemSymbols::standIn(symbol).value_or("");
}

TEST(DesktopAppTables, ARingOfTheTestDesktopsAppsDrawsEachCommandItsOwnPicture)
{
    // An editor's menus as the test desktop's editors offer them, with the titles that used to share
    // one picture: the save variants, Reload and Redo, Detach Tab and Copy.
    const std::vector<DuziDiscoveredCommand> editorMenus{
        {"New", 45, control},          {"New Window", 45, control | shift}, {"Open", 31, control},
        {"Reload", 15, control | shift}, {"Save", 1, control},            {"Save As", 1, control | shift},
        {"Save with Encoding", 1, control | alt}, {"Save/Restore Session", 35, control | alt},
        {"Print", 35, control},        {"Detach Tab", 2, control},        {"Undo", 6, control},
        {"Redo", 6, control | shift},  {"Cut", 7, control},               {"Copy", 8, control},
        {"Paste", 9, control},         {"Select All", 0, control},        {"Find", 3, control},
        {"Find and Replace", 15, control}, {"Go to Line", 37, control},   {"Zoom In", 24, control},
        {"Zoom Out", 27, control},
    };
    const DuziDesktopCategories terminalEntry = [](const std::string&) {
        return std::vector<std::string>{"System", "TerminalEmulator"};
    };
    const DuziDesktopCategories noEntry = [](const std::string&) { return std::vector<std::string>{}; };
    const std::vector<std::pair<std::string, DuziDesktopCategories>> apps{
        {"featherpad", noEntry}, {"org.xfce.mousepad", noEntry}, {"org.example.TermStandIn", terminalEntry}};
    for (const auto& [id, entry] : apps)
        for (const DuziButtonLayout& layout : {DuziButtonLayout{8}, DuziButtonLayout{8, 8}}) {
            bool usedMenus = false;
            const auto plan = planButtons(id, layout, [&] { return editorMenus; }, usedMenus, entry);
            std::map<std::string, std::string> byPicture;
            for (const auto& button : plan.buttons) {
                const std::string picture = drawnPicture(button.command.symbol);
                EXPECT_FALSE(picture.empty()) << id << ": " << button.command.title << " draws nothing";
                const auto [at, fresh] = byPicture.emplace(picture, button.command.title);
                EXPECT_TRUE(fresh) << id << " (" << layout.size() << " layers): " << button.command.title << " and "
                                   << at->second << " both draw " << picture;
            }
        }
}

} // namespace
} // namespace vorn
