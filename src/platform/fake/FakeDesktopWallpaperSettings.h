#pragma once
// The wallpaper a desktop's settings name, as a test sets it: the same answer for every monitor,
// with a picture of its own for the dark scheme where the test gives one.

#include "platform/DesktopWallpaperSettings.h"

namespace vorn {

class FakeDesktopWallpaperSettings final : public DesktopWallpaperSettings {
public:
    std::optional<DesktopWallpaperChoice> choice(const std::string&, bool dark) override
    {
        if (dark && darkAnswer) return darkAnswer;
        return answer;
    }

    std::optional<DesktopWallpaperChoice> answer;     // none: no setting names a wallpaper
    std::optional<DesktopWallpaperChoice> darkAnswer; // none: the dark scheme shows `answer` too
};

} // namespace vorn
