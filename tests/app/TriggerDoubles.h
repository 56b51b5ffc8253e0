// Recording stand-ins for the trigger tests: the ring panel, the app rings an opening consults, the
// button tables handed to the input devices, permissions, and a log that keeps its lines.
#pragma once

#include "TempFolder.h"
#include "app/ports/DuziButtonBindings.h"
#include "diagnostics/ProgramLog.h"
#include "diagnostics/DuziLogFile.h"
#include "app/ports/DuziOpenAppRings.h"
#include "app/ports/DuziPermissionChecks.h"
#include "duzi/panel/DuziPanel.h"
#include "platform/SystemLog.h"

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace vorn::test::triggers {

// Stands in for the ring panel. Calls that open a ring or report an input are recorded, while the
// questions about its state are answered from fields that the test sets.
class RecordingPanel final : public DuziPanel {
public:
    struct Call {
        std::string what; // "present" or "toggle"
        Uuid ring;
        // Held by value, so a recorded call keeps the configuration it was made with when the test
        // edits its own later.
        DuziConfiguration configuration;
        DuziTriggerKind trigger;
        std::optional<int> screen;
    };
    std::vector<Call> calls;
    // Opening a ring does not set this. A test that needs a ring on screen sets it, and
    // rootDuziID() and isShowingRing() then agree.
    std::optional<Uuid> shown;
    // What trigger() returns. Tests set it to the button they treat as held, so that the release
    // of that button is recognised.
    DuziTriggerKind held = DuziTriggerKind::programmatic();
    int releases = 0;
    std::vector<DuziHIDSignature> lost;
    std::optional<double> pressedAt;

    void presentDuzi(const DuziGroup& ring, const DuziConfiguration& config, DuziTriggerKind trigger,
                     std::optional<int> screen) override
    {
        calls.push_back({"present", ring.id, config, trigger, screen});
    }
    void toggleDuzi(const DuziGroup& ring, const DuziConfiguration& config, DuziTriggerKind trigger,
                    std::optional<int> screen) override
    {
        calls.push_back({"toggle", ring.id, config, trigger, screen});
    }
    void closeDuzi(std::string_view, bool, bool) override {}
    void triggerReleased() override { ++releases; }
    void inputDeviceLost(const DuziHIDSignature& signature) override { lost.push_back(signature); }
    void prewarm(const DuziGroup&, const DuziConfiguration&, DuziWarmPictures) override {}
    std::optional<Uuid> rootDuziID() const override { return shown; }
    bool isShowingRing() const override { return shown.has_value(); }
    DuziTriggerKind trigger() const override { return held; }
    // Both times lie in the distant past, so no ring seems to have opened or closed a moment ago.
    double openedAt() const override { return distantPast; }
    double closedAt() const override { return distantPast; }
    void setPressedAt(std::optional<double> time) override { pressedAt = time; }
};

// Keeps the latest button tables and lets a test call their handlers directly, in place of an
// input device.
class RecordingBindings final : public DuziButtonBindings {
public:
    std::map<std::int64_t, Press> mouse;
    std::unordered_map<DuziHIDSignature, Press> devices;
    // Empty until the first setMouseBindings(). Calling it earlier throws std::bad_function_call.
    std::function<void(std::int64_t)> mouseRelease;
    std::function<void(const DuziHIDSignature&)> deviceRelease;
    std::function<void(const DuziHIDSignature&)> deviceLost;
    // Tells a table that was never handed over from one handed over empty.
    int mouseCalls = 0;
    int deviceCalls = 0;

    void setMouseBindings(std::map<std::int64_t, Press> presses, std::function<void(std::int64_t)> onRelease) override
    {
        // Replaces the old table as a whole, so a button missing from the new one is no longer
        // bound.
        mouse = std::move(presses);
        mouseRelease = std::move(onRelease);
        ++mouseCalls;
    }
    void setDeviceBindings(std::unordered_map<DuziHIDSignature, Press> presses,
                           std::function<void(const DuziHIDSignature&)> onRelease,
                           std::function<void(const DuziHIDSignature&)> onLost) override
    {
        devices = std::move(presses);
        deviceRelease = std::move(onRelease);
        deviceLost = std::move(onLost);
        ++deviceCalls;
    }
};

// By default input is trusted and devices cannot be read. Both fields can be changed during a
// test, and the next question gets the new answer.
class FixedPermissions final : public DuziPermissionChecks {
public:
    bool trusted = true;
    bool devices = false;
    bool isTrustedForInput() const override { return trusted; }
    bool canReadDevices() const override { return devices; }
};

// App rings as a table: which apps have a usable app ring and what it opens.
class FakeOpenAppRings final : public DuziOpenAppRings {
public:
    std::optional<DuziOpenApp> app;
    // Answers both appBeingEdited() and isEditingAppRing(), so the two cannot contradict each
    // other.
    std::optional<std::string> edited;
    bool on = true;
    std::vector<std::string> switchedOff;
    std::map<std::string, std::pair<DuziGroup, DuziConfiguration>> ready; // app -> what its ring opens
    std::map<std::string, std::string> outcomes;                           // app -> reason when not ready
    std::vector<std::string> wantsMaking;
    std::vector<std::string> made;
    std::vector<std::string> recent;

    std::optional<DuziOpenApp> appForOpen() override { return app; }
    // Treats any app as running, whatever the identifier, with a fixed name.
    std::optional<DuziOpenApp> runningApp(const std::string& bundleID) override { return DuziOpenApp{bundleID, "Running"}; }
    std::optional<std::string> appBeingEdited() const override { return edited; }
    bool isEditingAppRing() const override { return edited.has_value(); }
    bool appRingsOn() const override { return on; }
    bool isSwitchedOff(const std::string& b) const override
    {
        return std::find(switchedOff.begin(), switchedOff.end(), b) != switchedOff.end();
    }
    // An app with a reason for not being ready still has a profile. The on switch and switchedOff
    // play no part here.
    bool hasProfile(const std::string& b) const override { return ready.contains(b) || outcomes.contains(b); }
    bool wantsMakeOnOpen(const std::string& b, const DuziConfiguration&) const override
    {
        return std::find(wantsMaking.begin(), wantsMaking.end(), b) != wantsMaking.end();
    }
    // Records the wish and creates nothing: the app does not become ready unless the test adds it.
    void makeOnOpen(const DuziOpenApp& a, const DuziConfiguration&) override { made.push_back(a.bundleID); }
    void noteRecent(const std::string& b) override { recent.push_back(b); }
    std::optional<std::pair<DuziGroup, DuziConfiguration>>
    statusForOpen(const DuziGroup&, const DuziConfiguration&, const std::optional<std::string>& b) const override
    {
        // The same three conditions come first in openOutcome(), so an app has a ring to open here
        // exactly when the outcome there is "ready".
        if (!b || !on || isSwitchedOff(*b)) return std::nullopt;
        const auto found = ready.find(*b);
        // Wrapping the found pair in std::optional gives the two branches a common type.
        return found == ready.end() ? std::nullopt : std::optional(found->second);
    }
    // The first condition that applies names the reason. An app that is switched off while app
    // rings are off as a whole gives "app-rings-off", and one listed in both tables gives "ready".
    std::string openOutcome(const DuziGroup&, const DuziConfiguration&, const std::optional<std::string>& b) const override
    {
        if (!b) return "no-app";
        if (!on) return "app-rings-off";
        if (isSwitchedOff(*b)) return "app-switched-off";
        if (ready.contains(*b)) return "ready";
        const auto found = outcomes.find(*b);
        // An app found in neither table counts as one without an assignment.
        return found == outcomes.end() ? "no-assignment" : found->second;
    }
};

class KeptSystemLog final : public SystemLog {
public:
    std::vector<std::string> lines;
    // Every type is enabled, so no message is held back before it can be recorded.
    bool isEnabled(SystemLogType) const override { return true; }
    // Copies the text, because a string_view does not keep the characters it points to alive.
    void write(SystemLogType, std::string_view message) override { lines.emplace_back(message); }
};

// A log facade over a kept system log and a real log file in a temporary folder.
struct KeptLog {
    // The order of the members matters: the file is created in this folder and the log is built on
    // system and file. Destruction runs in reverse, so the file is gone before its folder.
    TempFolder folder;
    KeptSystemLog system;
    DuziLogFile file{folder.path(), "/home/test"};
    ProgramLog log{system, file};

    // The log file's text so far.
    std::string fileText()
    {
        // Lines may still be waiting to be written, so they are flushed before the file is opened
        // for reading.
        file.flush();
        std::ifstream in(file.currentPath());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Looks for the text within single lines, so a part that spans two messages is not found.
    bool systemHas(std::string_view part) const
    {
        for (const auto& line : system.lines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
};

} // namespace vorn::test::triggers
