/*
 * Suggests library icons for an app by adding up evidence from its identifier, its name, its
 * category and, when given, the shape of its traced mark. Fixed tables map identifiers, names and
 * categories to icon names in order of preference, and small text helpers cut names into
 * comparable words. An app's identifier and category are read from its desktop entry, then passed
 * to the scoring function along with the name. Each source adds points to one shared score map,
 * the shape step looks at what the earlier ones left there, and the ranking at the end keeps the
 * strongest icons.
 */
#include "icons/DuziDesignedSymbol.h"

#include "icons/DuziIconLibrary.h"
#include "model/DuziText.h"
#include "platform/DesktopEntry.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

namespace vorn::designed_symbol {

namespace {

using Table = std::map<std::string, std::vector<std::string>, std::less<>>;

// The order of the icon names in a row counts: the first earns the full points and later ones
// less, so the best match belongs in front. Names missing from the library are passed over, which
// lets a row list fallbacks. The table is built on first use and lives until the program ends, so
// the returned reference stays valid.
const Table& byIdentifier()
{
    // Keyed by the identifiers apps carry on other desktops and by the desktop-file ids of their Linux
    // packages, compared without regard to case.
    static const Table table = {
        {"com.apple.Safari", {"compass", "globe"}},
        {"com.apple.mail", {"mail"}},
        {"com.apple.Notes", {"notebook-pen", "notepad-text", "notebook"}},
        {"com.apple.iCal", {"calendar", "calendar-check"}},
        {"com.apple.AddressBook", {"contact", "contact-round", "book-user"}},
        {"com.apple.Maps", {"app-maps", "map-pin", "route"}},
        {"com.apple.Photos", {"app-photos", "images", "aperture"}},
        {"com.apple.finder", {"app-finder"}},
        {"com.apple.MobileSMS", {"message-circle", "message-circle-text"}},
        {"com.apple.FaceTime", {"video"}},
        {"com.apple.Music", {"app-music", "disc-album", "headset"}},
        {"com.apple.reminders", {"list-checks", "list-todo"}},
        {"com.apple.Stocks", {"app-stocks", "chart-candlestick"}},
        {"com.apple.weather", {"app-weather", "sun", "cloud"}},
        {"com.apple.calculator", {"calculator"}},
        {"com.apple.clock", {"app-clock"}},
        {"com.apple.iBooksX", {"book-open", "book-bookmark", "library"}},
        {"com.apple.podcasts", {"app-podcasts", "mic-audio-lines", "mic"}},
        {"com.apple.Terminal", {"square-terminal", "terminal"}},
        {"com.apple.systempreferences", {"settings", "settings-2"}},
        {"com.apple.AppStore", {"app-app-store", "package"}},
        {"com.apple.TextEdit", {"file-text", "notepad-text"}},
        {"com.apple.freeform", {"pen-line", "pencil-ruler", "spline"}},
        {"com.apple.dt.Xcode", {"app-xcode", "wrench"}},
        {"com.apple.ActivityMonitor", {"activity", "gauge", "square-activity"}},
        {"com.apple.DiskUtility", {"hard-drive"}},
        {"com.apple.keychainaccess", {"key", "user-key"}},
        {"com.apple.Passwords", {"key", "user-key"}},
        {"com.apple.PhotoBooth", {"camera"}},
        {"com.apple.TV", {"tv-minimal-play", "tv"}},
        {"com.apple.Home", {"house"}},
        {"com.apple.shortcuts", {"layers", "workflow"}},
        {"com.apple.VoiceMemos", {"mic", "mic-audio-lines", "audio-waveform"}},
        {"com.apple.Preview", {"image", "eye"}},
        {"com.apple.Dictionary", {"book-a", "book-type"}},
        {"com.apple.Chess", {"crown"}},
        {"com.apple.Automator", {"app-automator", "workflow"}},
        {"com.apple.QuickTimePlayerX", {"square-play", "play"}},
        {"com.apple.Console", {"scroll-text", "terminal"}},
        {"com.apple.ColorSyncUtility", {"palette", "swatch-book"}},
        {"com.apple.iWork.Pages", {"file-text", "pen-line"}},
        {"com.apple.iWork.Numbers", {"grid-3x2", "chart-spline"}},
        {"com.apple.iWork.Keynote", {"presentation"}},
        {"com.apple.Image_Capture", {"camera", "scan"}},
        {"com.apple.findmy", {"map-pin", "satellite-dish"}},
        {"com.apple.ScreenSharing", {"monitor", "cast"}},
        {"com.apple.Siri", {"mic", "audio-waveform"}},
        {"com.apple.news", {"newspaper"}},
        {"com.apple.TimeMachine", {"rotate-ccw-clock"}},
        {"com.apple.ImagePlayground", {"wand-sparkles"}},
        {"com.apple.tips", {"lightbulb"}},
        {"com.apple.FontBook", {"type"}},
        {"com.apple.Stickies", {"sticky-notes"}},
        {"com.apple.journal", {"book-bookmark"}},
        {"com.apple.games", {"gamepad-directional"}},
        {"com.apple.mobilephone", {"app-phone"}},
        {"com.apple.exposelauncher", {"app-mission-control"}},
        {"com.apple.launchpad.launcher", {"layout-grid"}},
        {"com.apple.Phone", {"app-phone"}},
        {"com.apple.iPhoneMirroring", {"smartphone"}},
        {"com.apple.Screenshot", {"scan"}},
        {"com.apple.screenshot.launcher", {"scan"}},
        {"com.microsoft.VSCode", {"code-xml", "braces"}},
        {"com.microsoft.VSCodeInsiders", {"code-xml", "braces"}},
        {"com.todesktop.230313mzl4w4u92", {"code-xml"}},
        {"com.sublimetext.4", {"code-xml"}},
        {"com.googlecode.iterm2", {"square-terminal", "terminal"}},
        {"dev.warp.Warp-Stable", {"square-terminal", "terminal"}},
        {"com.tinyspeck.slackmacgap", {"app-slack", "messages-square"}},
        {"com.hnc.Discord", {"message-circle", "messages-circle", "headset"}},
        {"us.zoom.xos", {"video"}},
        {"com.microsoft.teams2", {"users", "user-group"}},
        {"net.whatsapp.WhatsApp", {"message-circle-text", "message-circle"}},
        {"ru.keepcoder.Telegram", {"send"}},
        {"org.whispersystems.signal-desktop", {"message-circle", "shield"}},
        {"com.google.Chrome", {"app-chrome", "globe"}},
        {"com.google.Chrome.canary", {"app-chrome", "globe"}},
        {"org.mozilla.firefox", {"globe"}},
        {"com.microsoft.edgemac", {"globe"}},
        {"com.brave.Browser", {"shield", "globe"}},
        {"company.thebrowser.Browser", {"globe"}},
        {"com.spotify.client", {"app-spotify", "disc-3"}},
        {"notion.id", {"notebook-text", "notepad-text"}},
        {"md.obsidian", {"gem"}},
        {"com.figma.Desktop", {"app-figma", "shapes"}},
        {"com.microsoft.Word", {"file-text"}},
        {"com.microsoft.Excel", {"grid-3x2", "chart-spline", "grid-2x2"}},
        {"com.microsoft.Powerpoint", {"presentation"}},
        {"com.microsoft.Outlook", {"mail"}},
        {"com.adobe.Photoshop", {"brush", "paintbrush", "image"}},
        {"com.adobe.illustrator", {"spline", "pen-line", "vector-polygon"}},
        {"com.adobe.PremierePro", {"clapperboard", "film"}},
        {"com.adobe.AfterEffects", {"clapperboard", "film"}},
        {"com.adobe.Acrobat.Pro", {"file-text", "file-stack"}},
        {"com.github.GitHubClient", {"app-github", "git-branch-plus"}},
        {"com.postmanlabs.mac", {"send"}},
        {"com.docker.docker", {"container"}},
        {"com.1password.1password", {"key", "vault", "lock"}},
        {"com.bitwarden.desktop", {"lock", "vault"}},
        {"com.culturedcode.ThingsMac", {"list-checks", "list-todo"}},
        {"org.videolan.vlc", {"cone", "play"}},
        {"com.valvesoftware.steam", {"gamepad-directional"}},
        {"com.anthropic.claudefordesktop", {"app-claude", "sparkles"}},
        {"com.openai.chat", {"message-circle", "sparkles"}},
        {"com.raycast.macos", {"command", "search"}},
        // The desktop ids of Linux packages (deb and Flatpak) of the apps above, and the apps of this
        // desktop that do the work of apps found only on other desktops.
        {"firefox", {"globe"}},
        {"firefox-esr", {"globe"}},
        {"chromium", {"globe"}},
        {"chromium-browser", {"globe"}},
        {"org.chromium.Chromium", {"globe"}},
        {"google-chrome", {"app-chrome", "globe"}},
        {"brave-browser", {"shield", "globe"}},
        {"code", {"code-xml", "braces"}},
        {"code-oss", {"code-xml", "braces"}},
        {"com.visualstudio.code", {"code-xml", "braces"}},
        {"spotify", {"app-spotify", "disc-3"}},
        {"slack", {"app-slack", "messages-square"}},
        {"com.slack.Slack", {"app-slack", "messages-square"}},
        {"discord", {"message-circle", "messages-circle", "headset"}},
        {"com.discordapp.Discord", {"message-circle", "messages-circle", "headset"}},
        {"zoom", {"video"}},
        {"us.zoom.Zoom", {"video"}},
        {"org.telegram.desktop", {"send"}},
        {"obsidian", {"gem"}},
        {"md.obsidian.Obsidian", {"gem"}},
        {"vlc", {"cone", "play"}},
        {"org.gnome.Nautilus", {"folder"}},
        {"nautilus", {"folder"}},
        {"org.kde.dolphin", {"folder"}},
        {"thunar", {"folder"}},
        {"nemo", {"folder"}},
        {"org.gnome.Terminal", {"square-terminal", "terminal"}},
        {"gnome-terminal", {"square-terminal", "terminal"}},
        {"org.gnome.Console", {"square-terminal", "terminal"}},
        {"org.kde.konsole", {"square-terminal", "terminal"}},
        {"xfce4-terminal", {"square-terminal", "terminal"}},
        {"org.gnome.Evince", {"file-text", "book-open"}},
        {"org.kde.okular", {"file-text", "book-open"}},
        {"org.gnome.gedit", {"file-text", "notepad-text"}},
        {"org.gnome.TextEditor", {"file-text", "notepad-text"}},
        {"org.kde.kate", {"file-text", "notepad-text"}},
        {"org.xfce.mousepad", {"file-text", "notepad-text"}},
        {"mousepad", {"file-text", "notepad-text"}},
        {"libreoffice-writer", {"file-text", "pen-line"}},
        {"org.libreoffice.LibreOffice.writer", {"file-text", "pen-line"}},
        {"libreoffice-calc", {"grid-3x2", "chart-spline"}},
        {"org.libreoffice.LibreOffice.calc", {"grid-3x2", "chart-spline"}},
        {"libreoffice-impress", {"presentation"}},
        {"org.libreoffice.LibreOffice.impress", {"presentation"}},
        {"thunderbird", {"mail"}},
        {"org.mozilla.Thunderbird", {"mail"}},
        {"org.gnome.Evolution", {"mail"}},
        {"org.gnome.Shotwell", {"images", "aperture"}},
        {"org.gnome.gThumb", {"images", "aperture"}},
        {"gimp", {"brush", "paintbrush", "image"}},
        {"org.gimp.GIMP", {"brush", "paintbrush", "image"}},
        {"inkscape", {"spline", "pen-line"}},
        {"org.inkscape.Inkscape", {"spline", "pen-line"}},
    };
    return table;
}

// The identifier table by lower-case id: packages of one app spell their ids in different cases.
const Table& byFoldedIdentifier()
{
    // Built once from the table above, since lowering the keys at every lookup would mean walking
    // the whole table. Lookups must pass a lower-case id, or they find nothing. Should two ids
    // differ only in case, emplace keeps the one that comes first in byte order, where capitals
    // precede small letters, and ignores the other.
    static const Table table = [] {
        Table folded;
        for (const auto& [id, names] : byIdentifier()) folded.emplace(duzi_text::lowerCased(id), names);
        return folded;
    }();
    return table;
}

// Keyed by an app's whole display name, not by its words, so "zoom.us" and "visual studio code"
// match only as complete strings. Keys have to be written in lower case because the name is
// lowered before the lookup and the comparison is exact.
const Table& byName()
{
    static const Table table = {
        {"safari", {"compass", "globe"}},
        {"mail", {"mail"}},
        {"notes", {"notebook-pen", "notepad-text"}},
        {"contacts", {"contact", "book-user"}},
        {"maps", {"app-maps", "map-pin", "route"}},
        {"preview", {"image", "eye"}},
        {"photos", {"app-photos", "images", "aperture"}},
        {"finder", {"app-finder"}},
        {"calendar", {"calendar"}},
        {"messages", {"message-circle"}},
        {"facetime", {"video"}},
        {"music", {"disc-album", "audio-waveform"}},
        {"reminders", {"list-checks", "list-todo"}},
        {"stocks", {"app-stocks", "chart-candlestick"}},
        {"weather", {"app-weather", "sun", "cloud"}},
        {"calculator", {"calculator"}},
        {"clock", {"app-clock"}},
        {"books", {"book-open", "library"}},
        {"podcasts", {"app-podcasts", "mic-audio-lines"}},
        {"terminal", {"square-terminal", "terminal"}},
        {"system settings", {"settings", "settings-2"}},
        {"system preferences", {"settings", "settings-2"}},
        {"app store", {"app-app-store", "package"}},
        {"textedit", {"file-text"}},
        {"freeform", {"pen-line", "pencil-ruler"}},
        {"xcode", {"app-xcode", "wrench"}},
        {"visual studio code", {"code-xml"}},
        {"slack", {"app-slack", "messages-square"}},
        {"google chrome", {"app-chrome", "globe"}},
        {"firefox", {"globe"}},
        {"brave browser", {"shield", "globe"}},
        {"spotify", {"app-spotify", "disc-3"}},
        {"discord", {"message-circle", "headset"}},
        {"zoom.us", {"video"}},
        {"notion", {"notebook-text"}},
        {"obsidian", {"gem"}},
        {"figma", {"app-figma", "shapes"}},
        {"activity monitor", {"activity", "gauge"}},
        {"disk utility", {"hard-drive"}},
        {"keychain access", {"key", "user-key"}},
        {"photo booth", {"camera"}},
        {"tv", {"tv-minimal-play", "tv"}},
        {"home", {"house"}},
        {"shortcuts", {"layers", "workflow"}},
        {"voice memos", {"mic", "audio-waveform"}},
        {"dictionary", {"book-a"}},
        {"chess", {"crown"}},
        {"automator", {"app-automator", "workflow"}},
        {"iterm", {"square-terminal"}},
        {"arc", {"globe"}},
        {"cursor", {"code-xml"}},
        {"telegram", {"send"}},
        {"phone", {"app-phone"}},
        {"mission control", {"app-mission-control"}},
        {"github", {"app-github"}},
        {"claude", {"app-claude"}},
        {"whatsapp", {"message-circle-text"}},
        {"steam", {"gamepad-directional"}},
    };
    return table;
}

// Keyed by what categoryKey returns: the category without its "public.app-category." prefix.
// Categories weigh little: with a base of 2 and a step of 0.5, "developer-tools" alone gives
// code-xml 2, square-terminal 1.5 and wrench 1, and the final limit of 1.5 then drops wrench.
const Table& byCategory()
{
    static const Table table = {
        {"music", {"disc-album", "audio-waveform"}},
        {"developer-tools", {"code-xml", "square-terminal", "wrench"}},
        {"productivity", {"list-checks", "list-todo", "square-kanban"}},
        {"social-networking", {"message-circle", "users"}},
        {"photography", {"camera", "aperture", "images"}},
        {"graphics-design", {"palette", "pencil-ruler", "brush"}},
        {"video", {"video", "clapperboard", "film"}},
        {"games", {"gamepad-directional", "dice-6"}},
        {"utilities", {"wrench", "settings"}},
        {"finance", {"wallet", "credit-card"}},
        {"business", {"briefcase"}},
        {"education", {"graduation-cap", "book-open"}},
        {"entertainment", {"tv", "theater", "ticket"}},
        {"healthcare-fitness", {"heart", "biceps-flexed"}},
        {"lifestyle", {"coffee", "sun"}},
        {"news", {"newspaper"}},
        {"reference", {"book-open", "book-a"}},
        {"travel", {"map-pin", "route", "baggage-claim"}},
        {"weather", {"cloud", "sun"}},
        {"sports", {"biceps-flexed", "target"}},
        {"medical", {"ambulance", "bandage", "heart"}},
        {"navigation", {"compass", "route"}},
        {"food-drink", {"coffee", "dessert", "groceries"}},
        {"books", {"book-open", "library"}},
        {"shopping", {"shopping-cart", "handbag"}},
        {"security", {"shield", "lock"}},
    };
    return table;
}

// Counts UTF-8 characters rather than bytes by skipping continuation bytes, which have the form
// 10xxxxxx. An "é" is the bytes C3 A9 and counts once, so the length limit on words treats
// accented and non-Latin names like ASCII ones.
std::size_t characters(std::string_view text)
{
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Keeps empty parts: "a--b" split at '-' gives "a", "" and "b", and an empty text gives one empty
// part. The callers only search the parts for words of three or more characters, so the empty ones
// never match.
std::vector<std::string> split(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The comparison includes the end of the text so that the last part, even an empty one, is
    // still taken. When no separator is left, `end` is the text's size and the next start lies one
    // past it, which ends the loop.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(separator, start), text.size());
        parts.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

} // namespace

// Adds to what the icons already have, so an icon backed by several sources rises above one backed
// by a single source. Points fall by `step` for each place in the list but not below 0.5: base 10
// and step 1.5 give 10, 8.5 and 7.
void addSuggestionScores(const std::vector<std::string>& names, const std::set<std::string, std::less<>>& known,
                         Scores& scores, double base, double step)
{
    // An unknown name still uses up its place. If the first of three names is not in the library,
    // the second gets base minus one step, not the full base.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (known.contains(names[i])) scores[names[i]] += std::max(base - step * double(i), 0.5);
}

// Keeps the case of the text, so callers that compare words lower it first. "1Password 7" gives
// just "Password", and a text without letters gives an empty list.
std::vector<std::string> letterWords(std::string_view text)
{
    // Letters are ASCII letters and every character beyond ASCII; digits, blanks and punctuation part words.
    std::vector<std::string> words;
    std::string word;
    for (const char c : text) {
        // Plain char may be signed, in which case bytes beyond ASCII are negative and the test for
        // 0x80 and above would never hold. Taking every such byte as a letter also keeps
        // multi-byte characters in one piece.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || byte >= 0x80) {
            word += c;
        } else if (!word.empty()) {
            // A moved-from string has an unspecified value, so it is cleared before the next word
            // is collected. The check for an empty word means that a run of separators adds
            // nothing.
            words.push_back(std::move(word));
            word.clear();
        }
    }
    // A word that reaches the end of the text has no separator after it to close it.
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

// Reduces a category to a key of the category table, or to none when the table lacks it. Both the
// prefixed form and the bare keys from categoryFromDesktopCategories are accepted, the latter
// passing through unchanged.
std::optional<std::string> categoryKey(std::string categoryType)
{
    const std::string prefix = "public.app-category.";
    // Takes out every occurrence of the prefix, not just a leading one; each pass shortens the
    // string, so the loop ends.
    for (std::size_t at; (at = categoryType.find(prefix)) != std::string::npos;) categoryType.erase(at, prefix.size());
    // Folds the kinds of game into one key: "public.app-category.puzzle-games" has become
    // "puzzle-games" by now and turns into "games". A bare "games" lacks the hyphen and needs no
    // change.
    if (categoryType.size() >= 6 && categoryType.ends_with("-games")) categoryType = "games";
    // The caller looks the result up with `at`, which throws on a missing key, so only keys
    // present in the table may leave this function.
    if (!byCategory().contains(categoryType)) return std::nullopt;
    return categoryType;
}

// The first category in the given order that the map knows decides, and later ones are not weighed
// against it. For "AudioVideo", "Audio", "Player" the first is unknown and the second gives
// "music". The comparison respects case.
std::optional<std::string> categoryFromDesktopCategories(const std::vector<std::string>& categories)
{
    // The values on the right must be keys of the category table; any other value would be turned
    // into none by categoryKey and add no points.
    static const std::map<std::string, std::string, std::less<>> map = {
        {"Development", "developer-tools"}, {"IDE", "developer-tools"}, {"Office", "productivity"},
        {"Graphics", "graphics-design"}, {"2DGraphics", "graphics-design"}, {"3DGraphics", "graphics-design"},
        {"VectorGraphics", "graphics-design"}, {"RasterGraphics", "graphics-design"}, {"Photography", "photography"},
        {"Audio", "music"}, {"Video", "video"}, {"Game", "games"}, {"Utility", "utilities"}, {"System", "utilities"},
        {"Settings", "utilities"}, {"Finance", "finance"}, {"Education", "education"}, {"Science", "education"},
        {"Chat", "social-networking"}, {"InstantMessaging", "social-networking"}, {"News", "news"},
        {"Dictionary", "reference"}, {"Maps", "navigation"}, {"Security", "security"},
    };
    for (const std::string& category : categories)
        if (const auto it = map.find(category); it != map.end()) return it->second;
    return std::nullopt;
}

// Returns nothing for a path without the ".desktop" ending or an entry that cannot be read. An
// entry whose categories are all unknown still yields its identifier, with the category left
// empty.
std::optional<DuziAppBundleInfo> appBundleInfo(const std::string& path)
{
    if (!path.ends_with(".desktop")) return std::nullopt;
    const auto entry = DesktopEntry::read(path);
    if (!entry) return std::nullopt;
    DuziAppBundleInfo info;
    // stem removes the folder and only the last extension, so "org.gnome.Nautilus.desktop" gives
    // "org.gnome.Nautilus" with its inner dots kept, which is the form the identifier table uses.
    info.identifier = std::filesystem::path(path).stem().string();
    info.categoryType = categoryFromDesktopCategories(entry->categories);
    return info;
}

// Computes the Pearson correlation, from -1 to 1, which ignores overall level and scale. For {1,
// 2, 3} and {2, 4, 6} the means are 2 and 4, the cross sum is 4 and the squares are 2 and 8, so
// the result is 4 / sqrt(16) = 1.
double featureCorrelation(const std::vector<float>& a, const std::vector<float>& b)
{
    // Vectors that cannot be compared count as unrelated. The check also guards the division by
    // the size and the shared index below.
    if (a.empty() || a.size() != b.size()) return 0;
    float meanA = 0, meanB = 0;
    for (std::size_t i = 0; i < a.size(); ++i) meanA += a[i], meanB += b[i];
    meanA /= float(a.size()), meanB /= float(b.size());
    float cross = 0, squaresA = 0, squaresB = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const float da = a[i] - meanA, db = b[i] - meanB;
        cross += da * db, squaresA += da * da, squaresB += db * db;
    }
    // A vector whose values are all equal has no spread, and dividing by it would give NaN, which
    // would spoil the later comparison of scores.
    if (squaresA == 0 || squaresB == 0) return 0;
    return cross / std::sqrt(squaresA * squaresB);
}

// Returns icon names, best first, or an empty list when the evidence is too weak. For the id
// "com.apple.mail" and the name "Mail", the icon "mail", if the library has it, gets 10 from the
// identifier, 8 from the whole name and 4 from the word, 22 before any category or shape points.
// The shape step must come after the others because their scores decide which icons it compares.
std::vector<std::string> designedSymbolSuggestions(const std::optional<DuziAppBundleInfo>& bundle, std::string_view appName,
                                                   const std::optional<std::vector<float>>& markFeatures,
                                                   const LibraryFeatures& libraryFeatures)
{
    // The tables name icons freely; this set limits them to those the library really holds, so no
    // suggestion names a missing icon.
    std::set<std::string, std::less<>> known;
    for (const auto& entry : DuziIconLibrary::entries()) known.insert(entry.name);
    Scores scores;
    // 1. The app's identifier, else the prefix of a maker with many apps.
    if (bundle && bundle->identifier) {
        const std::string& id = *bundle->identifier;
        if (const auto it = byFoldedIdentifier().find(duzi_text::lowerCased(id)); it != byFoldedIdentifier().end()) {
            // An exact identifier is the strongest single source, ahead of the whole name with 8
            // and a maker's prefix with 4.
            addSuggestionScores(it->second, known, scores, 10, 1.5);
        } else {
            // Consulted only when the exact id is not in the table. The prefixes are in lower case
            // to suit the lowered id, and their closing dot keeps a longer maker name that merely
            // begins alike from matching.
            static const std::pair<const char*, std::vector<std::string>> makers[] = {
                {"com.jetbrains.", {"code-xml", "square-terminal"}}, {"com.adobe.", {"layers"}}, {"com.microsoft.", {"briefcase"}}};
            for (const auto& [prefix, names] : makers)
                if (duzi_text::lowerCased(id).starts_with(prefix)) {
                    addSuggestionScores(names, known, scores, 4, 1);
                    break;
                }
        }
    }
    // 2. The whole name.
    const std::string lower = duzi_text::lowerCased(appName);
    // Adds to the identifier's points instead of replacing them, so two sources that agree
    // strengthen each other, and an app without a known id can still be matched by name.
    if (const auto it = byName().find(lower); it != byName().end()) addSuggestionScores(it->second, known, scores, 8, 1.5);
    // 3. The name's words against the library's names, name parts and keywords.
    std::vector<std::string> words;
    // Words under three characters are left out, as they would match by chance: "VS Code" leaves
    // only "code". The length is in characters, not bytes, and a word that occurs twice in the
    // name counts twice.
    for (std::string& word : letterWords(lower))
        if (characters(word) >= 3) words.push_back(std::move(word));
    if (!words.empty()) {
        for (const auto& entry : DuziIconLibrary::entries()) {
            const std::vector<std::string> parts = split(entry.name, '-');
            const std::vector<std::string> keywords = split(duzi_text::lowerCased(entry.words), ' ');
            for (const std::string& word : words) {
                // Each word earns only its strongest match per icon, while different words add up:
                // for "Google Chrome", app-chrome gets 1 for the keyword "google" and 2 for the
                // name part "chrome". The 4 points can only go to icons with a one-word name,
                // because a word from letterWords never contains a hyphen or digit.
                if (word == entry.name) scores[entry.name] += 4;
                else if (std::find(parts.begin(), parts.end(), word) != parts.end()) scores[entry.name] += 2;
                else if (std::find(keywords.begin(), keywords.end(), word) != keywords.end()) scores[entry.name] += 1;
            }
        }
    }
    // 4. The category.
    if (bundle && bundle->categoryType)
        if (const auto key = categoryKey(*bundle->categoryType))
            addSuggestionScores(byCategory().at(*key), known, scores, 2, 0.5);
    // 5. The traced mark's shape against library icons.
    if (markFeatures && libraryFeatures) {
        // The best score so far tells how much the text evidence is worth, which decides how
        // widely shapes are compared.
        double best = 0;
        for (const auto& [_, score] : scores) best = std::max(best, score);
        std::vector<std::string> candidates;
        // The names are copied out first because the loop over the candidates may add new icons to
        // the scores.
        for (const auto& [name, _] : scores) candidates.push_back(name);
        // With no score of 3 or more the text has said little, so the whole library is compared.
        // Otherwise only icons that already have points are, which also spares computing features
        // for the rest.
        if (scores.empty() || best < 3)
            for (const auto& entry : DuziIconLibrary::entries())
                if (!scores.contains(entry.name)) candidates.push_back(entry.name);
        for (const std::string& name : candidates) {
            const auto features = libraryFeatures(name);
            // An icon without features is skipped and keeps whatever points it had.
            if (!features) continue;
            const double r = featureCorrelation(*markFeatures, *features);
            // An icon that already has points gains up to 3, and a negative correlation takes
            // nothing away. A new one needs a correlation of at least 0.62, which gives 3 * 0.62 -
            // 0.2 = 1.66, just above the 1.5 needed below; a perfect match gives 2.8.
            if (const auto it = scores.find(name); it != scores.end()) it->second += 3 * std::max(r, 0.0);
            else if (r >= 0.62) scores[name] = 3 * r - 0.2;
        }
    }
    // 6. The choice: everything within half of the best, and never below 1.5.
    std::vector<std::pair<std::string, double>> ranked(scores.begin(), scores.end());
    // Equal scores are ordered by name, so the same evidence always gives the same order.
    std::sort(ranked.begin(), ranked.end(), [](const auto& l, const auto& r) {
        return l.second != r.second ? l.second > r.second : l.first < r.first;
    });
    // The front holds the highest score after sorting, so if it falls short, all the others do
    // too; testing for an empty list first keeps front() valid.
    if (ranked.empty() || ranked.front().second < 1.5) return {};
    // A best score of 22 sets the limit at 11, while a best of 2 would halve to 1 and is held at
    // 1.5. The best icon itself always passes, so the result has at least one name from here on.
    const double floor = std::max(ranked.front().second / 2, 1.5);
    std::vector<std::string> result;
    for (const auto& [name, score] : ranked)
        if (score >= floor) result.push_back(name);
    return result;
}

} // namespace vorn::designed_symbol
