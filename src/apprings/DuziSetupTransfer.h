#pragma once
// The export and import of a whole setup as the General page runs them, without the window: what is
// written, what is read, what is asked and what is said. The page shows the dialogs these functions
// return and hands a confirmed import to the controller.

#include "apprings/DuziFileChooser.h"
#include "apprings/DuziFileImport.h"
#include "apprings/DuziTransferDialog.h"
#include "model/DuziAppProfileSet.h"
#include "model/DuziConfiguration.h"
#include "model/DuziMouseSettings.h"
#include "model/DuziSetupPreview.h"
#include "base/FileChecks.h"
#include "model/json/DuziSetupFile.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// The panels' messages.
inline constexpr std::string_view setupExportMessage = "Save all your rings, app rings and settings in one file.";
std::string setupImportMessage(); // "Choose a <brand> setup file. Nothing is replaced until you confirm."

// The record an export writes: format "vorn.setup", version 2, who exported it, the live
// configuration and app rings, the mouse settings only when some are stored, never a ledger.
DuziSetupFile setupForExport(const DuziConfiguration& configuration, const DuziAppProfileSet& appRings,
                             const DuziMouseSettings& mouse, const std::optional<std::string>& shortVersion,
                             const std::optional<std::string>& build);

// Asks where to save and writes the file atomically. None when written or cancelled; otherwise the
// dialog that says what failed.
std::optional<DuziTransferDialog> exportSetup(const DuziSetupFile& file, DuziFileChooser& chooser);

// Where an import stands after the file was chosen and read.
struct DuziSetupImportStep {
    enum class Kind { cancelled, failed, offerAppRing, confirmReplace };
    Kind kind = Kind::cancelled;
    std::optional<DuziTransferDialog> dialog;
    std::string bytes;                     // offerAppRing: the file, for the app-ring import
    std::optional<DuziSetupParsed> parsed; // confirmReplace: what the controller applies
};

// Chooses the file, refuses one over 64 MiB before reading it, reads and parses it, and says what
// to show next: a failure, the offer to add an app-ring file instead, or the replace preview against
// the live configuration and app rings.
DuziSetupImportStep beginSetupImport(DuziFileChooser& chooser, const DuziConfiguration& live,
                                     const DuziAppProfileSet& liveAppRings);
// The same for bytes already read (the part after choosing and reading).
DuziSetupImportStep setupImportStep(std::string_view bytes, const DuziConfiguration& live,
                                    const DuziAppProfileSet& liveAppRings);

// The text of a failed setup read; the bytes let an unreadable file be classified.
std::string setupFailureText(const DuziSetupFailure& failure, std::string_view bytes);

// After the user agreed to add an app-ring file met in a setup import: imports it into the set (only
// on success is the set changed). The outcome when it was added, and the dialog to show: the offer of
// the file's apps when there are any, else "App ring added" with the outcome, or the failure.
struct DuziAppRingAddition {
    std::optional<DuziFileImport::AppDuziOutcome> outcome;
    DuziTransferDialog dialog;
};
DuziAppRingAddition addAppRingFromSetupImport(std::string_view bytes, DuziAppProfileSet& set,
                                              std::string_view ownBundleID);

// "Use this ring for A, B, C and 1 more?" with its message and buttons; none when nothing is offered.
std::optional<DuziTransferDialog> offerImportedAppDuzi(const DuziFileImport::AppDuziOutcome& outcome);

// The summary after the controller applied a parsed setup. `isInstalled` tells whether a bundle
// identifier resolves to an installed app; `files` whether a slot's target exists.
DuziTransferDialog setupImportSummary(const DuziSetupParsed& parsed, const DuziConfiguration& nowConfiguration,
                                      const DuziAppProfileSet& nowAppRings,
                                      const std::function<bool(const std::string&)>& isInstalled,
                                      const FileChecks& files);

// The slots of kind app or file whose non-empty target does not exist: the title (or the target's last
// path component) and " (your rings)" or " (" + app ring name + ")".
std::vector<std::string> missingSlotDescriptions(const DuziConfiguration& configuration,
                                                 const DuziAppProfileSet& appRings, const FileChecks& files);

} // namespace vorn
