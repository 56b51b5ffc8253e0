#pragma once
// Everything the program needs to run chosen slots, made in one place for the program: the
// approvals of this computer (defaults key "vorn.approvedActions.v1"), the message-box
// confirmation, the failure strip, the run engine and the action runner; menu commands are pressed by
// the service handed in.
// Made once on the main thread after the Qt application; lives as long as the program.

#include "actions/DuziActionRunner.h"
#include "actions/qt/DuziMessageBoxConfirmer.h"
#include "actions/qt/DuziQtRunnerFeedback.h"
#include "platform/SelectionCopy.h"
#include "platform/WindowActivation.h"
#include "platform/Workspace.h"

#include <functional>
#include <memory>

namespace vorn {

class Defaults;

struct DuziProgramActionsSetup {
    Scheduler& main;
    Workspace& workspace;                 // opens apps, files and links on the desktop
    Defaults& defaults;
    DuziLog& log;
    KeySender* keys = nullptr;            // none without a display
    FrontAppSource* frontApps = nullptr;
    DuziMenuPressing* menuCommands = nullptr; // none: every menu command is refused as not available
    std::function<bool()> playsFeedback;   // the configuration's feedback switch, read at each use
    std::function<void()> playErrorSound;  // the ring's "error" sound
    DuziQtRunnerFeedback::ShowStrip showFailureStrip; // the program's message strip; none shows nothing
    std::function<bool()> toggleKeyboardLock;
    std::function<void(const DuziAction&)> showSlotInSettings;
    std::function<void()> openSettings;
    std::string ownDesktopID = "vorn";
    std::string ownExecutable;
    // The display's clipboard and window manager: a file manager's selection read through its Copy,
    // and the keyboard given back after a confirmation. None without a display.
    std::shared_ptr<SelectionCopier> selectionCopier;
    std::shared_ptr<WindowActivation> windowActivation;
};

class DuziProgramActions {
public:
    explicit DuziProgramActions(DuziProgramActionsSetup setup);

    DuziActionRunner& runner() { return *runner_; }
    DuziApprovals& approvals() { return *approvals_; }
    DuziRunEngine& engine() { return *engine_; }
    DuziRunnerFeedback& feedback() { return feedback_; }

private:
    DuziMessageBoxConfirmer confirmer_;
    DuziQtRunnerFeedback feedback_;
    DuziUnavailableMenuCommands noMenuCommands_;
    std::shared_ptr<WindowActivation> windowActivation_;
    std::unique_ptr<DuziApprovals> approvals_;
    std::unique_ptr<DuziRunEngine> engine_;
    std::unique_ptr<DuziActionRunner> runner_;
};

} // namespace vorn
