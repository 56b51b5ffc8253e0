/*
 * Checks that a button recording answers at most once and only for the recording that is current.
 * RecorderRig supplies the wiring and keeps the handler given to the device reader, so a test can
 * deliver a press at any moment, even after the recording has ended or was replaced. A device
 * button and a mouse button that arrives as a device give different outcomes.
 */
#include "input/DuziButtonRecorder.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorn {
namespace {

// Copies of deviceReader taken before a new recording starts act as late readers. The recorder
// comes last because its wiring uses the members above.
struct RecorderRig {
    bool deviceAllowed = true;
    std::function<void(const DuziHIDSignature&)> deviceReader;
    int deviceCancels = 0;
    DuziButtonRecorder recorder{[this] {
        DuziButtonRecorder::Wiring w;
        w.startDevice = [this](auto h) { deviceReader = std::move(h); };
        w.cancelDevice = [this] { ++deviceCancels; };
        w.deviceAllowed = [this] { return deviceAllowed; };
        w.standardAllowed = [] { return true; };
        return w;
    }()};
};

using K = DuziButtonRecordingOutcome::Kind;

TEST(DuziButtonRecorder, DeviceButtonsAndMouseButtonsSeenAsDevices)
{
    // Both signatures come from the same device and differ in page and usage; the second is a
    // mouse button, so the outcome points to the other way of setting it.
    for (const auto& [pressed, kind] : {std::pair{DuziHIDSignature{12, 0xE9, "Trail"}, K::device},
                                        std::pair{DuziHIDSignature{9, 4, "Trail"}, K::useSetInstead}}) {
        RecorderRig rig;
        std::vector<DuziButtonRecordingOutcome> outcomes;
        ASSERT_TRUE(rig.recorder.recordDevice([&](const auto& o) { outcomes.push_back(o); }));
        EXPECT_EQ(rig.recorder.active(), DuziButtonRecordingKind::device);
        rig.deviceReader(pressed);
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_EQ(outcomes[0].kind, kind);
        EXPECT_EQ(outcomes[0].signature, pressed);
        EXPECT_FALSE(rig.recorder.active());
        // The reader may still call after the answer was given; the call must be ignored.
        rig.deviceReader(pressed); // a second press: the recording is over
        EXPECT_EQ(outcomes.size(), 1u);
    }
}

TEST(DuziButtonRecorder, OnlyTheCurrentRecordingAnswers)
{
    RecorderRig rig;
    std::vector<int> calls;
    rig.recorder.recordDevice([&](const auto&) { calls.push_back(1); });
    auto first = rig.deviceReader;
    rig.recorder.recordDevice([&](const auto&) { calls.push_back(2); });
    // Starting a second recording cancels the reader of the first.
    EXPECT_EQ(rig.deviceCancels, 1);
    // The first recording's handler now belongs to nobody, so neither callback runs.
    first({12, 1, "x"});
    EXPECT_TRUE(calls.empty());
    auto second = rig.deviceReader;
    rig.recorder.cancel();
    second({12, 1, "x"});
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(rig.deviceCancels, 2);

    rig.deviceAllowed = false;
    // Without permission the start is refused through the return value and no recording becomes
    // active.
    EXPECT_FALSE(rig.recorder.recordDevice([&](const auto&) { calls.push_back(3); }));
    EXPECT_FALSE(rig.recorder.active());
}

} // namespace
} // namespace vorn
