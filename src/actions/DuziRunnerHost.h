#pragma once
// What the action runner works with, handed in by the program or a test. The user-facing feedback
// (haptic, beep, error sound, the short failure message) goes through the small interface below and
// the log through the program's one log, so that the runner holds no window and no sound of its own.

#include "actions/DuziApprovals.h"
#include "actions/DuziConfirmer.h"
#include "actions/DuziMenuPressing.h"
#include "actions/DuziRunEngine.h"
#include "base/Scheduler.h"
#include "diagnostics/DuziLog.h"
#include "platform/FrontAppSource.h"
#include "platform/KeySender.h"
#include "platform/Workspace.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

struct DuziAction;

class DuziRunnerFeedback {
public:
    virtual ~DuziRunnerFeedback() = default;
    // Whether the configuration wants the success tap and the failure beep, read at each use.
    virtual bool playsFeedback() const = 0;
    virtual void haptic() = 0;
    virtual void beep() = 0;
    // The ring's "error" sound; it obeys the sounds setting itself.
    virtual void playErrorSound() = 0;
    // The one-line failure message, replacing one still shown.
    virtual void showFailure(const std::string& message, double seconds) = 0;
    // Whether any panel of the program (ring, catcher, message, card, lock) is on screen.
    virtual bool anyOwnPanelVisible() const = 0;
};

struct DuziRunnerHost {
    Scheduler& main;
    Workspace& workspace;
    KeySender* keys = nullptr;         // none: no display to type on
    FrontAppSource* frontApps = nullptr;
    DuziMenuPressing& menuCommands;
    DuziRunnerFeedback& feedback;
    DuziLog& log;
    DuziRunEngine& engine;
    DuziApprovals& approvals;
    DuziConfirmer& confirmer;
    std::vector<std::string> trustedAppFolders;
    DuziFileTypes fileTypes;                                 // empty: judged by the extension list alone
    std::function<bool()> toggleKeyboardLock;                // empty: the keyboard cannot be locked
    std::function<void(const DuziAction&)> showSlotInSettings; // may be empty
    std::function<void()> openSettings;                      // may be empty
    std::string ownDesktopID = "vorn";                       // the program's own desktop entry
    std::string ownExecutable;                               // the program's own file, when known
};

} // namespace vorn
