#pragma once
// The About page's update row as plain values: what each updater state shows (the row, its texts,
// its buttons and whether they act), the explanation line under the badge, and the short timers
// around them: "Checking" held for 1.1 s after a check from the version button, "Still checking"
// after 12 s, the failure message for 4 s, the reason updates are off for 5 s from each press. The
// widgets draw `row()` and hand every press back here; every action is one of the updater's.

#include "base/Published.h"
#include "base/Subscription.h"
#include "base/TimerHandle.h"
#include "updates/DuziUpdateState.h"
#include "updates/DuziWhatsNewAsk.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class DuziUpdater;
class Scheduler;

enum class DuziUpdateAction { checkNow, cancel, acceptUpdate, installOnQuit, installAndRelaunch, whatsNew };

struct DuziUpdateButtonModel {
    enum class Kind { icon, pill, update };
    Kind kind = Kind::icon;
    DuziUpdateAction action = DuziUpdateAction::checkNow;
    std::string symbol;                     // icon buttons
    std::optional<std::string> hoverSymbol; // icon buttons
    std::string title;                      // pill and update buttons; for icons the tooltip
    std::string accessibilityLabel;
    std::string hint;
    bool enabled = true;
    bool accent = false;
    friend bool operator==(const DuziUpdateButtonModel&, const DuziUpdateButtonModel&) = default;
};

struct DuziUpdateRowModel {
    enum class Kind { checking, version, offer, download, verifying, restarting, ready, failed, reason };
    Kind kind = Kind::version;
    // checking: the pill's text; version: the button's text; download without progress, verifying,
    // restarting, ready, failed: the label.
    std::string text;
    std::string appVersion;
    std::string newVersion;          // offer
    std::optional<double> progress;  // download
    std::optional<std::string> percent; // download with progress: "42%"
    bool versionEnabled = true;      // version and reason buttons
    double versionOpacity = 1;       // 1, or 0.6 while a check cannot start
    std::string versionTooltip;
    std::string versionAccessibility;
    std::vector<DuziUpdateButtonModel> buttons;
    std::string tooltip;                    // of the whole section
    std::optional<std::string> explanation; // the line under the badge
    friend bool operator==(const DuziUpdateRowModel&, const DuziUpdateRowModel&) = default;
};

// "unavailable", "failed", "idle", …: the case name, payloads left out.
std::string updateStateKey(DuziUpdateState::Kind kind);

class DuziUpdateSectionModel {
public:
    static constexpr double kHoldChecking = 1.1;
    static constexpr double kSlowCheck = 12;
    static constexpr double kFailureShown = 4;
    static constexpr double kOffReasonShown = 5;

    // `presentWhatsNew` may be empty (no window to show the sheet in): the what's-new buttons then do
    // nothing.
    DuziUpdateSectionModel(DuziUpdater& updater, Scheduler& scheduler, std::string appVersion,
                           std::function<void(DuziWhatsNewAsk)> presentWhatsNew);
    ~DuziUpdateSectionModel();
    DuziUpdateSectionModel(const DuziUpdateSectionModel&) = delete;
    DuziUpdateSectionModel& operator=(const DuziUpdateSectionModel&) = delete;

    DuziUpdateRowModel row() const;
    std::string stateKey() const;
    // The updater has its framework and the state is failed, idle or up to date.
    bool canCheck() const;
    // Changes whenever something the row shows may have changed.
    Published<unsigned>& revision() { return revision_; }

    // The section came on screen or left it: the state's timers start, or stop.
    void appeared();
    void disappeared();

    void pressVersion();
    void pressReason();
    void press(DuziUpdateAction action);
    // "showUpdate": opens what's new only while an update is on offer.
    void showUpdatePosted();

    bool slowCheck() const { return slowCheck_; }
    bool showsFailure() const { return showsFailure_; }
    bool showsOffReason() const { return showsOffReason_; }
    bool holdsChecking() const { return holdsChecking_; }

private:
    void stateChanged();
    void restartStateTasks();
    void presentWhatsNew();
    void changed();

    DuziUpdater& updater_;
    Scheduler& scheduler_;
    std::string appVersion_;
    std::function<void(DuziWhatsNewAsk)> presentWhatsNew_;
    Published<unsigned> revision_{0};
    std::vector<Subscription> subscriptions_;
    bool onScreen_ = false;
    bool slowCheck_ = false;
    bool showsFailure_ = false;
    bool showsOffReason_ = false;
    bool holdsChecking_ = false;
    std::string lastKey_;
    TimerHandle failureTask_;
    TimerHandle slowTask_;
    // Tasks that outlive the view's interest (the 1.1 s hold, each 5 s reason) check this first.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace vorn
