#pragma once
// The General page's three whole-setup operations as the page runs them: export the setup to a file,
// import a setup file in place of the current one (after a preview and the user's confirmation), and
// the confirmation of resetting everything. Plain C++: the panels come through a DuziFileChooser,
// every question and report is a glass dialog of the prompt centre, and the controller is reached
// through DuziSetupHost. Every failure ends in exactly one report and changes nothing.

#include "apprings/DuziFileChooser.h"
#include "base/FileChecks.h"
#include "base/Uuid.h"
#include "model/DuziSetupParsed.h"
#include "settings/general/DuziSetupFlows.h"
#include "settings/general/DuziSetupHost.h"
#include "kit/DuziPromptCenter.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vorn {

class DesktopAppIndex;
struct DuziTransferDialog;
namespace DuziFileImport {
struct AppDuziOutcome;
}

struct DuziSetupExchangeServices {
    DuziSetupHost& controller;
    DuziPromptCenter& prompts;
    DuziFileChooser& chooser;
    const FileChecks& files;                                   // the import summary's slots that point nowhere
    std::function<bool(const std::string& appID)> isInstalled; // an app of this id is installed; empty: every app is
    std::optional<std::string> shortVersion;                   // for the file's "exportedBy"
    std::optional<std::string> build;
    std::string ownAppID = "vorn";                             // never offered an imported app ring
    std::function<void()> resetEverything;                     // what confirming "Reset everything?" runs
    // After an import: select this first ring (none without rings), no slot, and the rings page's first
    // sub-tab.
    std::function<void(std::optional<Uuid> firstRing)> importedSelection;
    // Where the setup an import or a reset replaces is kept first, as a setup file the user can import
    // again; none keeps no copy. A copy that cannot be written stops the replacement.
    std::optional<std::string> keptSetupsFolder;
    // Asks whether an added app ring shall be used for the apps its file names (the App rings page's
    // offer); empty: the exchange asks with a dialog of its own.
    std::function<void(const DuziFileImport::AppDuziOutcome&)> offerImportedAppRing;
};

// The import summary's test whether an app is installed on Linux: a desktop entry with that id exists
// in the XDG applications folders. The folders are read again on the first question after each import.
std::function<bool(const std::string& appID)> desktopEntryExists(DesktopAppIndex& index);

// "$XDG_DATA_HOME/vorn/Replaced setups" (the data home defaulting to ~/.local/share); none without either.
std::optional<std::string> standardKeptSetupsFolder();

class DuziSetupExchange final : public DuziSetupFlows {
public:
    explicit DuziSetupExchange(DuziSetupExchangeServices services);
    ~DuziSetupExchange() override;
    DuziSetupExchange(const DuziSetupExchange&) = delete;
    DuziSetupExchange& operator=(const DuziSetupExchange&) = delete;

    // The Export… button: the save panel, then exportSetup.
    void chooseExportFile() override;
    void exportSetup(const std::string& path);
    // The Import… button: the open panel, then importSetup.
    void chooseImportFile() override;
    // Checks the size, reads and parses the file, and asks "Replace your setup?" (or offers an app-ring
    // file as an app ring); a failure is reported.
    void importSetup(const std::string& path);
    // The replace dialog's confirmation.
    void applyImportedSetup(const DuziSetupParsed& parsed);
    // The "Hard Reset…" button.
    void confirmResetEverything() override;

private:
    void report(const std::string& text);
    void show(const DuziTransferDialog& dialog, std::function<void()> onConfirm = {});
    void offerAppRing(std::string bytes);
    void addAppRing(const std::string& bytes);
    // Writes the setup about to be replaced into the kept-setups folder. The file's path when written,
    // none without a folder, or the reason it could not be written.
    struct KeptCopy {
        std::optional<std::string> path;
        std::optional<std::string> failure;
    };
    KeptCopy keepCurrentSetup(const std::string& occasion);
    // Runs `work` only while this exchange exists: dialogs may outlive the page.
    std::function<void()> whileAlive(std::function<void()> work);

    DuziSetupExchangeServices services_;
    std::shared_ptr<DuziSetupExchange*> self_;
};

} // namespace vorn
