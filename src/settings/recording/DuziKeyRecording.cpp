#include "settings/recording/DuziKeyRecording.h"

#include <algorithm>
#include <array>

namespace vorn {

DuziKeyRecordingOutcome DuziKeyRecording::judge(const DuziKeyEvent& event, std::uint64_t mask, DuziPlainKeys plainKeys)
{
    using Step = DuziKeyRecordingOutcome::Step;
    // Holding or letting go of a modifier alone says nothing yet.
    if (event.type != DuziKeyEvent::Type::keyDown) return {};
    if (event.keyCode == escapeKeyCode) return {Step::cancel, {}};
    const std::uint64_t modifiers = event.modifiers & mask;
    if (modifiers == 0 && plainKeys == DuziPlainKeys::passedOver) return {};
    return {Step::record, DuziKeystroke{event.keyCode, modifiers}};
}

bool DuziKeyRecording::carriesFunctionFlag(std::uint16_t keyCode)
{
    static constexpr std::array<std::uint16_t, 30> codes = {
        123, 124, 125, 126,                                         // arrows
        122, 120, 99, 118, 96, 97, 98, 100, 101, 109, 103, 111,     // F1-F12
        105, 107, 113, 106, 64, 79, 80, 90,                         // F13-F20
        115, 119, 116, 121,                                         // Home, End, Page Up, Page Down
        117, 114,                                                   // forward delete, Help
    };
    return std::find(codes.begin(), codes.end(), keyCode) != codes.end();
}

} // namespace vorn
