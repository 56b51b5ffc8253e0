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

// The first table entry whose exact identifiers hold it, or else whose prefixes start it; then the
// desktop categories; none when neither says.
std::optional<DuziAppCategory> categoryOf(const std::string& bundleID, const DuziDesktopCategories& desktopCategories = {});

// The first listed desktop category that stands for one of ours: office suites, project tools,
// browsers, file managers and terminals are office; chat, mail and calls communication; graphics and
// photography, and video editing, design; development tools development; audio editing, sequencers,
// MIDI and mixers production; audio players playback.
std::optional<DuziAppCategory> categoryOfDesktopCategories(const std::vector<std::string>& categories);

} // namespace vorn
