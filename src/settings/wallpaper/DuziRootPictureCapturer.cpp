#include "settings/wallpaper/DuziRootPictureCapturer.h"

#include "settings/wallpaper/DuziWallpaperPicture.h"

#include <climits>

namespace vorn {

std::optional<DesktopPictureImage> DuziRootPictureCapturer::captureNow(const ScreenFrame& frame)
{
    if (!(frame.width > 0) || !(frame.height > 0)) return std::nullopt;
    // At full size: the reduction to the capture size is ours, the same for every source.
    const auto whole = picture_.pixels(frame, INT_MAX);
    if (!whole) return std::nullopt;
    return DuziWallpaperPicture::fromCapture(*whole, frame.width, frame.height);
}

void DuziRootPictureCapturer::capture(const DuziWallpaperScreen& screen, DuziWallpaperImageDone done)
{
    auto picture = captureNow(screen.frame);
    main_.post([done = std::move(done), picture = std::move(picture)]() mutable { done(std::move(picture)); });
}

} // namespace vorn
