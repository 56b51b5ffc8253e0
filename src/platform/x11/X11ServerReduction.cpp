#include "platform/x11/X11ServerReduction.h"

#include "platform/x11/X11Connection.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrender.h>

#include <cstdio>
#include <vector>

namespace vorn {

namespace {

// The server's resources of one capture, freed in reverse order whatever happens.
struct Resources {
    Display* display = nullptr;
    std::vector<Picture> pictures;
    std::vector<Pixmap> pixmaps;

    ~Resources()
    {
        for (auto it = pictures.rbegin(); it != pictures.rend(); ++it) XRenderFreePicture(display, *it);
        for (auto it = pixmaps.rbegin(); it != pixmaps.rend(); ++it) XFreePixmap(display, *it);
    }
};

// Source pixel = 2 × destination pixel + offset: a destination pixel's centre falls midway between
// four source pixel centres.
void halveInto(Display* display, Picture source, Picture target, int offsetX, int offsetY, int width, int height)
{
    XTransform transform{};
    transform.matrix[0][0] = XDoubleToFixed(2);
    transform.matrix[0][2] = XDoubleToFixed(offsetX);
    transform.matrix[1][1] = XDoubleToFixed(2);
    transform.matrix[1][2] = XDoubleToFixed(offsetY);
    transform.matrix[2][2] = XDoubleToFixed(1);
    XRenderSetPictureTransform(display, source, &transform);
    XRenderSetPictureFilter(display, source, FilterBilinear, nullptr, 0);
    XRenderComposite(display, PictOpSrc, source, None, target, 0, 0, 0, 0, 0, 0, static_cast<unsigned>(width),
                     static_cast<unsigned>(height));
}

} // namespace

X11ServerReduction::X11ServerReduction(X11Connection& connection) : connection_(connection) {}

bool X11ServerReduction::available()
{
    if (state_ == 0) {
        int eventBase = 0, errorBase = 0;
        Display* display = connection_.display();
        state_ = display && XRenderQueryExtension(display, &eventBase, &errorBase) ? 1 : -1;
        if (state_ < 0)
            std::fprintf(stderr, "vorn: the X server has no RENDER extension; the picture behind a glass ring is read at "
                                 "full size, which makes opening it slower\n");
    }
    return state_ > 0;
}

bool X11ServerReduction::read(const ScreenArea& area, int divisor, const PixmapReader& readPixmap)
{
    if ((divisor != 2 && divisor != 4) || area.width <= 0 || area.height <= 0 || !available()) return false;
    Display* display = connection_.display();
    const int screen = DefaultScreen(display);
    Visual* visual = DefaultVisual(display, screen);
    const int depth = DefaultDepth(display, screen);
    XRenderPictFormat* format = XRenderFindVisualFormat(display, visual);
    if (!format) return false;

    Resources resources;
    resources.display = display;
    bool drawn = false;
    int width = area.width, height = area.height;
    Pixmap last = None;
    {
        X11Connection::ErrorTrap trap(connection_, true);
        XRenderPictureAttributes attributes{};
        attributes.subwindow_mode = IncludeInferiors; // the windows on the root, as the screen shows them
        attributes.repeat = RepeatPad;                // an odd last row or column repeats itself
        Picture source = XRenderCreatePicture(display, connection_.root(), format, CPSubwindowMode | CPRepeat, &attributes);
        resources.pictures.push_back(source);
        int offsetX = area.x, offsetY = area.y;
        for (int reduced = 1; reduced < divisor; reduced *= 2) {
            width = (width + 1) / 2, height = (height + 1) / 2;
            const Pixmap pixmap = XCreatePixmap(display, connection_.root(), static_cast<unsigned>(width),
                                                static_cast<unsigned>(height), static_cast<unsigned>(depth));
            resources.pixmaps.push_back(pixmap);
            XRenderPictureAttributes padded{};
            padded.repeat = RepeatPad;
            const Picture target = XRenderCreatePicture(display, pixmap, format, CPRepeat, &padded);
            resources.pictures.push_back(target);
            halveInto(display, source, target, offsetX, offsetY, width, height);
            source = target, last = pixmap;
            offsetX = offsetY = 0;
        }
        // The read waits for the server's answer, and with it every error of the requests above: asked
        // after it, the trap needs no round trip of its own. A failed drawing throws the read away.
        const bool read = readPixmap(last, visual, depth, ScreenArea{0, 0, width, height});
        drawn = read && !trap.failed();
    }
    return drawn;
}

} // namespace vorn
