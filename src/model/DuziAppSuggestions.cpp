/*
 * Holds the table of well-known apps and matches bundle identifiers and app names against it. The
 * table is built on first use and shared by both lookups: one takes a single identifier and gives
 * back a table entry, the other takes the installed apps and gives back matches grouped by
 * category. Both treat a whole identifier as stronger than a prefix, and all text comparisons go
 * through one helper that ignores letter case. Row order carries meaning, since it decides which
 * entry wins and how the results are sorted.
 */
#include "model/DuziAppSuggestions.h"

#include <algorithm>
#include <cctype>

namespace vorn {

// For example "Office & productivity/Safari". The title is part of the result, so rewording a
// category title changes the id of every app in that category.
std::string DuziAppSuggestion::id() const
{
    return std::string(duziAppCategoryTitle(category)) + "/" + name;
}

namespace DuziAppSuggestions {

namespace {

using C = DuziAppCategory;

// Each row gives the name, the category, the whole ids, the id prefixes and the whole names, in
// that order. The last three are all lists of strings, so a value put in the wrong braces still
// compiles but is matched by another rule.
std::vector<DuziAppSuggestion> makeTable()
{
    // An id that merely extends another needs its own entry in the whole ids:
    // "com.microsoft.teams" does not cover "com.microsoft.teams2", so both are listed. A prefix
    // covers a family instead, as "com.jetbrains." does for every id that continues after the dot.
    // Rows with names only, such as Trello, can be matched by an installed app's name but not by
    // an id. Keep prefixes and names non-empty: an empty prefix would match every app.
    return {
        {"Microsoft Excel", C::office, {"com.microsoft.Excel"}, {}, {}},
        {"Microsoft Word", C::office, {"com.microsoft.Word"}, {}, {}},
        {"Microsoft PowerPoint", C::office, {"com.microsoft.Powerpoint"}, {}, {}},
        {"Microsoft Outlook", C::office, {"com.microsoft.Outlook"}, {}, {}},
        {"Microsoft Teams", C::office, {"com.microsoft.teams2", "com.microsoft.teams"}, {}, {}},
        {"Microsoft OneNote", C::office, {"com.microsoft.onenote.mac"}, {}, {}},
        {"Microsoft OneDrive", C::office, {"com.microsoft.OneDrive"}, {}, {}},
        {"Numbers", C::office, {"com.apple.iWork.Numbers"}, {}, {}},
        {"Pages", C::office, {"com.apple.iWork.Pages"}, {}, {}},
        {"Keynote", C::office, {"com.apple.iWork.Keynote"}, {}, {}},
        {"Google Chrome", C::office, {"com.google.Chrome", "google-chrome", "google-chrome-beta"}, {}, {}},
        {"Chromium", C::office, {"chromium", "chromium-browser", "org.chromium.Chromium"}, {}, {}},
        {"Safari", C::office, {"com.apple.Safari"}, {}, {}},
        {"Firefox", C::office, {"org.mozilla.firefox", "firefox", "firefox-esr"}, {}, {}},
        {"Brave", C::office, {"com.brave.Browser", "brave-browser"}, {}, {}},
        {"Finder", C::office, {"com.apple.finder"}, {}, {}},
        {"Preview", C::office, {"com.apple.Preview"}, {}, {}},
        {"Calendar", C::office, {"com.apple.iCal"}, {}, {}},
        {"Terminal", C::office, {"com.apple.Terminal"}, {}, {}},
        // The file managers, viewers, editors, office and mail apps of Linux desktops.
        {"Files", C::office, {"org.gnome.Nautilus", "nautilus"}, {}, {}},
        {"Dolphin", C::office, {"org.kde.dolphin", "dolphin"}, {}, {}},
        {"Thunar", C::office, {"thunar", "org.xfce.thunar"}, {}, {}},
        {"Nemo", C::office, {"nemo"}, {}, {}},
        {"Document Viewer", C::office, {"org.gnome.Evince", "evince"}, {}, {}},
        {"Okular", C::office, {"org.kde.okular", "okular"}, {}, {}},
        {"gedit", C::office, {"org.gnome.gedit", "gedit"}, {}, {}},
        {"Text Editor", C::office, {"org.gnome.TextEditor", "gnome-text-editor"}, {}, {}},
        {"Kate", C::office, {"org.kde.kate", "kate"}, {}, {}},
        {"Mousepad", C::office, {"org.xfce.mousepad", "mousepad"}, {}, {}},
        {"LibreOffice Writer", C::office, {"libreoffice-writer", "org.libreoffice.LibreOffice.writer"}, {}, {}},
        {"LibreOffice Calc", C::office, {"libreoffice-calc", "org.libreoffice.LibreOffice.calc"}, {}, {}},
        {"LibreOffice Impress", C::office, {"libreoffice-impress", "org.libreoffice.LibreOffice.impress"}, {}, {}},
        {"Thunderbird", C::office, {"thunderbird", "org.mozilla.Thunderbird", "net.thunderbird.Thunderbird", "thunderbird-esr"}, {}, {}},
        {"Evolution", C::office, {"org.gnome.Evolution", "evolution"}, {}, {}},
        {"Zoom", C::communication, {"us.zoom.xos", "zoom", "us.zoom.Zoom"}, {}, {}},
        {"Slack", C::communication, {"com.tinyspeck.slackmacgap", "slack", "com.slack.Slack"}, {}, {}},
        {"Discord", C::communication, {"com.hnc.Discord", "discord", "com.discordapp.Discord"}, {}, {}},
        {"WhatsApp", C::communication, {"net.whatsapp.WhatsApp"}, {}, {}},
        {"Telegram", C::communication, {"ru.keepcoder.Telegram", "org.telegram.desktop", "telegramdesktop"}, {}, {}},
        {"Notion", C::communication, {"notion.id"}, {}, {}},
        {"Linear", C::communication, {"com.linear"}, {}, {}},
        {"Trello", C::communication, {}, {}, {"Trello"}},
        {"Asana", C::communication, {}, {}, {"Asana"}},
        {"Todoist", C::communication, {"com.todoist.mac.Todoist"}, {}, {}},
        {"Obsidian", C::communication, {"md.obsidian", "obsidian", "md.obsidian.Obsidian"}, {}, {}},
        {"Figma", C::design, {"com.figma.Desktop"}, {}, {}},
        {"Adobe Photoshop", C::design, {"com.adobe.Photoshop"}, {}, {}},
        {"GIMP", C::design, {"gimp", "org.gimp.GIMP"}, {}, {}},
        {"Inkscape", C::design, {"inkscape", "org.inkscape.Inkscape"}, {}, {}},
        {"Shotwell", C::design, {"org.gnome.Shotwell", "shotwell"}, {}, {}},
        {"gThumb", C::design, {"org.gnome.gThumb", "gthumb"}, {}, {}},
        {"Adobe Illustrator", C::design, {"com.adobe.illustrator"}, {}, {}},
        {"Adobe InDesign", C::design, {"com.adobe.InDesign"}, {}, {}},
        {"Adobe Lightroom", C::design, {"com.adobe.mas.lightroomCC"}, {}, {}},
        {"Adobe Lightroom Classic", C::design, {}, {"com.adobe.LightroomClassic"}, {}},
        {"Adobe Premiere Pro", C::design, {}, {"com.adobe.PremierePro"}, {}},
        {"Adobe After Effects", C::design, {}, {"com.adobe.AfterEffects"}, {}},
        {"DaVinci Resolve", C::design, {}, {"com.blackmagic-design.DaVinciResolve"}, {}},
        {"Final Cut Pro", C::design, {"com.apple.FinalCut"}, {}, {}},
        {"Affinity Designer", C::design, {"com.seriflabs.affinitydesigner", "com.seriflabs.affinitydesigner2"}, {}, {}},
        {"Affinity Photo", C::design, {"com.seriflabs.affinityphoto", "com.seriflabs.affinityphoto2"}, {}, {}},
        {"Affinity Publisher", C::design, {"com.seriflabs.affinitypublisher", "com.seriflabs.affinitypublisher2"}, {}, {}},
        {"Canva", C::design, {}, {}, {"Canva"}},
        {"Xcode", C::development, {"com.apple.dt.Xcode"}, {}, {}},
        {"Visual Studio Code", C::development, {"com.microsoft.VSCode", "code", "code-oss", "com.visualstudio.code"}, {}, {}},
        {"Cursor", C::development, {}, {}, {"Cursor"}},
        {"JetBrains IDEs", C::development, {}, {"com.jetbrains.", "jetbrains-"}, {}},
        {"iTerm2", C::development, {"com.googlecode.iterm2"}, {}, {}},
        {"GNOME Terminal", C::development, {"org.gnome.Terminal", "gnome-terminal"}, {}, {}},
        {"Console", C::development, {"org.gnome.Console", "kgx"}, {}, {}},
        {"Konsole", C::development, {"org.kde.konsole", "konsole"}, {}, {}},
        {"Xfce Terminal", C::development, {"xfce4-terminal", "org.xfce.terminal"}, {}, {}},
        {"GitHub Desktop", C::development, {"com.github.GitHubClient", "github-desktop", "io.github.shiftey.Desktop"}, {}, {}},
        {"Fork", C::development, {"com.DanPristupov.Fork"}, {}, {}},
        {"Tower", C::development, {}, {"com.fournova.Tower"}, {}},
        {"GitKraken", C::development, {}, {}, {"GitKraken"}},
        {"Sublime Merge", C::development, {"com.sublimemerge"}, {}, {}},
        {"Logic Pro", C::production, {"com.apple.logic10"}, {}, {}},
        {"Ableton Live", C::production, {}, {"com.ableton.live"}, {}},
        {"FL Studio", C::production, {}, {"com.image-line.flstudio"}, {}},
        {"GarageBand", C::production, {"com.apple.garageband10"}, {}, {}},
        {"Pro Tools", C::production, {}, {"com.avid.ProTools"}, {}},
        {"Cubase", C::production, {}, {"com.steinberg.cubase"}, {}},
        {"REAPER", C::production, {}, {"com.cockos.reaper"}, {}},
        {"Studio One", C::production, {}, {"com.presonus.studioone"}, {}},
        {"Bitwig Studio", C::production, {}, {"com.bitwig.BitwigStudio"}, {}},
        {"Audacity", C::production, {"org.audacityteam.audacity", "audacity"}, {}, {}},
        {"Music", C::playback, {"com.apple.Music"}, {}, {}},
        {"Spotify", C::playback, {"com.spotify.client", "spotify"}, {}, {}},
        {"VLC", C::playback, {"vlc", "org.videolan.VLC"}, {}, {}},
        {"TIDAL", C::playback, {"com.tidal.desktop"}, {}, {"TIDAL"}},
        {"Serato DJ Pro", C::dj, {}, {"com.serato.seratodj"}, {"Serato DJ Pro"}},
        {"rekordbox", C::dj, {}, {"com.pioneerdj.rekordbox"}, {"rekordbox"}},
        {"Traktor Pro", C::dj, {}, {"com.native-instruments.Traktor"}, {"Traktor Pro 4", "Traktor Pro 3"}},
        {"djay Pro", C::dj, {}, {"com.algoriddim.djay"}, {"djay Pro", "djay Pro AI"}},
        {"VirtualDJ", C::dj, {}, {"com.atomixproductions.virtualdj"}, {"VirtualDJ"}},
    };
}

bool sameNameIgnoringCase(const std::string& a, const std::string& b)
{
    // The size check has to come first, because std::equal is given no end for `b` and would read
    // past it if `b` were shorter. It also makes this a comparison of whole strings: "Canva" and
    // "Canvas" differ at once.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               // The lambda takes unsigned char because std::tolower is undefined for negative
               // values other than EOF, which a plain char can hold for bytes outside ASCII.
               return std::tolower(x) == std::tolower(y);
           });
}

bool contains(const std::vector<std::string>& list, const std::string& value)
{
    // An empty list gives false, so a row without whole ids can produce no sure match.
    return std::any_of(list.begin(), list.end(), [&](const std::string& id) { return sameNameIgnoringCase(id, value); });
}

bool startsIgnoringCase(const std::string& text, const std::string& start)
{
    // The length test avoids cutting a copy from a text that is too short to match. A text equal
    // to `start` counts as starting with it.
    return text.size() >= start.size() && sameNameIgnoringCase(text.substr(0, start.size()), start);
}

} // namespace

const std::vector<DuziAppSuggestion>& table()
{
    // Initialised on the first call, which C++ guarantees happens once even with several threads.
    // The vector then stays unchanged until the program ends, so pointers to its entries, such as
    // those `knownApp` returns, can be kept.
    static const std::vector<DuziAppSuggestion> known = makeTable();
    return known;
}

const DuziAppSuggestion* knownApp(const std::string& bundleID)
{
    // The whole table is searched for a whole id before any prefix is tried, so an exact entry far
    // down wins over a prefix entry near the top. Merging the two loops would let row order
    // override that.
    for (const auto& entry : table())
        if (contains(entry.bundleIDs, bundleID)) return &entry;
    // For "JetBrains-idea" the first loop finds nothing, and here "jetbrains-" fits the first ten
    // characters, so the JetBrains IDEs row is returned. Names are not looked at, as only an id is
    // given.
    for (const auto& entry : table())
        if (std::any_of(entry.bundleIDPrefixes.begin(), entry.bundleIDPrefixes.end(),
                        [&](const std::string& start) { return startsIgnoringCase(bundleID, start); }))
            return &entry;
    return nullptr;
}

// Walks the whole table once per category, which gives the fixed category order even if the rows
// of a category are not next to each other. Nothing marks an installed app as used, so one app can
// turn up under several entries if it fits each of them.
std::vector<FoundCategory> found(const std::vector<DuziInstalledApp>& installed)
{
    std::vector<FoundCategory> result;
    for (const auto category : allDuziAppCategories) {
        FoundCategory group{category, {}};
        for (const auto& suggestion : table()) {
            if (suggestion.category != category) continue;
            // Takes a copy of the table entry, so the result does not depend on the table and can
            // be changed freely.
            Found match{suggestion, {}, {}};
            // Sure matches are collected completely before the next loop, which reads them to
            // leave those apps out.
            for (const auto& app : installed)
                if (contains(suggestion.bundleIDs, app.bundleID)) match.apps.push_back(app);
            for (const auto& app : installed) {
                // Compares ids, not positions in the list, so an app already in `apps` cannot
                // appear in `unverified` as well, even when the installed list holds the same id
                // twice.
                const bool sure = std::any_of(match.apps.begin(), match.apps.end(),
                                              [&](const DuziInstalledApp& other) { return other.bundleID == app.bundleID; });
                if (sure) continue;
                const bool byPrefix = std::any_of(suggestion.bundleIDPrefixes.begin(), suggestion.bundleIDPrefixes.end(),
                                                  [&](const std::string& prefix) { return startsIgnoringCase(app.bundleID, prefix); });
                // The name must fit as a whole, apart from letter case. For the TIDAL entry, an
                // app with the id "com.tidal.desktop" is already sure, while one called "Tidal"
                // under an unrelated id gets here and matches by name.
                const bool byName = std::any_of(suggestion.names.begin(), suggestion.names.end(),
                                                [&](const std::string& name) { return sameNameIgnoringCase(name, app.name); });
                // One test is enough, and an app that passes both is still added only once.
                if (byPrefix || byName) match.unverified.push_back(app);
            }
            // An entry with only unverified matches is kept too; the caller tells the two kinds
            // apart by the list they are in.
            if (!match.apps.empty() || !match.unverified.empty()) group.items.push_back(std::move(match));
        }
        if (!group.items.empty()) result.push_back(std::move(group));
    }
    return result;
}

} // namespace DuziAppSuggestions

} // namespace vorn
