// When the watchdog lets the desktop go: only after a ping stayed unanswered for the whole stall
// time while something was held (or just after), once per stall, and the answer that ends the stall
// is told apart from an ordinary one.

#include "program/DesktopStallWatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vorn;
using Step = DesktopStallWatch::Step;

namespace {

// One event at a time: "hold", "free" (the hold ends), "answer" (the last ping is answered), or a
// look at the given time, with the step it must give.
struct Event {
    double at;
    std::string what; // "hold", "free", "answer", "look"
    Step expected = Step::sleep;
    bool backFromStall = false; // for "answer"
};

struct Scenario {
    const char* name;
    std::vector<Event> events;
};

} // namespace

TEST(DesktopStallWatch, LetsGoOnlyOfAHeldDesktopWhoseMainThreadStaysSilent)
{
    const DesktopStallWatch::Timing timing{.tick = 0.1, .stalledAfter = 1.4, .linger = 2.0};
    const std::vector<Scenario> scenarios = {
        {"nothing held: nothing watched", {{0, "look", Step::sleep}, {10, "look", Step::sleep}}},
        {"an answering main thread is never released",
         {{0, "hold"},
          {0, "look", Step::ping},
          {0.05, "answer", {}, false},
          {0.1, "look", Step::ping},
          {1.4, "look", Step::wait},
          {1.45, "answer", {}, false},
          {1.5, "look", Step::ping}}},
        {"a silence of the whole stall time is released once, and its answer says so",
         {{0, "hold"},
          {0, "look", Step::ping},
          {1.39, "look", Step::wait},
          {1.4, "look", Step::release},
          {1.5, "look", Step::wait},
          {9, "look", Step::wait},
          {9.5, "answer", {}, true},
          {9.6, "look", Step::ping},
          {9.7, "answer", {}, false}}},
        {"the fading windows are watched a while after the hold ends",
         {{0, "hold"},
          {0, "look", Step::ping},
          {0.01, "answer", {}, false},
          {1, "free"},
          {2.9, "look", Step::ping},
          {4.3, "look", Step::release},
          {4.4, "answer", {}, true},
          {4.5, "look", Step::sleep}}},
        {"a stall that began while held is released even after the hold ended",
         {{0, "hold"}, {0, "look", Step::ping}, {0.5, "free"}, {5, "look", Step::release}, {5.1, "answer", {}, true}}},
        {"an answer to an older ping does not end the wait for the newer",
         {{0, "hold"}, {0, "look", Step::ping}, {0.2, "answer", {}, false}, {0.3, "answer", {}, false}, {0.3, "look", Step::ping}}},
    };
    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        DesktopStallWatch watch(timing);
        std::vector<double> pings;
        for (const Event& event : scenario.events) {
            SCOPED_TRACE(event.what + " at " + std::to_string(event.at));
            if (event.what == "hold") watch.setHeld(true, event.at);
            else if (event.what == "free") watch.setHeld(false, event.at);
            else if (event.what == "answer") EXPECT_EQ(watch.answered(pings.empty() ? -1 : pings.back()), event.backFromStall);
            else {
                const Step step = watch.step(event.at);
                EXPECT_EQ(step, event.expected);
                if (step == Step::ping) pings.push_back(event.at);
            }
        }
    }
}
