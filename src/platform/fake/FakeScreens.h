#pragma once
// Screens a test sets by hand; one full-HD main screen to begin with, the pointer at its centre.

#include "platform/ScreenInfo.h"

namespace vorn {

class FakeScreens final : public ScreenInfo {
public:
    std::vector<ScreenDescription> screens() const override { return attached; }
    std::optional<ScreenPoint> pointer() const override { return pointerAt; }

    std::vector<ScreenDescription> attached{{"main", {0, 0, 1920, 1080}, 1.0, 60, true}};
    std::optional<ScreenPoint> pointerAt = ScreenPoint{960, 540};
};

} // namespace vorn
