#pragma once
// Assigns a mouse or device button by pressing it: captures the next press (through the button
// search), checks who holds it, asks before taking the right button, and hands the result to the
// controller to store. Progress reaches the page as events; every step goes to the log with the
// prefix "assign: ". Main thread only.

#include "input/DuziMouseRole.h"
#include "input/DuziRatchetOutcome.h"
#include "model/DuziHIDSignature.h"
#include "base/Uuid.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vorn {

struct DuziAssignTarget {
    enum class Kind { duzi, app, remap };
    Kind kind = Kind::remap;
    Uuid ring;               // duzi
    DuziMouseRole role = DuziMouseRole::automatic; // duzi
    std::string bundleID;    // app

    static DuziAssignTarget duzi(Uuid id, DuziMouseRole role) { return {Kind::duzi, id, role, {}}; }
    static DuziAssignTarget app(std::string bundle) { return {Kind::app, {}, DuziMouseRole::automatic, std::move(bundle)}; }
    static DuziAssignTarget remap() { return {}; }

    // "mouse button of a ring", "the Middle button stand-in", ...
    std::string description() const;
    friend bool operator==(const DuziAssignTarget&, const DuziAssignTarget&) = default;
};

// A button as pressed: a standard button number or a device button.
struct DuziPressedInput {
    std::optional<std::int64_t> button;
    std::optional<DuziHIDSignature> device;
    friend bool operator==(const DuziPressedInput&, const DuziPressedInput&) = default;
};

struct DuziAssignEvent {
    enum class Kind { assigned, refused, timedOut, blocked, unavailable, listening, leftButton, confirmRightButton,
                      cancelled };
    Kind kind = Kind::listening;
    std::string name;   // assigned, refused
    std::string holder; // refused
    std::string text;   // timedOut, blocked, unavailable
    friend bool operator==(const DuziAssignEvent&, const DuziAssignEvent&) = default;
};

struct DuziAssignApplyResult {
    enum class Kind { refused, set, unavailable };
    Kind kind = Kind::set;
    std::string holder; // refused
    friend bool operator==(const DuziAssignApplyResult&, const DuziAssignApplyResult&) = default;
};

class DuziButtonAssigner {
public:
    using Progress = std::function<void(const DuziAssignEvent&)>;
    struct Wiring {
        std::function<void(double seconds, std::function<void(const DuziRatchetOutcome&)>)> capture;
        std::function<void()> cancelCapture;
        std::function<std::optional<std::string>(const DuziPressedInput&, const DuziAssignTarget&)> holder;
        std::function<DuziAssignApplyResult(const DuziAssignTarget&, std::optional<std::int64_t>,
                                            std::optional<DuziHIDSignature>)>
            apply;
        std::function<std::string(const DuziPressedInput&)> nameOf;
        std::function<void(const std::string&)> log;
    };

    static constexpr double defaultSeconds = 30.0;
    static inline const std::string unavailableText = "Finish editing the app’s ring first.";

    explicit DuziButtonAssigner(Wiring wiring, double seconds = defaultSeconds);

    bool isActive() const { return target_.has_value(); }
    void start(DuziAssignTarget target, Progress progress, double seconds);
    void confirmRightButton(bool yes);
    void cancel();

private:
    void reset();
    void listen();
    void handle(const DuziRatchetOutcome& outcome);
    void consider(const DuziPressedInput& input);
    void applyInput(const DuziPressedInput& input);
    void report(const DuziAssignEvent& event) const;
    void log(const std::string& line) const;
    std::string nameOf(const DuziPressedInput& input) const;

    Wiring wiring_;
    std::optional<DuziAssignTarget> target_;
    Progress progress_;
    double seconds_;
    int generation_ = 0;
    std::optional<DuziPressedInput> pendingRight_;
    std::shared_ptr<DuziButtonAssigner*> self_;
};

} // namespace vorn
