#pragma once
// What the troubleshooting sheet says: the checks (what the desktop gives, Actions, the file manager's
// selection, a way to open the ring, open at login), the report a user pastes into a support request,
// the copied logs around it, and the common problems with their answers. Built from plain facts the
// program reads from the controller and the system; the texts leave the program, so their lines,
// labels and order are fixed. Nothing here names a ring, an app, a slot or a file.

#include "model/DuziAppProfileSet.h"
#include "model/DuziConfiguration.h"
#include "model/DuziRunCensus.h"
#include "platform/DesktopAccess.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// Whether the program may read the file manager's selection.
enum class DuziFileManagerAccess { allowed, denied, notAsked, notRunning, other };

struct DuziTroubleshootingFacts {
    const DuziConfiguration* global = nullptr; // the main configuration (put aside while an app ring is edited)
    const DuziConfiguration* live = nullptr;   // what is on screen now (an app ring while it is edited)
    const DuziAppProfileSet* appRings = nullptr;
    bool trustedForInput = false;
    bool canReadDevices = false;
    DesktopAccessState access;                 // the accessibility bus, the mice's device nodes, the session
    bool opensAtLogin = false;
    std::optional<bool> remapIsDevice;         // none: no middle-button stand-in; true: a device button
    DuziRunCensus census;                      // over the global configuration and every app ring
    std::function<DuziFileManagerAccess()> fileManagerAccess; // asked only when it matters
    std::string version;                       // "1.4"
    std::string build;                         // "57"
    std::string systemName;                    // "Debian GNU/Linux 12 (bookworm)"
};

struct DuziTroubleshootingCheck {
    enum class Status { good, attention, info };
    // accessibility turns the desktop's accessibility on; inputMonitoring copies the device rule's commands.
    enum class Fix { none, accessibility, inputMonitoring, automation, openAtLogin };

    std::string id;
    std::string title;
    std::string detail;
    Status status = Status::info;
    std::optional<std::string> fixTitle; // the button shows only with a title
    Fix fix = Fix::none;
};

struct DuziCommonProblem {
    std::string question;
    std::string answer;
};

class DuziTroubleshooting {
public:
    static constexpr std::string_view logMarker = "----- LOG (oldest first) -----";

    static std::vector<DuziTroubleshootingCheck> checks(const DuziTroubleshootingFacts& facts);
    static std::string reportText(const DuziTroubleshootingFacts& facts);
    static std::string actionsSummary(const DuziTroubleshootingFacts& facts);
    static std::string duziLine(const DuziGroup& ring);
    // The report, the machine lines and the log excerpt, which is scrubbed first.
    static std::string logsText(const std::string& report, const std::string& displays,
                                std::optional<double> memoryBytes, const std::string& machine, const std::string& log);
    // The log with what could name an app, a window or a file replaced by "…": reverse-domain names
    // (desktop-file ids and the like), paths that start with "/" or "~", and quoted text.
    static std::string scrubbedLog(std::string_view log);
    static std::vector<DuziCommonProblem> commonProblems();
};

} // namespace vorn
