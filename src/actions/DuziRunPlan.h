#pragma once
// The ready-made commands a run slot can be given with one choice, the test that a run is exactly
// one of them (the approvals migration trusts those), and the icon suggested for a run slot's title.

#include "actions/DuziCommandEnvironment.h"
#include "model/DuziRunSpec.h"
#include "model/DuziSymbolSearch.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::DuziRunPlan {

struct Preset {
    std::string name; // shown in the menu and given to the slot; the preset's identity
    std::string symbol;
    std::string command;
    DuziRunSpec::Show show = DuziRunSpec::Show::background;
    friend bool operator==(const Preset&, const Preset&) = default;
};

struct SymbolRule {
    std::vector<std::string> keywords;
    std::vector<std::string> searchTerms;
};

const std::vector<Preset>& presets();
// Whether this computer can run the preset: its terminal is installed, and for an editor the editor's
// program and desktop entry are.
bool offered(const Preset& preset, const DuziEnvironment& environment, const std::vector<std::string>& entryFolders);
const std::vector<SymbolRule>& symbolRules();

// The "Copy path" command, as it is now or as older versions wrote it (piped to a clipboard tool that
// Linux desktops do not have): the program copies the paths itself instead of running it.
bool copiesPaths(std::string_view trimmedCommand);
// What "Copy path" copies: the selected paths one a line, or the folder when nothing is selected.
std::string copiedPaths(const std::vector<std::string>& files, std::string_view folder);

bool matchesPreset(DuziRunSpec::Engine engine, std::string_view text, DuziRunSpec::Context context,
                   DuziRunSpec::Show show);

// The lower-cased title split into runs of letters and digits.
std::vector<std::string> titleWords(std::string_view title);
std::vector<std::string> symbolCandidates(std::string_view title, const DuziIconLibrarySearch& search);
std::string suggestedSymbol(std::string_view title, const std::set<std::string>& used,
                            const DuziIconLibrarySearch& search);

} // namespace vorn::DuziRunPlan
