#pragma once
// Runs a run slot: a shortcut, a Quick Action or a shell command. It checks what is to run, asks before a
// run that is not confirmed on this computer (and remembers the answer), gathers the clipboard and
// the file manager's selection where the run needs them, starts the tool as a child process with a
// time-out and turns the outcome into one sentence for the failure reporter. At most one reporter
// runs per run, on the main thread; a cancelled confirmation runs neither.
//
// The engine must outlive the runs it starts (the program keeps one for its whole life).

#include "actions/DuziApprovals.h"
#include "actions/DuziConfirmer.h"
#include "actions/DuziFinderSelection.h"
#include "actions/DuziOutcomeStatus.h"
#include "actions/DuziQuickActions.h"
#include "actions/DuziTerminalLaunch.h"
#include "base/Scheduler.h"
#include "model/DuziRunSpec.h"
#include "platform/AppWindowInfo.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace vorn {

class FrontAppSource;
class WindowActivation;

struct DuziRunEngineServices {
    Scheduler& main;
    DuziApprovals& approvals;
    DuziConfirmer& confirmer;
    FrontAppSource* frontApps = nullptr;            // none: no file manager is ever in front
    std::function<std::string()> readClipboard;     // empty: the clipboard reads as empty
    std::shared_ptr<DuziFileSelectionSource> selection;
    DuziEnvironment environment;                    // the program's own
    std::string home;
    DuziTerminalSettings terminal;
    DuziQuickActionSettings quickActions;
    double shortcutTimeout = 300;
    double commandTimeout = 120;
    std::string shell; // the command shell (DuziLoginShell); empty: the user's
    // Puts text on the clipboard; false when it could not. Empty: "Copy path" cannot copy.
    std::function<bool(const std::string&)> writeClipboard;
    // Gives the keyboard back to the window that was in front before a confirmation. None: the
    // run goes on without waiting for it.
    WindowActivation* windows = nullptr;
    // Whether a window is a file manager's. Empty: DuziActionEngine::isFileManagerWindow.
    std::function<bool(const AppWindowInfo&)> isFileManager;
    // How long a confirmed run waits for that window to be in front again before it goes on anyway.
    double focusDeadline = 1.0;
};

namespace DuziActionEngine {

// The desktop ids of file managers whose window counts as "the file manager in front".
extern const std::set<std::string, std::less<>> fileManagerIDs;
bool isFileManager(std::string_view bundleIdentifier);
// A file manager's window: its desktop entry (found in `applicationFolders`, the XDG ones when
// empty) lists FileManager among its Categories; a window with no desktop entry is judged by the
// well-known ids above.
bool isFileManagerWindow(const AppWindowInfo& window, const std::vector<std::string>& applicationFolders = {});

// At most 200 characters, no control characters, and no "/" in a Quick Action's name.
bool isValidRunName(DuziRunSpec::Engine engine, std::string_view trimmed);

std::string emptyRunText(DuziRunSpec::Engine engine);
// A shortcut slot (stored, or from a setup made elsewhere) where no shortcuts tool is installed.
inline constexpr std::string_view noShortcutsToolText = "This computer has no Shortcuts tool to run this shortcut.";
inline constexpr std::string_view invalidNameText = "This button\u2019s name for what it runs is not valid.";

// The question asked before an unconfirmed run. A command is shown whole, in the detail.
DuziConfirmationText runConfirmation(DuziRunSpec::Engine engine, std::string_view trimmed);

std::vector<std::string> shortcutArguments(std::string_view name, const std::vector<std::string>& files);

// The failure sentence of a finished run, or none for success.
std::optional<std::string> finishShortcut(std::string_view name, const DuziOutcomeStatus& status);
std::optional<std::string> finishCommand(const DuziOutcomeStatus& status);

} // namespace DuziActionEngine

class DuziRunEngine {
public:
    using Success = std::function<void()>;
    using Failure = std::function<void(const std::string&)>;

    explicit DuziRunEngine(DuziRunEngineServices services);

    void run(const DuziRunSpec& spec, Success success, Failure failure);

    // The context a run really uses: a Quick Action that takes no items runs without the selection.

    const DuziRunEngineServices& services() const { return services_; }

private:
    struct Request {
        DuziRunSpec::Engine engine;
        std::string text; // trimmed
        DuziRunSpec::Context context;
        DuziRunSpec::Show show;
        Success success;
        Failure failure;
    };

    std::string commandShell() const;
    void dispatch(const std::shared_ptr<Request>& request);
    // Activates `front` again (a window of this program needs nothing) and calls `then` once it is
    // in front, or at the deadline.
    void giveFocusBack(const std::optional<AppWindowInfo>& front, std::function<void()> then);
    void waitForFront(std::uint64_t window, double deadline, std::function<void()> then);
    void start(const std::shared_ptr<Request>& request, DuziRunContext context);
    void startShortcut(const std::shared_ptr<Request>& request, const DuziRunContext& context);
    void startCommand(const std::shared_ptr<Request>& request, const DuziRunContext& context);

    DuziRunEngineServices services_;
};

} // namespace vorn
