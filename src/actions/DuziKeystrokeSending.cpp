/*
 * Prepares the key chord sent for a slot. maskedKeystroke strips flag bits that are not kept, and
 * browserKeystroke offers a different chord when the app in front is a known browser. Neither
 * calls the other, and both depend only on their arguments and a fixed set of identifiers.
 */
#include "actions/DuziKeystrokeSending.h"

namespace vorn::DuziActionEngine {

const std::set<std::string, std::less<>>& browserBundleIDs()
{
    // The transparent std::less<> lets contains() take a string_view directly. Matching is exact
    // and case-sensitive.
    static const std::set<std::string, std::less<>> ids{
        "org.mozilla.firefox", "org.mozilla.firefoxdeveloperedition", "org.mozilla.nightly", "com.apple.Safari",
        "com.apple.SafariTechnologyPreview", "com.google.Chrome", "com.google.Chrome.beta",
        "com.google.Chrome.canary", "org.chromium.Chromium", "company.thebrowser.Browser", "com.microsoft.edgemac",
        "com.brave.Browser", "com.operasoftware.Opera", "com.vivaldi.Vivaldi",
        // The same browsers as their desktop files name them.
        "firefox", "firefox-esr", "firefox-developer-edition", "firefox-nightly", "google-chrome",
        "google-chrome-beta", "google-chrome-unstable", "chromium", "chromium-browser", "microsoft-edge",
        "com.microsoft.Edge", "brave-browser", "opera", "com.opera.Opera", "vivaldi-stable"};
    return ids;
}

KeyChord maskedKeystroke(std::uint16_t keyCode, std::uint64_t modifiers)
{
    return {keyCode, modifiers & keptKeystrokeFlags};
}

std::optional<KeyChord> browserKeystroke(std::uint16_t keyCode, std::uint64_t modifiers, std::string_view frontApp)
{
    constexpr std::uint16_t zKey = 6;
    constexpr std::uint16_t leftArrowKey = 123;
    // Equality rather than a bit test: another modifier inside the mask, held along with command,
    // yields no replacement.
    if (keyCode != zKey || (modifiers & MacModifier::deviceIndependentMask) != MacModifier::command) return std::nullopt;
    if (frontApp.empty() || !browserBundleIDs().contains(frontApp)) return std::nullopt;
    // Linux browsers go back with Alt+Left; Super+[ means nothing to them.
    return KeyChord{leftArrowKey, MacModifier::option};
}

} // namespace vorn::DuziActionEngine
