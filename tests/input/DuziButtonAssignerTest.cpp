/*
 * Drives DuziButtonAssigner through whole assignments without a mouse. Rig stands in for
 * everything the assigner is wired to: it keeps the handler of the running capture, answers who
 * holds a button and whether applying worked, and records events and log lines. A test calls
 * start, then press with the outcome a capture would report, and compares what was recorded.
 * Refusals lead to another round of listening, while an assignment, a time-out, a block or an
 * unavailable target ends the run.
 */
#include "input/DuziButtonAssigner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorn {
namespace {

using E = DuziAssignEvent;
using O = DuziRatchetOutcome;

// The wiring lambdas hold a pointer to this object, so a Rig has to stay where it was made; the
// tests build a fresh one for each scenario.
struct Rig {
    std::function<void(const O&)> pending; // the running capture's handler
    std::vector<double> captures;
    int captureCancels = 0;
    std::map<std::int64_t, std::string> held;          // button -> holder
    std::vector<DuziAssignApplyResult> applyResults;   // answered in turn; `set` when empty
    std::vector<std::pair<std::optional<std::int64_t>, std::optional<DuziHIDSignature>>> applied;
    std::vector<std::string> lines;
    std::vector<E> events;
    // Declared last so that the members its lambdas use are constructed before it and destroyed
    // after it.
    DuziButtonAssigner assigner{[this] {
        DuziButtonAssigner::Wiring w;
        w.capture = [this](double s, std::function<void(const O&)> h) {
            captures.push_back(s);
            pending = std::move(h);
        };
        w.cancelCapture = [this] { ++captureCancels; };
        // Looks at mouse buttons only: an input without a button number counts as free.
        w.holder = [this](const DuziPressedInput& in, const DuziAssignTarget&) -> std::optional<std::string> {
            if (in.button && held.contains(*in.button)) return held[*in.button];
            return std::nullopt;
        };
        w.apply = [this](const DuziAssignTarget&, std::optional<std::int64_t> b, std::optional<DuziHIDSignature> d) {
            applied.push_back({b, d});
            // A default result means the assignment was stored, so tests prepare an answer only
            // when they want something else.
            if (applyResults.empty()) return DuziAssignApplyResult{};
            auto r = applyResults.front();
            // Answers are used up in order, which lets one test give different results to
            // successive presses.
            applyResults.erase(applyResults.begin());
            return r;
        };
        w.log = [this](const std::string& l) { lines.push_back(l); };
        return w;
    }()};

    void start(DuziAssignTarget target)
    {
        assigner.start(std::move(target), [this](const E& e) { events.push_back(e); }, 30);
    }
    void press(const O& outcome)
    {
        // The handler is copied first because running it may start the next capture, which assigns
        // pending while the old function would still be executing.
        auto handler = pending;
        handler(outcome);
    }
};

const DuziAssignTarget ring = DuziAssignTarget::duzi(Uuid::parse("7E1B2A3C-0000-4000-8000-000000000001").value(),
                                                      DuziMouseRole::global);

// Each row plays its presses one after the other and pins both the event kinds and the exact log
// lines.
TEST(DuziButtonAssigner, Sequences)
{
    struct Case {
        const char* name;
        DuziAssignTarget target;
        std::vector<O> presses;
        std::vector<E::Kind> events;
        std::vector<std::string> lines;
    };
    // Buttons count from 0 but an unnamed one is shown counting from 1, so 39 is logged as Button
    // 40. In the left button row one press gives two events, leftButton and a new listening,
    // before the next press is assigned.
    const std::vector<Case> cases = {
        {"a free button is assigned", ring, {O::standard(3)}, {E::Kind::listening, E::Kind::assigned},
         {"assign: start global button of a ring", "assign: assigned Back button to global button of a ring"}},
        {"left button listens again", ring, {O::notBindable(0), O::standard(4)},
         {E::Kind::listening, E::Kind::leftButton, E::Kind::listening, E::Kind::assigned},
         {"assign: start global button of a ring", "assign: left button pressed, not bindable",
          "assign: assigned Forward button to global button of a ring"}},
        {"a button past 31 is named, not called the left one", ring, {O::notBindable(39), O::standard(4)},
         {E::Kind::listening, E::Kind::listening, E::Kind::assigned},
         {"assign: start global button of a ring", "assign: Button 40 pressed, not bindable",
          "assign: assigned Forward button to global button of a ring"}},
        {"right button for the stand-in is refused", DuziAssignTarget::remap(), {O::standard(1)},
         {E::Kind::listening, E::Kind::refused, E::Kind::listening},
         {"assign: start the Middle button stand-in", "assign: right button refused as a middle click"}},
        {"time-out ends it", DuziAssignTarget::app("org.example.Mail"), {O::notExposed("late")},
         {E::Kind::listening, E::Kind::timedOut},
         {"assign: start an application's own ring button", "assign: ended (timed out, nothing received)"}},
        {"blocked ends it", ring, {O::blocked("allow")}, {E::Kind::listening, E::Kind::blocked},
         {"assign: start global button of a ring", "assign: ended (blocked)"}},
        {"a device button is named with its device", ring, {O::hid({12, 0xE9, "Trail"})},
         {E::Kind::listening, E::Kind::assigned},
         {"assign: start global button of a ring",
          "assign: assigned Media button 0xE9 · Trail to global button of a ring"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.start(c.target);
        for (const auto& p : c.presses) rig.press(p);
        std::vector<E::Kind> kinds;
        for (const auto& e : rig.events) kinds.push_back(e.kind);
        EXPECT_EQ(kinds, c.events);
        EXPECT_EQ(rig.lines, c.lines);
        // Builds a list of the same length filled with 30, so however many captures a row needs, a
        // restarted one must get the full time again.
        EXPECT_EQ(rig.captures, std::vector<double>(rig.captures.size(), 30.0));
    }
}

TEST(DuziButtonAssigner, HeldAndRefusedInputsKeepListening)
{
    Rig rig;
    rig.held[3] = "Work's mouse button";
    rig.start(ring);
    rig.press(O::standard(3));
    // The refusal is followed by a new listening event, so the last event is not the refusal; that
    // one sits at index 1.
    EXPECT_EQ(rig.events.back(), (E{E::Kind::listening}));
    EXPECT_EQ(rig.events[1], (E{E::Kind::refused, "Back button", "Work's mouse button", {}}));
    // A button held elsewhere is refused before anything is applied.
    EXPECT_TRUE(rig.applied.empty());

    rig.applyResults = {{DuziAssignApplyResult::Kind::refused, "set as the Middle button"}};
    rig.press(O::standard(4));
    // Index 3, since the events so far are listening, refused, listening, refused, listening. This
    // refusal comes from apply, not from the holder check, and still keeps the run going.
    EXPECT_EQ(rig.events[3], (E{E::Kind::refused, "Forward button", "set as the Middle button", {}}));
    EXPECT_TRUE(rig.assigner.isActive());

    rig.applyResults = {{DuziAssignApplyResult::Kind::unavailable, {}}};
    rig.press(O::standard(5));
    // Unlike a refusal, an unavailable target ends the run, and the event carries a text for the
    // user.
    EXPECT_EQ(rig.events.back(), (E{E::Kind::unavailable, {}, {}, "Finish editing the app’s ring first."}));
    EXPECT_FALSE(rig.assigner.isActive());
}

TEST(DuziButtonAssigner, TheRightButtonNeedsConfirmation)
{
    Rig rig;
    rig.start(ring);
    rig.assigner.confirmRightButton(true); // nothing pending: nothing happens
    EXPECT_TRUE(rig.applied.empty());
    // Kept because declining later starts a new capture that replaces pending.
    auto capture = rig.pending;
    rig.press(O::standard(1));
    EXPECT_EQ(rig.events.back().kind, E::Kind::confirmRightButton);
    // While the question is open the assigner must take nothing from the capture that raised it,
    // even a button that would otherwise be assigned.
    capture(O::standard(4)); // a late outcome of the finished capture
    EXPECT_TRUE(rig.applied.empty());

    // Declining does not end the run: it listens again, which is why the right button can be
    // pressed a second time below.
    rig.assigner.confirmRightButton(false);
    EXPECT_EQ(rig.lines.back(), "assign: right button declined");
    EXPECT_EQ(rig.events.back().kind, E::Kind::listening);
    rig.press(O::standard(1));
    rig.assigner.confirmRightButton(true);
    ASSERT_EQ(rig.applied.size(), 1u);
    // Applied once, as button 1, and only after the confirmation.
    EXPECT_EQ(rig.applied[0].first, 1);
    EXPECT_EQ(rig.events.back(), (E{E::Kind::assigned, "Right button", {}, {}}));
}

TEST(DuziButtonAssigner, StartAndCancelSilenceTheEarlierCapture)
{
    Rig rig;
    std::vector<E> first;
    // Started directly and not through rig.start, so the first run has its own observer and its
    // own time of 15 seconds.
    rig.assigner.start(ring, [&](const E& e) { first.push_back(e); }, 15);
    EXPECT_EQ(rig.captures, std::vector<double>{15});
    auto old = rig.pending;
    rig.start(DuziAssignTarget::remap());
    // The observer of the replaced run hears that it was cancelled; later events go to the new
    // one.
    EXPECT_EQ(first.back().kind, E::Kind::cancelled);
    EXPECT_EQ(rig.captureCancels, 1);
    // An outcome delivered through the old handler must not be taken for an answer to the new run.
    old(O::standard(3));
    EXPECT_TRUE(rig.applied.empty());

    auto current = rig.pending;
    rig.assigner.cancel();
    EXPECT_EQ(rig.events.back().kind, E::Kind::cancelled);
    EXPECT_EQ(rig.lines.back(), "assign: cancelled");
    // The same holds after a cancel: a handler that outlives its run has no effect.
    current(O::standard(3));
    EXPECT_TRUE(rig.applied.empty());
    rig.assigner.cancel(); // idle: nothing more
    // One cancel came from the restart and one from the explicit cancel; the idle cancel did not
    // reach the capture again.
    EXPECT_EQ(rig.captureCancels, 2);
}

} // namespace
} // namespace vorn
