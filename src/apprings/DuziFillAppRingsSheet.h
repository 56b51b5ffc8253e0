#pragma once
// The sheet that fills every app's copy of one main ring with that app's own commands, as plain
// rules: its rows with their status lines and controls, the footer's summary and button, the
// confirmation asked before a fill, the fill itself through the app-ring set's one edit step with its
// log line, and when the sheet closes and which app ring it then shows. The rows are worked out again
// on every read from the live app-ring set and the main configuration; the sheet keeps nothing.

#include "apprings/DuziAppRingFill.h"
#include "model/DuziAppProfileSet.h"
#include "model/DuziConfiguration.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// The question asked before a fill; the window shows it as a glass dialog.
struct DuziFillQuestion {
    std::string title;
    std::string message;
    std::string confirmTitle = "Fill";
    std::string cancelTitle = "Cancel";
    std::string symbol = "wand.and.sparkles";
    std::function<void()> onConfirm;
};

// What the sheet needs of the controller and the window.
struct DuziFillSheetHost {
    // The user's own configuration: the stashed one while an app ring is edited.
    std::function<DuziConfiguration()> mainConfiguration;
    std::function<DuziAppProfileSet()> appProfiles;
    // The app-ring set's one edit step.
    std::function<void(const std::function<void(DuziAppProfileSet&)>&)> editAppProfiles;
    // One line at level "info" to the log file only.
    std::function<void(std::string_view line)> logInfo;
    std::function<void(DuziFillQuestion)> ask;
    DuziDesktopCategories categories;
};

class DuziFillAppRingsSheet {
public:
    static constexpr std::string_view heading = "Fill app rings";
    static constexpr std::string_view noRowsText = "No app has its own ring yet.";
    static constexpr double disabledOpacity = 0.35;

    DuziFillAppRingsSheet(Uuid duziID, DuziFillSheetHost host, std::function<void()> onClose,
                          std::function<void(const Uuid&)> onShow);

    const Uuid& duziID() const { return duziID_; }
    std::string ringName() const;
    std::string subtitle() const;
    std::vector<DuziFillRow> rows() const;
    std::vector<DuziFillRow> fillableRows() const;

    static bool isFillable(const DuziFillState& state);
    static std::string statusLine(const DuziFillState& state);

    std::string summary() const;
    std::string fillButtonTitle() const;
    bool fillButtonEnabled() const;
    double fillButtonOpacity() const { return fillButtonEnabled() ? 1.0 : disabledOpacity; }

    // The confirmation for the chosen rows; none when no row is chosen.
    std::optional<DuziFillQuestion> question(const std::vector<DuziFillRow>& chosen) const;
    // A row's "Fill" and the footer's button: ask, and fill on confirmation.
    void askToFillRow(const std::string& bundleID);
    void askToFillAll();
    // The confirmation: fills, logs, and closes and shows the first filled app ring when any was.
    void fill(const DuziRingIDs& profileIDs);
    // "Done" and Escape.
    void close();

private:
    static void fillAndFinish(const Uuid& duziID, const DuziFillSheetHost& host, const DuziRingIDs& profileIDs,
                              const std::function<void()>& onClose, const std::function<void(const Uuid&)>& onShow);
    void ask(const std::vector<DuziFillRow>& chosen);

    Uuid duziID_;
    DuziFillSheetHost host_;
    std::function<void()> onClose_;
    std::function<void(const Uuid&)> onShow_;
};

} // namespace vorn
