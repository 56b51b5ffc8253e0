#include "settings/wallpaper/DuziRootPictureCapturer.h"

#include "settings/wallpaper/DuziWallpaperPicture.h"

namespace vorn {

std::optional<DesktopPictureImage> DuziRootPictureCapturer::captureNow(const ScreenFrame& frame)
{
    if (!(frame.width > 0) || !(frame.height > 0)) return std::nullopt;
    // Reduced while it is read (never more than the capture width), then brought to the capture size
    // exactly: a screen narrower than that is enlarged.
    const auto read = picture_.pixels(frame, DuziWallpaperPicture::kCaptureWidth);
    if (!read) return std::nullopt;
    return DuziWallpaperPicture::fromCapture(*read, frame.width, frame.height);
}

std::optional<std::string> DuziRootPictureCapturer::pictureIdentity(const DuziWallpaperScreen& screen)
{
    return picture_.identity(screen.frame);
}

void DuziRootPictureCapturer::capture(const DuziWallpaperScreen& screen, DuziWallpaperImageDone done)
{
    auto picture = captureNow(screen.frame);
    main_.post([done = std::move(done), picture = std::move(picture)]() mutable { done(std::move(picture)); });
}

} // namespace vorn
