#include "apprings/presets/DuziCommandTables.h"

#include "apprings/menus/DuziMenuKeyCodes.h"
#include "apprings/menus/DuziMenuTitles.h"
#include "apprings/presets/DuziCommandRows.h"
#include "apprings/presets/DuziKeywordSet.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <unordered_map>

namespace vorn::DuziCommandTables {

namespace rows {

// Each list carries the identifiers its app has on other desktops and the desktop ids of its Linux
// packages (deb and Flatpak). Browsers go back and forward with Alt and the arrows here.
const std::vector<AppList>& crossPlatformAppLists()
{
    static const std::vector<AppList> lists{
    {{"com.apple.Safari", "com.google.Chrome", "com.brave.Browser", "com.microsoft.edgemac", "org.mozilla.firefox",
      "firefox", "firefox-esr", "chromium", "chromium-browser", "org.chromium.Chromium", "google-chrome",
      "google-chrome-beta", "brave-browser", "microsoft-edge", "com.microsoft.Edge"},
     {
        {"New Tab", "⌘T", "plus.square.on.square"},
        {"Close Tab", "⌘W", "xmark.square"},
        {"Reopen Tab", "⇧⌘T", "arrow.uturn.backward.square"},
        {"Reload", "⌘R", "arrow.triangle.2.circlepath"},
        {"Back", "⌥Left", "chevron.left"},
        {"Forward", "⌥Right", "chevron.right"},
        {"Address Bar", "⌘L", "magnifyingglass"},
        {"Bookmark", "⌘D", "star"},
     }},
    {{"com.microsoft.Word", "com.apple.iWork.Pages"},
     {
        {"Bold", "⌘B", "bold"},
        {"Italic", "⌘I", "italic"},
        {"Underline", "⌘U", "underline"},
        {"Find", "⌘F", "magnifyingglass"},
        {"Save", "⌘S", "square.and.arrow.down"},
        {"Undo", "⌘Z", "arrow.uturn.backward"},
        {"Redo", "⇧⌘Z", "arrow.uturn.forward"},
        {"Print", "⌘P", "printer"},
     }},
    {{"com.apple.Notes"},
     {
        {"New Note", "⌘N", "square.and.pencil"},
        {"New Folder", "⇧⌘N", "folder.badge.plus"},
        {"Search", "⌥⌘F", "magnifyingglass"},
        {"Checklist", "⇧⌘L", "checklist"},
        {"Bold", "⌘B", "bold"},
        {"Italic", "⌘I", "italic"},
        {"Table", "⌥⌘T", "tablecells"},
        {"Attach File", "⇧⌘A", "paperclip"},
     }},
    {{"com.apple.calculator"},
     {
        {"Basic", "⌘1", "plus.forwardslash.minus"},
        {"Scientific", "⌘2", "function"},
        {"Programmer", "⌘3", "chevron.left.forwardslash.chevron.right"},
        {"History", "⌃⌘S", "list.bullet.rectangle"},
        {"Math Notes", "⌥⌘M", "note.text"},
        {"Copy", "⌘C", "doc.on.doc"},
        {"Paste", "⌘V", "doc.on.clipboard"},
     }},
    {{"com.apple.mail"},
     {
        {"New Message", "⌘N", "square.and.pencil"},
        {"Reply", "⌘R", "arrowshape.turn.up.left"},
        {"Reply All", "⇧⌘R", "arrowshape.turn.up.left.2"},
        {"Forward", "⇧⌘F", "arrowshape.turn.up.right"},
        {"Get Mail", "⇧⌘N", "arrow.down.circle"},
        {"Archive", "⌃⌘A", "archivebox"},
        {"Flag", "⇧⌘L", "flag"},
        {"Mark Unread", "⇧⌘U", "envelope.badge"},
     }},
    {{"com.microsoft.Outlook"},
     {
        {"New Mail", "⌘N", "square.and.pencil"},
        {"Reply", "⌘R", "arrowshape.turn.up.left"},
        {"Reply All", "⇧⌘R", "arrowshape.turn.up.left.2"},
        {"Forward", "⌘J", "arrowshape.turn.up.right"},
        {"Send", "⌘Return", "paperplane"},
        {"Search", "⌥⌘F", "magnifyingglass"},
     }},
    {{"com.apple.iCal"},
     {
        {"New Event", "⌘N", "calendar.badge.plus"},
        {"Today", "⌘T", "calendar"},
        {"Day", "⌘1", "1.square"},
        {"Week", "⌘2", "7.square"},
        {"Month", "⌘3", "calendar"},
        {"Year", "⌘4", "calendar.badge.clock"},
        {"Go to Date", "⇧⌘T", "arrow.right.circle"},
     }},
    {{"com.apple.finder"},
     {
        {"New Window", "⌘N", "macwindow.badge.plus"},
        {"New Folder", "⇧⌘N", "folder.badge.plus"},
        {"Get Info", "⌘I", "info.circle"},
        {"Go to Folder", "⇧⌘G", "arrow.right.circle"},
        {"Home", "⇧⌘H", "house"},
        {"Downloads", "⌥⌘L", "arrow.down.circle"},
        {"Duplicate", "⌘D", "plus.square.on.square"},
        {"Hidden Files", "⇧⌘.", "eye"},
     }},
    {{"com.apple.Terminal"},
     {
        {"New Tab", "⌘T", "plus.square.on.square"},
        {"New Window", "⌘N", "macwindow.badge.plus"},
        {"Clear Screen", "⌘K", "eraser"},
        {"Split Pane", "⌘D", "rectangle.split.2x1"},
        {"Close", "⌘W", "xmark.square"},
        {"Find", "⌘F", "magnifyingglass"},
        {"Interrupt", "⌃C", "stop.circle"},
     }},
    {{"com.microsoft.Excel"},
     {
        {"AutoSum", "⇧⌘T", "sum"},
        {"Fill Down", "⌘D", "arrow.down.to.line"},
        {"Filter", "⇧⌘F", "line.3.horizontal.decrease.circle"},
        {"Bold", "⌘B", "bold"},
        {"Find", "⌘F", "magnifyingglass"},
        {"Save", "⌘S", "square.and.arrow.down"},
        {"Undo", "⌘Z", "arrow.uturn.backward"},
        {"Redo", "⌘Y", "arrow.uturn.forward"},
     }},
    {{"com.microsoft.Powerpoint"},
     {
        {"New Slide", "⇧⌘N", "plus.rectangle.on.rectangle"},
        {"Play from Start", "⇧⌘Return", "play.rectangle"},
        {"Duplicate Slide", "⇧⌘D", "plus.square.on.square"},
        {"Bold", "⌘B", "bold"},
        {"Save", "⌘S", "square.and.arrow.down"},
        {"Undo", "⌘Z", "arrow.uturn.backward"},
        {"Redo", "⌘Y", "arrow.uturn.forward"},
     }},
    {{"com.apple.iWork.Keynote"},
     {
        {"Play Slideshow", "⌥⌘P", "play.rectangle"},
        {"New Slide", "⌘N", "plus.rectangle.on.rectangle"},
        {"Duplicate", "⌘D", "plus.square.on.square"},
        {"Bold", "⌘B", "bold"},
        {"Save", "⌘S", "square.and.arrow.down"},
        {"Undo", "⌘Z", "arrow.uturn.backward"},
     }},
    {{"com.tinyspeck.slackmacgap", "slack", "com.slack.Slack"},
     {
        {"Quick Switcher", "⌘K", "magnifyingglass"},
        {"Search", "⌘G", "magnifyingglass"},
        {"Unreads", "⇧⌘A", "tray.full"},
        {"Threads", "⇧⌘T", "bubble.left.and.bubble.right"},
        {"Direct Messages", "⇧⌘K", "person.2"},
        {"Activity", "⇧⌘M", "bell"},
        {"Channels", "⇧⌘L", "number"},
        {"Huddle", "⇧⌘H", "headphones"},
     }},
    {{"com.hnc.Discord", "discord", "com.discordapp.Discord"},
     {
        {"Quick Switcher", "⌘K", "magnifyingglass"},
        {"Mute", "⇧⌘M", "mic.slash"},
        {"Deafen", "⇧⌘D", "speaker.slash"},
        {"Search", "⌘F", "magnifyingglass"},
        {"Previous Server", "⌥⌘Up", "chevron.up"},
        {"Next Server", "⌥⌘Down", "chevron.down"},
     }},
    // Telegram Desktop's keys as its own release notes give them; its Mac app is another program with
    // other keys, so only the desktop program's ids are listed.
    {{"org.telegram.desktop", "telegramdesktop", "telegram-desktop"},
     {
        {"Saved Messages", "⌘0", "star"},
        {"Next Chat", "⌘Tab", "chevron.down"},
        {"Previous Chat", "⇧⌘Tab", "chevron.up"},
        {"Reply to Previous Message", "⌘Up", "arrowshape.turn.up.left"},
        {"Bold", "⌘B", "bold"},
        {"Italic", "⌘I", "italic"},
        {"Link", "⌘K", "link"},
        {"Monospace", "⇧⌘M", "chevron.left.forwardslash.chevron.right"},
        {"Clear Formatting", "⇧⌘N", "textformat"},
     }},
    {{"us.zoom.xos"},
     {
        {"Mute", "⇧⌘A", "mic.slash"},
        {"Video", "⇧⌘V", "video"},
        {"Share Screen", "⇧⌘S", "rectangle.on.rectangle"},
        {"Chat", "⇧⌘H", "bubble.left"},
        {"Participants", "⌘U", "person.2"},
        {"Record", "⇧⌘R", "record.circle"},
        {"Invite", "⌘I", "person.badge.plus"},
     }},
    {{"notion.id"},
     {
        {"Search", "⌘P", "magnifyingglass"},
        {"New Page", "⌘N", "square.and.pencil"},
        {"Back", "⌘[", "chevron.left"},
        {"Forward", "⌘]", "chevron.right"},
        {"Sidebar", "⌘\\", "sidebar.left"},
        {"Find", "⌘F", "magnifyingglass"},
        {"Duplicate", "⌘D", "plus.square.on.square"},
        {"Bold", "⌘B", "bold"},
     }},
    {{"md.obsidian", "obsidian", "md.obsidian.Obsidian"},
     {
        {"Quick Switcher", "⌘O", "magnifyingglass"},
        {"Command Palette", "⌘P", "command"},
        {"New Note", "⌘N", "square.and.pencil"},
        {"Search Vault", "⇧⌘F", "doc.text.magnifyingglass"},
        {"Edit / Read", "⌘E", "book"},
        {"Back", "⌥⌘Left", "chevron.left"},
        {"Forward", "⌥⌘Right", "chevron.right"},
        {"Bold", "⌘B", "bold"},
     }},
    {{"com.apple.dt.Xcode"},
     {
        {"Build", "⌘B", "hammer"},
        {"Run", "⌘R", "play.fill"},
        {"Stop", "⌘.", "stop.fill"},
        {"Test", "⌘U", "checkmark.diamond"},
        {"Open Quickly", "⇧⌘O", "magnifyingglass"},
        {"Navigator", "⌘0", "sidebar.left"},
        {"Inspectors", "⌥⌘0", "sidebar.right"},
        {"Debug Area", "⇧⌘Y", "rectangle.bottomthird.inset.filled"},
     }},
    {{"com.microsoft.VSCode", "code", "code-oss", "com.visualstudio.code", "codium", "com.vscodium.codium"},
     {
        {"Command Palette", "⇧⌘P", "command"},
        {"Quick Open", "⌘P", "magnifyingglass"},
        {"Terminal", "⌃`", "terminal"},
        {"Sidebar", "⌘B", "sidebar.left"},
        {"Search Files", "⇧⌘F", "doc.text.magnifyingglass"},
        {"Go to Definition", "F12", "arrow.right.circle"},
        {"Split Editor", "⌘\\", "rectangle.split.2x1"},
        {"Comment", "⌘/", "text.quote"},
     }},
    {{"com.adobe.Photoshop"},
     {
        {"Move", "V", "arrow.up.and.down.and.arrow.left.and.right"},
        {"Brush", "B", "paintbrush"},
        {"Eraser", "E", "eraser"},
        {"Crop", "C", "crop"},
        {"Free Transform", "⌘T", "arrow.up.left.and.arrow.down.right"},
        {"New Layer", "⇧⌘N", "square.on.square"},
        {"Deselect", "⌘D", "rectangle.dashed"},
        {"Undo", "⌘Z", "arrow.uturn.backward"},
     }},
    {{"com.adobe.illustrator"},
     {
        {"Selection", "V", "cursorarrow"},
        {"Direct Selection", "A", "cursorarrow.rays"},
        {"Pen", "P", "pencil.tip"},
        {"Type", "T", "textformat"},
        {"Rectangle", "M", "rectangle"},
        {"Group", "⌘G", "square.on.square"},
        {"Ungroup", "⇧⌘G", "square.on.square.dashed"},
        {"Undo", "⌘Z", "arrow.uturn.backward"},
     }},
    {{"com.figma.Desktop"},
     {
        {"Frame", "F", "number.square"},
        {"Rectangle", "R", "rectangle"},
        {"Text", "T", "textformat"},
        {"Pen", "P", "pencil.tip"},
        {"Group", "⌘G", "square.on.square"},
        {"Create Component", "⌥⌘K", "diamond"},
        {"Auto Layout", "⇧A", "rectangle.split.3x1"},
        {"Zoom to Fit", "⇧1", "arrow.up.left.and.down.right.magnifyingglass"},
     }},
    {{"com.adobe.PremierePro"},
     {
        {"Selection", "V", "cursorarrow"},
        {"Razor", "C", "scissors"},
        {"Play / Stop", "Space", "playpause.fill"},
        {"Add Edit", "⌘K", "scissors"},
        {"Mark In", "I", "arrow.right.to.line"},
        {"Mark Out", "O", "arrow.left.to.line"},
        {"Export", "⌘M", "square.and.arrow.up"},
     }},
    {{"com.apple.logic10"},
     {
        {"Play / Stop", "Space", "playpause.fill"},
        {"Record", "R", "record.circle"},
        {"Cycle", "C", "repeat"},
        {"Metronome", "K", "metronome"},
        {"Mixer", "X", "slider.vertical.3"},
        {"Piano Roll", "P", "pianokeys"},
        {"Go to Start", "Return", "backward.end.fill"},
        {"New Track", "⌥⌘N", "plus.rectangle"},
     }},
    {{"com.apple.garageband10"},
     {
        {"Play / Stop", "Space", "playpause.fill"},
        {"Record", "R", "record.circle"},
        {"Cycle", "C", "repeat"},
        {"Metronome", "K", "metronome"},
        {"Smart Controls", "B", "slider.horizontal.3"},
        {"Editors", "E", "waveform"},
        {"Loop Browser", "O", "waveform.circle"},
        {"Split", "⌘T", "scissors"},
     }},
    {{"com.apple.Music"},
     {
        {"Play / Pause", "Space", "playpause.fill"},
        {"Next", "⌘Right", "forward.fill"},
        {"Previous", "⌘Left", "backward.fill"},
        {"Volume Up", "⌘Up", "speaker.plus.fill"},
        {"Volume Down", "⌘Down", "speaker.minus.fill"},
        {"Find", "⌥⌘F", "magnifyingglass"},
        {"Current Song", "⌘L", "music.note"},
     }},
    {{"com.spotify.client", "spotify"},
     {
        {"Play / Pause", "Space", "playpause.fill"},
        {"Next", "⌘Right", "forward.fill"},
        {"Previous", "⌘Left", "backward.fill"},
        {"Volume Up", "⌘Up", "speaker.plus.fill"},
        {"Volume Down", "⌘Down", "speaker.minus.fill"},
        {"Shuffle", "⌘S", "shuffle"},
        {"Search", "⌘L", "magnifyingglass"},
        {"Repeat", "⌘R", "repeat"},
     }},
    };
    return lists;
}

std::vector<DuziPresetCommand> commandsOf(const std::vector<Row>& rows)
{
    std::vector<DuziPresetCommand> commands;
    for (const auto& row : rows) {
        const auto shortcut = shortcutOfNotation(row.shortcut);
        // The tables are part of the program: a shortcut it cannot read is a fault in this file.
        if (!shortcut) throw std::logic_error("unreadable shortcut in the command tables: " + std::string(row.shortcut));
        commands.push_back({std::string(row.title), std::string(row.symbol), shortcut->first, shortcut->second});
    }
    return commands;
}

} // namespace rows

namespace {

using rows::Row;
using rows::commandsOf;

const std::vector<Row> abletonRows{
    {"Play / Stop", "Space", "playpause.fill"},
    {"Record", "F9", "record.circle"},
    {"Session / Arrangement", "Tab", "rectangle.2.swap"},
    {"Duplicate", "⌘D", "plus.square.on.square"},
    {"Split", "⌘E", "scissors"},
    {"Consolidate", "⌘J", "arrow.down.right.and.arrow.up.left"},
    {"Undo", "⌘Z", "arrow.uturn.backward"},
    {"Save", "⌘S", "square.and.arrow.down"},
};

const std::vector<Row> photoshopExtraRows{
    {"Hue/Saturation", "⌘U", "circle.lefthalf.filled"},
    {"Levels", "⌘L", "slider.horizontal.3"},
    {"Curves", "⌘M", "scope"},
    {"Color Balance", "⌘B", "paintpalette"},
    {"Duplicate Layer", "⌘J", "rectangle.on.rectangle"},
    {"Select Inverse", "⇧⌘I", "circle.righthalf.filled"},
    {"Merge Layers", "⌘E", "arrow.triangle.merge"},
    {"Group Layers", "⌘G", "square.stack.3d.up"},
    {"Auto Tone", "⇧⌘L", "wand.and.stars"},
    {"Camera Raw Filter", "⇧⌘A", "camera.filters"},
    {"Black & White", "⌥⇧⌘B", "circle.lefthalf.striped.horizontal"},
    {"Invert", "⌘I", "drop.halffull"},
};

const std::vector<Row> productionRows{
    {"Play / Stop", "Space", "playpause.fill"},
    {"Undo", "⌘Z", "arrow.uturn.backward"},
    {"Redo", "⇧⌘Z", "arrow.uturn.forward"},
    {"Save", "⌘S", "square.and.arrow.down"},
};

const std::vector<Row> playbackRows{
    {"Play / Pause", "Space", "playpause.fill"},
};

const std::vector<Row> standardRows{
    {"New", "⌘N", "plus"},
    {"Find", "⌘F", "magnifyingglass"},
    {"Undo", "⌘Z", "arrow.uturn.backward"},
    {"Redo", "⇧⌘Z", "arrow.uturn.forward"},
    {"Copy", "⌘C", "doc.on.doc"},
    {"Paste", "⌘V", "doc.on.clipboard"},
    {"Save", "⌘S", "square.and.arrow.down"},
    {"Select All", "⌘A", "checkmark.rectangle"},
    {"Close Window", "⌘W", "xmark.square"},
    {"Print", "⌘P", "printer"},
};

const std::vector<Row> secondaryRows{
    {"Open", "⌘O", "folder"},
    {"Cut", "⌘X", "scissors"},
    {"Find Next", "⌘G", "chevron.down"},
    {"Zoom In", "⌘=", "lc.circle-plus"},
    {"Zoom Out", "⌘-", "minus"},
    {"Actual Size", "⌘0", "lc.scan-eye"},
    {"Settings", "⌘,", "gearshape"},
    {"Full Screen", "F11", "arrow.up.left.and.arrow.down.right"},
};

// A terminal's own defaults, the bindings terminals share: Shift joins the primary modifier, so that
// the plain control keys still reach the program running in it.
const std::vector<Row> terminalRows{
    {"Copy", "⇧⌃C", "doc.on.doc"},
    {"Paste", "⇧⌃V", "doc.on.clipboard"},
    {"New Tab", "⇧⌃T", "plus.square.on.square"},
    {"New Window", "⇧⌃N", "macwindow.badge.plus"},
    {"Find", "⇧⌃F", "magnifyingglass"},
    {"Zoom In", "⇧⌃=", "lc.circle-plus"},
    {"Zoom Out", "⌃-", "minus"},
    {"Reset Zoom", "⌃0", "lc.scan-eye"},
};

const std::vector<std::pair<std::string_view, std::string_view>> wellKnownRows{
    {"New Tab", "plus.square.on.square"},
    {"New Window", "macwindow.badge.plus"},
    {"New Note", "square.and.pencil"},
    {"New Message", "square.and.pencil"},
    {"New Document", "doc.badge.plus"},
    {"New Folder", "folder.badge.plus"},
    {"New", "plus"},
    {"Reload", "arrow.triangle.2.circlepath"},
    {"Back", "chevron.left"},
    {"Forward", "chevron.right"},
    {"Find", "magnifyingglass"},
    {"Search", "magnifyingglass"},
    {"Save", "square.and.arrow.down"},
    {"Select All", "checkmark.rectangle"},
    {"Export", "square.and.arrow.up"},
    {"Bold", "bold"},
    {"Italic", "italic"},
    {"Underline", "underline"},
    {"Duplicate", "plus.square.on.square"},
    {"Zoom In", "lc.circle-plus"},
    {"Zoom Out", "minus"},
    {"Actual Size", "lc.scan-eye"},
    {"Print", "printer"},
    {"Undo", "arrow.uturn.backward"},
    {"Redo", "arrow.uturn.forward"},
};

const std::vector<std::pair<std::string_view, std::string_view>> symbolKeywordRows{
    {"print", "printer"},
    {"replace", "rectangle.2.swap"},
    {"zoom in", "lc.circle-plus"},
    {"zoom out", "minus"},
    {"zoom", "magnifyingglass"},
    {"find", "magnifyingglass"},
    {"search", "magnifyingglass"},
    {"open", "folder"},
    {"save as", "lc.save-plus"},
    {"save all", "lc.file-stack"},
    {"session", "lc.folder-sync"},
    {"encoding", "lc.file-code"},
    {"save", "square.and.arrow.down"},
    {"export", "square.and.arrow.up"},
    {"import", "square.and.arrow.down.on.square"},
    {"share", "square.and.arrow.up"},
    {"copy", "doc.on.doc"},
    {"paste", "doc.on.clipboard"},
    {"cut", "scissors"},
    {"undo", "arrow.uturn.backward"},
    {"redo", "arrow.uturn.forward"},
    {"new", "plus"},
    {"close", "xmark.square"},
    {"duplicate", "plus.square.on.square"},
    {"rename", "pencil"},
    {"refresh", "arrow.triangle.2.circlepath"},
    {"reload", "arrow.triangle.2.circlepath"},
    {"preferences", "gearshape"},
    {"settings", "gearshape"},
    {"full screen", "arrow.up.left.and.arrow.down.right"},
    {"sidebar", "sidebar.left"},
    {"toolbar", "menubar.rectangle"},
    {"detach", "macwindow.on.rectangle"},
    {"tab", "square.stack"},
    {"window", "macwindow"},
    {"bold", "bold"},
    {"italic", "italic"},
    {"underline", "underline"},
    {"select", "checkmark.rectangle"},
    {"lock", "lock"},
    {"hide", "eye.slash"},
    {"show", "eye"},
    {"play", "play.fill"},
    {"record", "record.circle"},
    {"mute", "speaker.slash"},
    {"download", "arrow.down.circle"},
    {"history", "clock"},
    {"bookmark", "bookmark"},
    {"note", "note.text"},
    {"mail", "envelope"},
    {"message", "bubble.left"},
    {"folder", "folder"},
    {"go to", "arrow.right.circle"},
    {"home", "house"},
};

std::vector<std::pair<std::string, std::string>> pairsOf(
    const std::vector<std::pair<std::string_view, std::string_view>>& rows)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& [a, b] : rows) pairs.emplace_back(a, b);
    return pairs;
}

const std::vector<DuziPresetCommand> noCommands;

// Desktop ids differ in case between packages of one app (com.spotify.client, com.spotify.Client).
std::string foldedCase(std::string_view text)
{
    std::string folded(text);
    for (auto& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

} // namespace

const std::vector<AppPresetList>& appPresetLists()
{
    static const std::vector<AppPresetList> lists = [] {
        std::vector<AppPresetList> made;
        for (const auto* lists : {&rows::crossPlatformAppLists(), &rows::desktopAppLists()})
            for (const auto& list : *lists)
                made.push_back({std::vector<std::string>(list.ids.begin(), list.ids.end()), commandsOf(list.rows), list.terminal});
        return made;
    }();
    return lists;
}

const std::vector<DuziPresetCommand>* appPresetCommands(std::string_view bundleID)
{
    const auto* list = appPresetList(bundleID);
    return list ? &list->commands : nullptr;
}

const AppPresetList* appPresetList(std::string_view bundleID)
{
    static const std::unordered_map<std::string, const AppPresetList*> byIdentifier = [] {
        std::unordered_map<std::string, const AppPresetList*> map;
        for (const auto& list : appPresetLists())
            for (const auto& id : list.bundleIDs)
                // Two lists claiming one id is a fault of the tables: the first would win unseen.
                if (!map.emplace(foldedCase(id), &list).second) throw std::logic_error("an id in two command lists: " + id);
        return map;
    }();
    const auto found = byIdentifier.find(foldedCase(bundleID));
    return found == byIdentifier.end() ? nullptr : found->second;
}

bool isTerminalApp(std::string_view bundleID)
{
    const auto* list = appPresetList(bundleID);
    return list && list->isTerminal;
}

const std::vector<DuziPresetCommand>& terminalDefaultCommands()
{
    static const auto commands = commandsOf(terminalRows);
    return commands;
}

const std::vector<DuziPresetCommand>& abletonPresetCommands()
{
    static const auto commands = commandsOf(abletonRows);
    return commands;
}

const std::vector<DuziPresetCommand>& verifiedCommands(std::string_view bundleID)
{
    if (const auto* own = appPresetCommands(bundleID)) return *own;
    if (foldedCase(bundleID).starts_with("com.ableton.live")) return abletonPresetCommands();
    return noCommands;
}

const std::vector<DuziPresetCommand>& extraPresetCommands(std::string_view bundleID)
{
    static const auto photoshop = commandsOf(photoshopExtraRows);
    return foldedCase(bundleID) == "com.adobe.photoshop" ? photoshop : noCommands;
}

const std::vector<DuziPresetCommand>& categoryDefaultCommands(DuziAppCategory category)
{
    static const auto production = commandsOf(productionRows);
    static const auto playback = commandsOf(playbackRows);
    switch (category) {
    case DuziAppCategory::production: return production;
    case DuziAppCategory::playback: return playback;
    default: return noCommands;
    }
}

const std::vector<DuziPresetCommand>& standardCommands()
{
    static const auto commands = commandsOf(standardRows);
    return commands;
}

const std::vector<DuziPresetCommand>& secondaryStandardCommands()
{
    static const auto commands = commandsOf(secondaryRows);
    return commands;
}

const std::vector<std::pair<std::string, std::string>>& wellKnownMenuTitles()
{
    static const auto pairs = pairsOf(wellKnownRows);
    return pairs;
}

const std::vector<std::pair<std::string, std::string>>& symbolKeywords()
{
    static const auto pairs = pairsOf(symbolKeywordRows);
    return pairs;
}

std::optional<std::string> symbolForTitle(std::string_view lowerTitle)
{
    static const DuziKeywordSet keywords = [] {
        std::vector<std::string_view> words;
        for (const auto& [keyword, symbol] : symbolKeywords()) words.push_back(keyword);
        return DuziKeywordSet(words);
    }();
    const auto first = keywords.firstContained(lowerTitle);
    if (!first) return std::nullopt;
    return symbolKeywords()[*first].second;
}

int commandScore(std::string_view title)
{
    return commandScoreOfNormalised(normalisedMenuTitle(title));
}

int commandScoreOfNormalised(std::string_view normalisedTitle)
{
    static const DuziKeywordSet keywords(rankingKeywords);
    return keywords.countContained(normalisedTitle);
}

std::optional<std::pair<std::uint16_t, std::uint64_t>> shortcutOfNotation(std::string_view notation)
{
    static const std::pair<std::string_view, std::uint64_t> marks[] = {
        {"\u2303", 0x40000}, {"\u2325", 0x80000}, {"\u21e7", 0x20000}, {"\u2318", 0x100000}};
    static const std::pair<std::string_view, std::uint16_t> namedKeys[] = {
        {"Return", 36}, {"Tab", 48},   {"Space", 49},   {"Escape", 53}, {"Left", 123},   {"Right", 124},
        {"Down", 125},  {"Up", 126},   {"Home", 115},   {"End", 119},   {"PageUp", 116}, {"PageDown", 121},
        {"Delete", 117}, {"F1", 122},  {"F2", 120},     {"F3", 99},     {"F4", 118},     {"F5", 96},
        {"F6", 97},     {"F7", 98},    {"F8", 100},     {"F9", 101},    {"F10", 109},    {"F11", 103},
        {"F12", 111}};
    std::uint64_t modifiers = 0;
    for (bool more = true; more;) {
        more = false;
        for (const auto& [mark, flag] : marks)
            if (notation.starts_with(mark)) {
                modifiers |= flag;
                notation.remove_prefix(mark.size());
                more = true;
            }
    }
    for (const auto& [name, code] : namedKeys)
        if (notation == name) return std::pair{code, modifiers};
    if (notation.size() != 1) return std::nullopt;
    const char key = static_cast<char>(std::tolower(static_cast<unsigned char>(notation[0])));
    const auto code = menuKeyCode(std::string_view(&key, 1));
    if (!code) return std::nullopt;
    return std::pair{*code, modifiers};
}

} // namespace vorn::DuziCommandTables
