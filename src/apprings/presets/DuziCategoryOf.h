#pragma once
// The kind of an app, for its category defaults: the known-app table first; for an app it does not
// know, the Categories of the app's desktop entry.

#include "model/DuziAppCategory.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

// The Categories list of the desktop entry of a bundle identifier (empty when there is no entry).
using DuziDesktopCategories = std::function<std::vector<std::string>(const std::string& bundleID)>;

// The known-app table's kind (by identifier in any letter case, or else by prefix); then the desktop
// categories; none when neither says.
std::optional<DuziAppCategory> categoryOf(const std::string& bundleID, const DuziDesktopCategories& desktopCategories = {});

// The first listed desktop category that stands for one of ours: office suites, their documents,
// project tools, browsers and file managers are office; chat, mail and calls
// communication; graphics and photography, and video editing, design; development tools and terminals
// development; audio editing, sequencers, MIDI and mixers production; players of audio or video
// playback.
std::optional<DuziAppCategory> categoryOfDesktopCategories(const std::vector<std::string>& categories);

// Whether the app is a terminal: the command tables say so, or its desktop entry lists
// "TerminalEmulator".
bool isTerminalEmulator(const std::string& bundleID, const DuziDesktopCategories& desktopCategories = {});

} // namespace vorn
