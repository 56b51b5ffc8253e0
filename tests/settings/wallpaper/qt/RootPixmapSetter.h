#pragma once
// A wallpaper setter for tests: a pixmap of two colour halves published on the root window under
// _XROOTPMAP_ID (or removed again), as desktop setters do.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace vorn::test {

inline Pixmap publishRootPixmap(Display* display, int width, int height, unsigned long left, unsigned long right)
{
    const Window root = DefaultRootWindow(display);
    const Pixmap pixmap = XCreatePixmap(display, root, static_cast<unsigned>(width), static_cast<unsigned>(height),
                                        static_cast<unsigned>(DefaultDepth(display, DefaultScreen(display))));
    GC gc = XCreateGC(display, pixmap, 0, nullptr);
    XSetForeground(display, gc, left);
    XFillRectangle(display, pixmap, gc, 0, 0, static_cast<unsigned>(width / 2), static_cast<unsigned>(height));
    XSetForeground(display, gc, right);
    XFillRectangle(display, pixmap, gc, width / 2, 0, static_cast<unsigned>(width - width / 2), static_cast<unsigned>(height));
    XFreeGC(display, gc);
    const unsigned long id = pixmap;
    XChangeProperty(display, root, XInternAtom(display, "_XROOTPMAP_ID", False), XA_PIXMAP, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&id), 1);
    XSync(display, False);
    return pixmap;
}

inline void removeRootPixmap(Display* display)
{
    XDeleteProperty(display, DefaultRootWindow(display), XInternAtom(display, "_XROOTPMAP_ID", False));
    XSync(display, False);
}

} // namespace vorn::test
