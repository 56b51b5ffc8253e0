/*
 * Writes the troubleshooting texts: the list of checks with their status and fix, a plain report
 * for support, a log with names and paths shortened, and the answers to common problems. The
 * checks and the report both work from one DuziTroubleshootingFacts, whose global and appRings
 * pointers are dereferenced without a test and must be set. reportText builds on actionsSummary
 * and duziLine, and logsText takes a finished report and adds the machine's details and the log
 * after scrubbedLog has gone over it. Nothing is stored between calls.
 */
#include "menubar/DuziTroubleshooting.h"

#include "model/DuziBrand.h"
#include "model/DuziCaseNames.h"
#include "model/DuziTriggerSummary.h"

#include <cstdio>

namespace vorn {

namespace {

// Only adds an "s", so the noun must have a regular plural: 1 gives "1 command", while 0 and 2
// give "0 commands" and "2 commands".
std::string plural(std::size_t count, std::string_view noun)
{
    return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

// Looks at the same nine trigger fields that duziLine names one by one. A new kind of trigger has
// to be added to both, or the check and the report will disagree about whether a ring can be
// opened.
bool opensSomehow(const DuziGroup& ring)
{
    return ring.keystroke || ring.globalKeystroke || ring.appKeystroke || ring.mouseButton || ring.hidButton
        || ring.globalMouseButton || ring.globalHidButton || ring.appMouseButton || ring.appHidButton;
}

std::string designName(DuziThemeKind design)
{
    switch (design) {
    case DuziThemeKind::original: return "Original";
    case DuziThemeKind::chrome: return "Chrome";
    case DuziThemeKind::obsidian: return "Obsidian";
    case DuziThemeKind::ceramic: return "Ceramic";
    case DuziThemeKind::halo: return "Halo";
    case DuziThemeKind::console: return "Console";
    case DuziThemeKind::dial: return "Dial";
    case DuziThemeKind::solaris: return "Solaris";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so compilers
    // that warn about unhandled enumerators can point out a newly added design.
    return "Original";
}

// The texts are written with the product's name; the brand the program runs under replaces it.
std::string branded(std::string_view text)
{
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = text.find("Vorn"); at != std::string_view::npos; at = text.find("Vorn", from)) {
        out.append(text.substr(from, at - from));
        out += DuziBrand::name;
        // Skips the four letters of "Vorn" in the source text. The search goes on in the source
        // and not in the output, so a brand that itself contains "Vorn" is not replaced again. The
        // match is a plain substring, found inside longer words as well.
        from = at + 4;
    }
    out.append(text.substr(from));
    return out;
}

std::string onOff(bool on) { return on ? "on" : "off"; }

std::size_t total(const DuziRunCensus& c) { return c.commands + c.shortcuts + c.quickActions; }

} // namespace

std::vector<DuziTroubleshootingCheck> DuziTroubleshooting::checks(const DuziTroubleshootingFacts& facts)
{
    using Status = DuziTroubleshootingCheck::Status;
    using Fix = DuziTroubleshootingCheck::Fix;
    // Both pointers must be set by the caller. The references last only for this call, and the
    // returned checks hold their own strings.
    const DuziConfiguration& global = *facts.global;
    const DuziAppProfileSet& appRings = *facts.appRings;
    std::vector<DuziTroubleshootingCheck> list;

    bool neededByDevices = false;
    for (const DuziGroup& ring : global.groups)
        neededByDevices = neededByDevices || ring.hidButton || ring.appHidButton || ring.globalHidButton;
    for (const DuziAppAssignment& assignment : appRings.assignments)
        neededByDevices = neededByDevices || assignment.hidButton.has_value();
    neededByDevices = neededByDevices || facts.remapIsDevice.value_or(false);

    // Only buttons made from an app's menu read other apps over the accessibility bus.
    bool neededByMenus = hasMenuCommands(global);
    for (const DuziAppProfile& profile : appRings.profiles) neededByMenus = neededByMenus || hasMenuCommands(profile.configuration);
    using Bus = DesktopAccessState::Accessibility;
    const DesktopAccessState& desktop = facts.access;
    // Starts as good with no fix title; the branches below lower the status and add a title only
    // where there is something for the user to press.
    DuziTroubleshootingCheck access{"accessibility", "Accessibility bus", "", Status::good, std::nullopt, Fix::accessibility};
    if (desktop.accessibility == Bus::on) {
        access.detail = "On. Buttons made from an app's menu can read and press it.";
    } else {
        // The same state of the bus is attention when a ring or an app's profile has menu
        // commands, and mere information otherwise.
        access.status = neededByMenus ? Status::attention : Status::info;
        // Starts with a space because it is appended to a finished sentence in both branches
        // below.
        const std::string need = neededByMenus ? " A ring has buttons made from an app's menu, and they need it."
                                               : " Only needed for buttons made from an app's menu.";
        if (desktop.accessibility == Bus::off) {
            access.detail = "The desktop's accessibility is off, so Qt and Chromium apps hide their menus. Apps opened "
                            "before you turn it on need a restart." + need;
            access.fixTitle = "Turn On";
        } else {
            access.detail = "The accessibility bus does not answer. Install at-spi2-core and sign in again." + need;
        }
    }
    list.push_back(access);

    DuziTroubleshootingCheck input{"input", "Device access", "", Status::good, std::nullopt, Fix::inputMonitoring};
    // Tested first, so that with no mouse connected the user is not told that 0 of 0 device nodes
    // cannot be read.
    if (desktop.mice == 0) {
        input.status = Status::info;
        input.detail = "No mouse Vorn reads is connected now.";
    } else if (desktop.devicesReadable()) {
        input.detail = "Readable. Buttons your mouse keeps to itself can be read.";
    } else {
        input.status = neededByDevices ? Status::attention : Status::info;
        // The two openings end in "but " and "; " so that the count can follow as the same
        // sentence. With three mice of which one is readable it goes on "2 of 3 device nodes
        // cannot be read". readableMice must not be larger than mice for the subtraction to make
        // sense.
        input.detail = std::string(neededByDevices ? "A ring is set to a button your mouse keeps to itself, but "
                                                   : "Only needed for buttons your mouse keeps to itself; ")
                     + std::to_string(desktop.mice - desktop.readableMice) + " of " + std::to_string(desktop.mice)
                     + " device nodes cannot be read. Copy the commands, run them in a terminal in Vorn's folder, "
                       "then unplug the mouse and plug it in again.";
        input.fixTitle = "Copy Commands";
    }
    // Applied once to whichever text was chosen above, so the branches can write the product's
    // name as it stands.
    input.detail = branded(input.detail);
    list.push_back(input);

    // Appears only in a Wayland session; on X11 the list has no session entry, so a caller cannot
    // count on fixed positions in it.
    if (desktop.wayland) {
        list.push_back({"session", "X11 session", branded("This is a Wayland session: Vorn's shortcut and mouse buttons "
                        "reach it only while an X11 window has the focus, and the ring may open at the screen's centre."),
                        Status::attention, std::nullopt, Fix::none});
    }

    const DuziRunCensus& census = facts.census;
    // The sum of commands, shortcuts and file manager actions. unapproved and finderSlots are left
    // out of it and are used on their own below.
    const std::size_t t = total(census);
    DuziTroubleshootingCheck actions{"actions", "Actions", "", Status::info, std::nullopt, Fix::none};
    if (t == 0) {
        actions.detail = "None yet. Choose Type, Action on a slot to run a command or a file manager action.";
    } else {
        actions.status = Status::good;
        std::vector<std::string> parts;
        // Kinds with a count of zero are left out of the sentence. Two commands and one shortcut
        // give "3 set up: 2 commands, 1 shortcut."
        if (census.commands > 0) parts.push_back(plural(census.commands, "command"));
        if (census.shortcuts > 0) parts.push_back(plural(census.shortcuts, "shortcut"));
        if (census.quickActions > 0) parts.push_back(plural(census.quickActions, "file manager action"));
        actions.detail = std::to_string(t) + " set up: ";
        for (std::size_t i = 0; i < parts.size(); ++i) actions.detail += (i ? ", " : "") + parts[i];
        actions.detail += ".";
        // The verb and pronoun follow the count: one gives "1 asks you to confirm on the first
        // press, because it came from a setup file.", two give "2 ask" and "they". The leading
        // space joins it to the sentence before.
        if (const std::size_t w = census.unapproved; w > 0) {
            actions.detail += " " + std::to_string(w) + (w == 1 ? " asks" : " ask") + " you to confirm on the first press, because "
                            + (w == 1 ? "it" : "they") + " came from a setup file.";
        }
    }
    list.push_back(actions);

    // The file manager's access is looked up only when some action exists and at least one slot is
    // counted in finderSlots. Otherwise fileManagerAccess is not called here and the entry is
    // absent.
    if (t >= 1 && census.finderSlots >= 1) {
        DuziTroubleshootingCheck files{"finder", "File manager control for Actions", "", Status::info, std::nullopt,
                                       Fix::automation};
        // An empty callback is treated as other, the "could not be checked" answer, because
        // calling an empty std::function would throw. The call is made afresh each time the checks
        // are built, so the answer is as of now.
        switch (facts.fileManagerAccess ? facts.fileManagerAccess() : DuziFileManagerAccess::other) {
        case DuziFileManagerAccess::allowed:
            files.status = Status::good;
            files.detail = "Allowed. Actions that use the file manager selection can read it.";
            break;
        case DuziFileManagerAccess::denied:
            files.status = Status::attention;
            files.detail = branded("Switched off, so Actions that use the file manager selection are refused. Allow Vorn in "
                           "your desktop's privacy settings.");
            files.fixTitle = "Open…";
            break;
        // This case and the two after it keep the info status set above: not having an answer is
        // no fault the user has to mend.
        case DuziFileManagerAccess::notAsked:
            files.detail = "Not asked yet. Your desktop asks the first time an Action uses the file manager selection.";
            break;
        case DuziFileManagerAccess::notRunning:
            files.detail = "The file manager is not running right now, so this could not be checked.";
            break;
        case DuziFileManagerAccess::other:
            files.detail = branded("Could not be checked. If an Action says Vorn cannot ask the file manager, open the ring "
                           "over a file manager window and select something first.");
            break;
        }
        list.push_back(files);
    }

    // Counts rings and not triggers: a ring with both a shortcut and a mouse button adds one. Two
    // usable rings out of three give "2 of 3 rings can be opened with a shortcut or a button."
    std::size_t openable = 0;
    for (const DuziGroup& ring : global.groups)
        if (opensSomehow(ring)) ++openable;
    DuziTroubleshootingCheck triggers{"triggers", "A way to open the ring", "", Status::good, std::nullopt, Fix::none};
    if (openable >= 1) {
        triggers.detail = std::to_string(openable) + " of " + std::to_string(global.groups.size())
                        + " rings can be opened with a shortcut or a button.";
    } else {
        // Also reached when there are no rings at all, since the count is then zero as well.
        triggers.status = Status::attention;
        triggers.detail = branded("No ring has a shortcut or a button. Set one in Vorn → Shortcut or Mouse.");
    }
    list.push_back(triggers);

    DuziTroubleshootingCheck login{"login", "Open at login", "", Status::good, std::nullopt, Fix::openAtLogin};
    if (facts.opensAtLogin) {
        login.detail = branded("On. Vorn waits in the tray after you sign in.");
    } else {
        login.status = Status::info;
        login.detail = branded("Off. Vorn has to be opened by hand after a restart.");
        login.fixTitle = "Turn on";
    }
    list.push_back(login);
    return list;
}

std::string DuziTroubleshooting::actionsSummary(const DuziTroubleshootingFacts& facts)
{
    const DuziRunCensus& c = facts.census;
    const std::size_t t = total(c);
    // Returns before fileManagerAccess is called, so a setup without actions does not ask about
    // the file manager.
    if (t == 0) return "none";
    std::string state;
    switch (facts.fileManagerAccess ? facts.fileManagerAccess() : DuziFileManagerAccess::other) {
    case DuziFileManagerAccess::allowed: state = "file manager control allowed"; break;
    case DuziFileManagerAccess::denied: state = "file manager control denied"; break;
    case DuziFileManagerAccess::notAsked: state = "file manager control not asked"; break;
    case DuziFileManagerAccess::notRunning: state = "file manager not running"; break;
    case DuziFileManagerAccess::other: state = "file manager control unknown"; break;
    }
    // The nouns stay plural whatever the count, which keeps the shape of the line fixed: "3 (2
    // commands, 1 shortcuts, 0 file manager actions), 1 waiting for confirmation, file manager
    // control allowed".
    return std::to_string(t) + " (" + std::to_string(c.commands) + " commands, " + std::to_string(c.shortcuts)
         + " shortcuts, " + std::to_string(c.quickActions) + " file manager actions), " + std::to_string(c.unapproved)
         + " waiting for confirmation, " + state;
}

// Describes a ring by its number of filled slots and the kinds of trigger it has. The ring's name,
// the keys and the button numbers are not written, for example "  - 5 seats, opens with: shortcut,
// mouse button".
std::string DuziTroubleshooting::duziLine(const DuziGroup& ring)
{
    std::size_t seats = 0;
    // Filled slots are added up over all layers, so a ring with 4 in one layer and 1 in another
    // counts 5.
    for (const DuziLayer& layer : ring.layers)
        for (const DuziAction& slot : layer.slots)
            if (slot.kind != DuziActionKind::empty) ++seats;
    std::vector<std::string> triggers;
    if (ring.keystroke) triggers.push_back("shortcut");
    if (ring.globalKeystroke) triggers.push_back("global shortcut");
    if (ring.appKeystroke) triggers.push_back("app ring shortcut");
    if (ring.mouseButton) triggers.push_back("mouse button");
    if (ring.hidButton) triggers.push_back("device button");
    if (ring.appMouseButton) triggers.push_back("app ring mouse button");
    if (ring.appHidButton) triggers.push_back("app ring device button");
    if (ring.globalMouseButton) triggers.push_back("global mouse button");
    if (ring.globalHidButton) triggers.push_back("global device button");
    std::string line = "  - " + std::to_string(seats) + " seats, opens with: ";
    if (triggers.empty()) return line + "nothing set";
    for (std::size_t i = 0; i < triggers.size(); ++i) line += (i ? ", " : "") + triggers[i];
    return line;
}

std::string DuziTroubleshooting::reportText(const DuziTroubleshootingFacts& facts)
{
    const DuziConfiguration& global = *facts.global;
    const DuziAppProfileSet& appRings = *facts.appRings;
    const DuziAppearance& look = global.appearance;
    // trueLiquidGlass goes first, the order DuziMenuLookModel::materialOf uses too, so the report
    // and the tray card name a look with both flags alike. Gilded looks are not set apart here and
    // read as "none" without glass.
    const std::string material = look.trueLiquidGlass ? "liquid" : look.liquidGlass ? "frost" : "none";
    std::size_t withButton = 0;
    // An app with both a mouse button and a device button is counted once.
    for (const DuziAppAssignment& assignment : appRings.assignments)
        if (assignment.mouseButton || assignment.hidButton) ++withButton;

    std::vector<std::string> lines{
        DuziBrand::name + " " + facts.version + " (build " + facts.build + ")",
        facts.systemName,
        std::string("Accessibility bus: ")
            + (facts.access.accessibility == DesktopAccessState::Accessibility::on    ? "on"
               : facts.access.accessibility == DesktopAccessState::Accessibility::off ? "off"
                                                                                      : "not running"),
        "Actions: " + actionsSummary(facts),
        "Device access: " + std::to_string(facts.access.readableMice) + " of " + std::to_string(facts.access.mice)
            + " mouse nodes readable",
        std::string("Session: ") + (facts.access.wayland ? "Wayland (XWayland)" : "X11"),
        "Open at login: " + onOff(facts.opensAtLogin),
        "Look: " + designName(look.theme) + ", " + std::string(duziCaseName(look.palette)) + ", material " + material,
        "Sound effects: " + onOff(global.playsSounds) + ", haptics: " + onOff(global.playsFeedback),
        "App rings: " + onOff(appRings.isEnabled) + ", " + std::to_string(appRings.assignments.size()) + " apps, "
            + std::to_string(withButton) + " with their own button",
        std::string("Middle button stand-in: ") + (facts.remapIsDevice.has_value() ? "set" : "not set"),
        "Rings (" + std::to_string(global.groups.size()) + "):",
    };
    for (const DuziGroup& ring : global.groups) lines.push_back(duziLine(ring));
    std::string text;
    // The break goes before every line but the first, so the text has no trailing newline;
    // logsText supplies its own before "Displays".
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
    return text;
}

std::string DuziTroubleshooting::logsText(const std::string& report, const std::string& displays,
                                          std::optional<double> memoryBytes, const std::string& machine,
                                          const std::string& log)
{
    // Stays "?" when no figure was passed, so the line is present either way.
    std::string memory = "?";
    if (memoryBytes) {
        char buffer[32];
        // Divides by 1024 * 1024 and rounds to whole megabytes: 157286400 bytes give "150 MB".
        // snprintf is given the buffer's size, so an enormous figure is cut short and does not run
        // past the 32 bytes.
        std::snprintf(buffer, sizeof buffer, "%.0f MB", *memoryBytes / 1048576.0);
        memory = buffer;
    }
    // Only the log goes through scrubbedLog. The report, displays and machine texts are put in as
    // passed, so what they reveal is decided by whoever builds them.
    return report + "\nDisplays: " + displays + "\nMemory: " + memory + "\nMachine: " + machine + "\n\n"
         + std::string(logMarker) + "\n" + scrubbedLog(log);
}

namespace {

// Tests ASCII ranges directly, so the result does not depend on the locale. The bytes of an
// accented letter in UTF-8 are not name characters and end a word.
bool isNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A word of letters, digits, "-" and "_" parts joined by at least two dots, starting with a letter:
// "org.gnome.Nautilus", "com.example.App.desktop". Version numbers ("1.4.2") start with a digit.
bool isReverseDomain(std::string_view word)
{
    if (word.empty() || !((word[0] >= 'a' && word[0] <= 'z') || (word[0] >= 'A' && word[0] <= 'Z'))) return false;
    int dots = 0;
    // Starting from '.' treats the beginning like the place after a dot; together with the last
    // test, no part between dots may be empty. "a..b.c" and "a.b." are refused.
    char previous = '.';
    for (const char c : word) {
        if (c == '.') {
            if (previous == '.') return false;
            ++dots;
        } else if (!isNameChar(c)) {
            return false;
        }
        previous = c;
    }
    // Two dots are the least, so "notes.txt" and "example.com" are not matched while
    // "org.gnome.Nautilus" is.
    return dots >= 2 && previous != '.';
}

} // namespace

// Copies the log from left to right and puts an ellipsis in place of quoted text, paths and
// reverse-domain names. The tests run in that order at each position: quotes come first because
// quoted text may contain spaces, at which the path and word rules would stop. Whether a word
// starts is judged from the original log and not from the output, so earlier replacements do not
// affect it.
std::string DuziTroubleshooting::scrubbedLog(std::string_view log)
{
    static constexpr std::string_view ellipsis = "\u2026";
    std::string out;
    out.reserve(log.size());
    std::size_t i = 0;
    // Every branch below has to move i forward before it continues, or the loop would not end.
    while (i < log.size()) {
        const char c = log[i];
        // Quoted text: everything up to the closing quote on the same line.
        if (c == '"' || c == '\'' || log.substr(i, 3) == "\u201C") {
            // A curly quote takes three bytes in UTF-8, hence the three-byte slice, and it closes
            // with a different character. A straight quote closes with itself.
            const std::string_view open = c == '"' || c == '\'' ? log.substr(i, 1) : log.substr(i, 3);
            const std::string_view close = open == "\u201C" ? std::string_view("\u201D") : open;
            const std::size_t end = log.find(close, i + open.size());
            const std::size_t lineEnd = log.find('\n', i);
            // The closing quote must come before the line ends, so a stray quote cannot swallow
            // the lines after it. An apostrophe right after a name character, as in "don't", does
            // not open a quotation. The line open "My plan" becomes open "…", with the marks kept.
            if (end != std::string_view::npos && (lineEnd == std::string_view::npos || end < lineEnd)
                && !(c == '\'' && i > 0 && isNameChar(log[i - 1]))) {
                out += open;
                out += ellipsis;
                out += close;
                i = end + close.size();
                continue;
            }
            // No quotation starts here: the mark is copied whole, all three bytes of a curly one,
            // and scanning goes on just after it.
            out += open;
            i += open.size();
            continue;
        }
        // Paths: "/" or "~/" at the start of a word, up to the next white space.
        const bool wordStart = i == 0 || isSpace(log[i - 1]) || log[i - 1] == '=' || log[i - 1] == '(' || log[i - 1] == ':';
        if (wordStart && (c == '/' || (c == '~' && i + 1 < log.size() && log[i + 1] == '/'))) {
            std::size_t end = i;
            while (end < log.size() && !isSpace(log[end]) && log[end] != ',' && log[end] != ')') ++end;
            out += ellipsis;
            i = end;
            continue;
        }
        if (wordStart && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
            // Takes letters, digits, "-", "_" and dots together so that isReverseDomain sees the
            // whole name. In "org.gnome.Nautilus." the last dot is then taken off, the name
            // becomes an ellipsis, and the dot is copied on the next pass.
            std::size_t end = i;
            while (end < log.size() && (isNameChar(log[end]) || log[end] == '.')) ++end;
            std::string_view word = log.substr(i, end - i);
            // A sentence's full stop is not part of the name.
            while (!word.empty() && word.back() == '.') word.remove_suffix(1);
            if (isReverseDomain(word)) {
                out += ellipsis;
                i += word.size();
                continue;
            }
            // An ordinary word is copied in one piece, so its later letters are not looked at
            // again as possible starts.
            out += word;
            i += word.size();
            if (word.empty()) {
                out += c;
                ++i;
            }
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

std::vector<DuziCommonProblem> DuziTroubleshooting::commonProblems()
{
    // Static, so the table is built once; the views point at string literals, which live as long
    // as the program.
    static const std::vector<std::pair<std::string_view, std::string_view>> texts{
        {"The ring doesn't open",
         "Check that a ring has a shortcut or button in Vorn → Shortcut or Mouse. A button your mouse keeps to itself "
         "needs Device access (General → Permissions). In a Wayland session the shortcut and buttons reach Vorn only "
         "over X11 windows."},
        {"A mouse button is refused or does nothing",
         "Each button has one job. Vorn says which ring or app already uses it, and every button in use is listed beside "
         "the ring picker on the Mouse page: clear one with its ×, or press another button. The right button asks before "
         "Vorn takes it, and the left button cannot be used."},
        {"An app's ring is empty, or shows another ring",
         "A ring you add later has no copy in the apps that already had a ring, and an empty copy opens the app's first "
         "ring instead. In Vorn, choose your ring and press Fill app rings… to see which apps have none, or an empty "
         "one, and fill them. A button you have set is never replaced."},
        {"A keyboard shortcut does nothing",
         "Another app or your desktop may already use that combination. Choose a different one in Vorn → Shortcut."},
        {"Vorn isn't in the tray",
         "Check that your desktop shows a system tray and lists Vorn under its autostart applications, and that Vorn is "
         "running."},
        {"A change to how a ring looks isn't sticking",
         "Each ring can have its own look in Appearance. Make sure you are editing the ring you mean: the ring picker at "
         "the top of the Vorn page chooses which one every other page changes."},
        {"An Action button does nothing",
         "If it uses the file manager selection, open the ring over a file manager window or the desktop and select "
         "something first: the button says so on screen when it cannot run. If it asks to be confirmed, choose Run once. "
         "A command that fails shows its last error line in the strip."},
        {"An Action does not get the file manager's selection",
         "An Action reads what is selected by giving the file manager its own Copy and reading the copied files; your "
         "clipboard is put back afterwards. Open the ring over the file manager's window (Files, Nemo, Caja, Thunar, "
         "Dolphin or PCManFM-Qt) with the files selected."},
        {"A file manager action is not in the list",
         "File manager actions are the scripts and actions of its right-click menu: Files scripts in "
         "~/.local/share/nautilus/scripts, Nemo actions in ~/.local/share/nemo/actions, Dolphin service menus in "
         "~/.local/share/kio/servicemenus and Thunar custom actions. Put it there, reopen the slot's editor, and it "
         "appears. One that has been deleted is reported by name when the button is pressed."},
        {"A command works in a terminal but not from Vorn",
         "Vorn runs it in a login shell with the file manager selection as {folder}, {file} and {files}, each as one "
         "quoted word, so do not put quotes around them. Tools in /usr/local/bin or ~/.local/bin are found. Have the slot show "
         "it in a terminal to watch it run."},
        {"An app's menu buttons say the app is not in front",
         "A button made from an app's menu presses the real menu item, so that app has to be the one in front, and the "
         "desktop's accessibility has to be on (General → Permissions → Accessibility bus). Open the ring over that app, "
         "or use Refresh suggestions in the app ring's More menu if its menus have changed."},
        {"Nothing above helped",
         "Hard Reset, below in General → Support, returns every ring and setting to how Vorn first opened."},
    };
    std::vector<DuziCommonProblem> problems;
    for (const auto& [question, answer] : texts) problems.push_back({branded(question), branded(answer)});
    // The brand is put in on each call and not in the static table, so the texts carry the name
    // DuziBrand has at that moment.
    return problems;
}

} // namespace vorn
