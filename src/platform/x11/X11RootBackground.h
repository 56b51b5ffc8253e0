#pragma once
// The desktop picture on X11: the root window's background pixmap that desktop setters publish in
// _XROOTPMAP_ID (else ESETROOT_PMAP_ID). The identity names the pixmap, its size and the area, so a
// new wallpaper (a new pixmap) is read again. No published pixmap means no picture.

#include "platform/DesktopPicture.h"

namespace vorn {

class X11Connection;

class X11RootBackground final : public DesktopPicture {
public:
    explicit X11RootBackground(X11Connection& connection) : connection_(connection) {}

    std::optional<std::string> identity(const ScreenFrame& area) override;
    std::optional<DesktopPictureImage> pixels(const ScreenFrame& area, int maxWidth) override;

private:
    struct Pixmap {
        unsigned long id = 0;
        int width = 0;
        int height = 0;
    };
    std::optional<Pixmap> rootPixmap();

    X11Connection& connection_;
};

} // namespace vorn
