#include "model/DuziImportChecks.h"

#include "base/Graphemes.h"
#include "model/DuziConfigurationCheck.h"

namespace vorn {

namespace {

std::string quotedName(const std::string& name) { return "\u201C" + name + "\u201D"; }

bool asciiAlphanumeric(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool identifierCharacter(unsigned char c) { return asciiAlphanumeric(c) || c == '-' || c == '.' || c == '_'; }

bool holdsNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

// A character below U+0020 or U+007F.
bool holdsControl(std::string_view text)
{
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

std::optional<std::string> menuCommandReason(const DuziSmartCommand& smart)
{
    const auto& d = smart.descriptor;
    if (!isValidBundleIdentifier(d.bundleID)) return "a menu command names an app with an invalid identifier";
    if (d.path.empty() || d.path.size() > DuziImportLimits::menuTitles) return "a menu command has no usable menu path";
    for (const auto& title : d.path)
        if (title.empty() || longerThan(title, DuziImportLimits::menuTitle) || holdsNul(title))
            return "a menu command has a menu title that is not valid";
    if (d.keyChar && longerThan(*d.keyChar, DuziImportLimits::menuKey)) return "a menu command has a key that is not valid";
    if (d.keyModifiers && *d.keyModifiers >= (std::uint64_t{1} << 32))
        return "a menu command has modifiers that are not valid";
    if (d.appVersion && longerThan(*d.appVersion, DuziImportLimits::menuVersion))
        return "a menu command has a version that is not valid";
    if (d.locale && longerThan(*d.locale, DuziImportLimits::menuLocale))
        return "a menu command has a language that is not valid";
    if (smart.baseline && (longerThan(*smart.baseline, DuziImportLimits::fingerprint) || holdsNul(*smart.baseline)))
        return "a menu command has a fingerprint that is too long";
    return std::nullopt;
}

std::optional<std::string> slotRule(const DuziAction& slot, const std::string& ringName)
{
    if (longerThan(slot.target, DuziImportLimits::slotTarget) || longerThan(slot.title, DuziImportLimits::slotTitle))
        return "A button in " + quotedName(ringName) + " has text that is too long.";
    if (slot.run) {
        const auto& run = *slot.run;
        if (longerThan(run.text, DuziImportLimits::runText))
            return "An Action button in " + quotedName(ringName) + " is too long.";
        const bool named = run.engine == DuziRunSpec::Engine::shortcut || run.engine == DuziRunSpec::Engine::quickAction;
        if (named && (run.text.empty() || longerThan(run.text, DuziImportLimits::runName) || holdsControl(run.text) ||
                      (run.engine == DuziRunSpec::Engine::quickAction && run.text.find('/') != std::string::npos)))
            return "An Action button in " + quotedName(ringName) + " names something that is not valid.";
    }
    if (slot.smart) {
        if (auto reason = menuCommandReason(*slot.smart))
            return "A button in " + quotedName(ringName) + " is not valid: " + *reason + ".";
    }
    // Bounds beyond the four rules: colours, icon names and icon paths.
    if (longerThan(slot.tintCustom, DuziImportLimits::colourText))
        return "A button in " + quotedName(ringName) + " has a colour that is too long.";
    if (const auto name = slot.icon.symbolName(); name && longerThan(*name, DuziImportLimits::symbolName))
        return "A button in " + quotedName(ringName) + " has an icon name that is too long.";
    if (const auto path = slot.icon.sourcePath(); path && longerThan(*path, DuziImportLimits::iconPath))
        return "A button in " + quotedName(ringName) + " has an icon path that is too long.";
    return std::nullopt;
}

// "colour" when one of the look's colour texts is too long, "lights" when it remembers too many
// light colours, none when it is within bounds.
std::optional<std::string_view> appearanceBreach(const DuziAppearance& look)
{
    for (const std::string* colour : {&look.pointerCustom, &look.consoleLight, &look.dialMarker, &look.solarisSun,
                                      &look.solarisLight, &look.glowCustom})
        if (longerThan(*colour, DuziImportLimits::colourText)) return "colour";
    if (look.lookLights.size() > DuziImportLimits::mapEntries) return "lights";
    for (const auto& [key, value] : look.lookLights) {
        if (longerThan(key, DuziImportLimits::mapKey)) return "lights";
        if (longerThan(value, DuziImportLimits::colourText)) return "colour";
    }
    return std::nullopt;
}

template <class Map>
bool mapTooLarge(const Map& map)
{
    if (map.size() > DuziImportLimits::mapEntries) return true;
    for (const auto& entry : map)
        if (longerThan(entry.first, DuziImportLimits::mapKey)) return true;
    return false;
}

} // namespace

bool isValidBundleIdentifier(std::string_view text)
{
    if (text.empty() || text.size() > 255) return false;
    if (!asciiAlphanumeric(static_cast<unsigned char>(text.front()))) return false;
    return !hasInvalidIdentifierCharacters(text);
}

bool hasInvalidIdentifierCharacters(std::string_view text)
{
    for (unsigned char c : text)
        if (!identifierCharacter(c)) return true;
    return false;
}

bool longerThan(std::string_view text, std::size_t limit)
{
    if (text.size() <= limit) return false; // every character takes at least one byte
    return graphemeCount(text) > limit;
}

std::string quotedFileKey(std::string_view key)
{
    // Keep at most a bounded stretch before counting, so a huge key costs little.
    const std::string_view head = key.substr(0, DuziImportLimits::quotedKey * 64);
    std::string clean;
    clean.reserve(head.size());
    for (std::size_t i = 0; i < head.size(); ++i) {
        const auto c = static_cast<unsigned char>(head[i]);
        if (c < 0x20 || c == 0x7F) continue;
        // C1 controls, U+0080 to U+009F, are written C2 80 to C2 9F.
        if (c == 0xC2 && i + 1 < head.size()) {
            const auto next = static_cast<unsigned char>(head[i + 1]);
            if (next >= 0x80 && next <= 0x9F) {
                ++i;
                continue;
            }
        }
        clean.push_back(static_cast<char>(c));
    }
    return graphemePrefix(clean, DuziImportLimits::quotedKey);
}

std::optional<std::string> slotProblem(const DuziGroup& ring)
{
    for (const auto& layer : ring.layers)
        for (const auto& slot : layer.slots)
            if (auto problem = slotRule(slot, ring.name)) return problem;
    return std::nullopt;
}

std::optional<std::string> slotProblem(const DuziConfiguration& configuration)
{
    for (const auto& ring : configuration.groups)
        if (auto problem = slotProblem(ring)) return problem;
    return std::nullopt;
}

std::optional<std::string> settingsBoundsProblem(const DuziConfiguration& configuration)
{
    if (auto breach = appearanceBreach(configuration.appearance)) {
        if (*breach == "colour") return std::string("The look in that file has a colour that is too long.");
        return std::string("The look in that file remembers too many light colours.");
    }
    if (mapTooLarge(configuration.soundEventVoices))
        return std::string("The sound settings in that file list too many sound events.");
    if (mapTooLarge(configuration.motion.designs))
        return std::string("The motion settings in that file list too many designs.");
    return std::nullopt;
}

bool deviceNameTooLong(const std::optional<DuziHIDSignature>& button)
{
    return button && longerThan(button->deviceName, DuziImportLimits::deviceName);
}

std::optional<std::string> ringBoundsProblem(const DuziGroup& ring)
{
    if (longerThan(ring.tintCustom, DuziImportLimits::colourText))
        return "The ring " + quotedName(ring.name) + " has a colour that is too long.";
    if (deviceNameTooLong(ring.hidButton) || deviceNameTooLong(ring.appHidButton) ||
        deviceNameTooLong(ring.globalHidButton))
        return "The ring " + quotedName(ring.name) + " has a device button whose name is too long.";
    if (ring.appearanceOverride) {
        if (auto breach = appearanceBreach(*ring.appearanceOverride)) {
            if (*breach == "colour") return "The ring " + quotedName(ring.name) + " has a colour that is too long.";
            return "The ring " + quotedName(ring.name) + " remembers too many light colours.";
        }
    }
    return std::nullopt;
}

std::optional<std::string> validationProblem(const DuziAppProfile& profile)
{
    if (longerThan(profile.name, DuziImportLimits::appRingName))
        return std::string("An app ring has a name that is too long.");
    if (auto message = importValidationMessage(profile.configuration, false))
        return "The app ring " + quotedName(profile.name) + " has a problem. " + *message;
    if (auto problem = slotProblem(profile.configuration)) return problem;
    if (profile.smart) {
        const auto& ledger = *profile.smart;
        bool tooLarge = ledger.issued.size() > DuziImportLimits::ledgerEntries ||
                        ledger.removed.size() > DuziImportLimits::ledgerEntries ||
                        (ledger.appVersion && longerThan(*ledger.appVersion, DuziImportLimits::menuVersion));
        for (const auto* list : {&ledger.issued, &ledger.removed})
            for (const auto& entry : *list)
                if (!tooLarge && (longerThan(entry, DuziImportLimits::ledgerEntry) || holdsNul(entry))) tooLarge = true;
        if (tooLarge)
            return "The app ring " + quotedName(profile.name) + " has a list of suggestions that is too large.";
    }
    for (const auto& ring : profile.configuration.groups)
        if (longerThan(ring.symbol, DuziImportLimits::symbolName))
            return std::string("An app ring has an icon name that is too long.");
    // Bounds beyond the app-ring rules: its rings' names, colours and looks, its settings, its plan.
    for (const auto& ring : profile.configuration.groups) {
        if (longerThan(ring.name, DuziImportLimits::ringName))
            return std::string("An app ring has a ring with a name that is too long.");
        if (auto problem = ringBoundsProblem(ring)) return "The app ring " + quotedName(profile.name) + " has a problem. " + *problem;
    }
    if (auto problem = settingsBoundsProblem(profile.configuration))
        return "The app ring " + quotedName(profile.name) + " has a problem. " + *problem;
    if (profile.generated) {
        const auto& plan = *profile.generated;
        bool tooLarge = longerThan(plan.summary, DuziImportLimits::planSummary) ||
                        (plan.layout && plan.layout->size() > 3) ||
                        (plan.fallbacks && plan.fallbacks->size() > DuziImportLimits::planSeats);
        if (plan.fallbacks)
            for (const auto& seat : *plan.fallbacks)
                if (longerThan(seat.title, DuziImportLimits::slotTitle)) tooLarge = true;
        if (tooLarge) return "The app ring " + quotedName(profile.name) + " has a planning record that is too large.";
    }
    return std::nullopt;
}

} // namespace vorn
