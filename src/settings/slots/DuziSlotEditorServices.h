#pragma once
// What the slot editor, its group section and the slot card need of the running program: the
// controller (the only way the configuration is read and written), the approved targets, the open
// panel, the key monitors, and the app whose ring is being edited with its command suggestions.

#include "actions/DuziOpenConcern.h"
#include "apprings/DuziFileChooser.h"
#include "apprings/presets/DuziPresetCommand.h"
#include "model/DuziRunSpec.h"
#include "settings/root/DuziSettingsController.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class DuziKeyEventMonitors;
class DuziRunApprovals;

// The app whose ring is being edited, as the suggestions row names it.
struct DuziSuggestionsApp {
    std::string bundleID;
    std::string name;
    friend bool operator==(const DuziSuggestionsApp&, const DuziSuggestionsApp&) = default;
};

struct DuziSlotEditorServices {
    DuziSettingsController& controller;
    DuziRunApprovals& approvals;
    // The folders whose apps open without a question (an app elsewhere is a risky target).
    std::vector<std::string> trustedFolders;
    DuziFileChooser* chooser = nullptr;
    DuziKeyEventMonitors* keyMonitors = nullptr;
    // Where the app chooser starts: the first XDG applications folder.
    std::string applicationsFolder;
    // The first app, in stored order, that uses the app ring being edited; none when none is.
    std::function<std::optional<DuziSuggestionsApp>()> suggestionsApp;
    // Works out the commands suggested for an app away from the main thread and calls `done` on the
    // main thread with them.
    std::function<void(const std::string& bundleID, std::function<void(std::vector<DuziPresetCommand>)> done)>
        loadSuggestions;
    // A one-button information dialog.
    std::function<void(const std::string& title, const std::string& message)> inform;
    // The types of a file by its name (the shared MIME database), for the open concerns of chosen
    // targets. Empty: judged by the extension list alone.
    DuziFileTypes fileTypes;
    // What a slot turned into an Action runs first. Empty: DuziActionEngine::defaultRunEngine.
    std::function<DuziRunSpec::Engine()> defaultRunEngine;
};

} // namespace vorn
