/*
 * Draws a test picture and installs it as a root window background. The first function works on a
 * QImage alone; the second opens an X connection of its own, uploads the pixels into a server-side
 * pixmap and publishes that pixmap's id in root properties. Failures come back as text, and the
 * paths that return one close the connection first if it was opened.
 */
#include "DesktopPicture.h"

#include <QColor>
#include <QPainter>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace vorn::test {

QImage makeDesktopPicture(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        // Brightness falls from 255 in the top row to 135 in the bottom one. The max keeps a
        // picture one pixel high from dividing by zero.
        const int value = 255 - 120 * y / std::max(1, size.height() - 1);
        for (int x = 0; x < size.width(); ++x)
            row[x] = QColor::fromHsv(359 * x / std::max(1, size.width() - 1), 200, value).rgb();
    }
    QPainter painter(&picture);
    painter.setPen(Qt::NoPen);
    constexpr int kStep = 160;
    for (int y = kStep / 2; y < size.height(); y += kStep)
        for (int x = kStep / 2; x < size.width(); x += kStep) {
            // Neighbouring squares differ in hue: a step across adds 1120, which is 40 modulo 360,
            // and a step down adds 480, which is 120.
            painter.setBrush(QColor::fromHsv((x * 7 + y * 3) % 360, 255, 230));
            painter.drawRect(x - 20, y - 20, 40, 40);
        }
    return picture;
}

std::string setRootPicture(const std::string& displayName, const QImage& picture)
{
    Display* display = XOpenDisplay(displayName.c_str());
    if (!display) return "picture: cannot open " + displayName;
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    // The pixmap and the image below are made 24 bits deep, and X refuses a background pixmap
    // whose depth is not the window's.
    if (DefaultDepth(display, screen) != 24) {
        XCloseDisplay(display);
        return "picture: the screen is not 24 bits deep";
    }
    const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    const Pixmap pixmap = XCreatePixmap(display, root, pixels.width(), pixels.height(), 24);
    // A 24-bit TrueColor screen keeps a pixel as 0x00RRGGBB in 32 bits, as Format_RGB32 does.
    XImage* image = XCreateImage(display, DefaultVisual(display, screen), 24, ZPixmap, 0,
                                 const_cast<char*>(reinterpret_cast<const char*>(pixels.constBits())), pixels.width(),
                                 pixels.height(), 32, static_cast<int>(pixels.bytesPerLine()));
    if (!image) {
        XFreePixmap(display, pixmap);
        XCloseDisplay(display);
        return "picture: cannot make an X image";
    }
    const GC gc = XCreateGC(display, pixmap, 0, nullptr);
    XPutImage(display, pixmap, gc, image, 0, 0, 0, 0, pixels.width(), pixels.height());
    XFreeGC(display, gc);
    image->data = nullptr; // the pixels are the QImage's
    XDestroyImage(image);

    XSetWindowBackgroundPixmap(display, root, pixmap);
    XClearWindow(display, root);
    // Xlib takes format 32 property data as an array of long, even where long has 64 bits.
    const long id = static_cast<long>(pixmap);
    for (const char* name : {"_XROOTPMAP_ID", "ESETROOT_PMAP_ID"})
        XChangeProperty(display, root, XInternAtom(display, name, False), XA_PIXMAP, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&id), 1);
    // The pixmap outlives this connection, as the properties promise readers it does.
    XSetCloseDownMode(display, RetainPermanent);
    XSync(display, False);
    XCloseDisplay(display);
    return {};
}

} // namespace vorn::test
