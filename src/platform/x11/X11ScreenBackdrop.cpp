/*
 * Builds an RGBA picture of a part of the screen. capture clips the area to the screen, then reads
 * the root window, or with a compositing manager paints the desktop picture and the windows over
 * each other. captureReduced lets the server shrink the root first and falls back to the base
 * class where that does not work. The window and root reads end in readInto, which fetches the
 * pixels and has blit convert them to opaque RGBA bytes. The shared image holds one read at a
 * time, so each must be released before the next.
 */
#include "platform/x11/X11ScreenBackdrop.h"

#include "platform/x11/X11CompositorWatch.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11ServerReduction.h"
#include "platform/x11/X11SharedImage.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <set>
#include <string>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace vorn {

namespace {

// The defaults describe pixels laid out as 0x00RRGGBB and hold when neither the image nor the
// visual names all three masks.
struct Masks {
    unsigned long red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF;
};

// Gives the position of the mask's lowest set bit: 0x00FF00 gives 8. An empty mask gives 0, as the
// loop would otherwise find no bit to stop at.
int shiftOf(unsigned long mask)
{
    int shift = 0;
    while (mask && !((mask >> shift) & 1u)) ++shift;
    return shift;
}

// Scales a colour field of some width to 0..255. With the 5-bit mask 0xF800 the shift is 11 and
// the field's maximum 31, so a value of 16 becomes 16 * 255 / 31 = 131. An empty mask gives 0,
// which also avoids a division by zero.
std::uint8_t component(unsigned long pixel, unsigned long mask, int shift)
{
    if (!mask) return 0;
    const unsigned long field = mask >> shift;
    return static_cast<std::uint8_t>(((pixel >> shift) & field) * 255 / field);
}

// Takes the three masks from one source together, the image before the visual, so that a
// half-filled set is not mixed with another.
Masks masksOf(const XImage* image, const Visual* visual)
{
    Masks m;
    if (image->red_mask && image->green_mask && image->blue_mask) {
        m.red = image->red_mask;
        m.green = image->green_mask;
        m.blue = image->blue_mask;
    } else if (visual && visual->red_mask && visual->green_mask && visual->blue_mask) {
        m.red = visual->red_mask;
        m.green = visual->green_mask;
        m.blue = visual->blue_mask;
    }
    return m;
}

// Copies `image` (w × h) into `out` (outWidth wide, RGBA) at (dx, dy); a 32-bit window's own alpha
// blends it over what is there (its pixels are premultiplied).
void blit(XImage* image, const Masks& masks, bool hasAlpha, int w, int h, DesktopPictureImage& out, int dx, int dy)
{
    const int rs = shiftOf(masks.red), gs = shiftOf(masks.green), bs = shiftOf(masks.blue);
    // In this layout a row can be read directly as 32-bit words. Other layouts go through
    // XGetPixel, which is slower but deals with the image's byte order and pixel size.
    const bool fast = image->bits_per_pixel == 32 && image->byte_order == LSBFirst && masks.red == 0xFF0000 &&
                      masks.green == 0x00FF00 && masks.blue == 0x0000FF;
    for (int y = 0; y < h; ++y) {
        // Rows are bytes_per_line apart, which can be more than the pixels need because of
        // padding.
        const auto* row = reinterpret_cast<const std::uint32_t*>(image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line);
        std::uint8_t* to = &out.rgba[(static_cast<std::size_t>(dy + y) * static_cast<std::size_t>(out.width) + static_cast<std::size_t>(dx)) * 4];
        if (fast && !hasAlpha) {
            // The usual screen: one swizzle a pixel (0x00RRGGBB to R, G, B, 255 in memory), four pixels a
            // step where SSE2 is there.
            int x = 0;
#ifdef __SSE2__
            // Green stays where it is while red and blue trade places: 0x00112233 becomes
            // 0xFF332211, which lies in memory as 11 22 33 FF. The unaligned load and store are
            // needed because neither buffer is sure to start on a 16-byte boundary.
            const __m128i green = _mm_set1_epi32(0xff00), byte = _mm_set1_epi32(0xff), opaque = _mm_set1_epi32(static_cast<int>(0xff000000u));
            for (; x + 4 <= w; x += 4, to += 16) {
                const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
                const __m128i red = _mm_and_si128(_mm_srli_epi32(p, 16), byte), blue = _mm_slli_epi32(_mm_and_si128(p, byte), 16);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_or_si128(_mm_or_si128(opaque, _mm_and_si128(p, green)), _mm_or_si128(red, blue)));
            }
#endif
            // Finishes what the four-pixel steps leave over: for w = 10 they stop at x = 8 and two
            // pixels remain. Without SSE2 it does the whole row.
            for (; x < w; ++x, to += 4) {
                const std::uint32_t pixel = row[x];
                to[0] = static_cast<std::uint8_t>(pixel >> 16), to[1] = static_cast<std::uint8_t>(pixel >> 8),
                to[2] = static_cast<std::uint8_t>(pixel), to[3] = 255;
            }
            continue;
        }
        for (int x = 0; x < w; ++x, to += 4) {
            const unsigned long pixel = fast ? row[x] : XGetPixel(image, x, y);
            const std::uint8_t r = component(pixel, masks.red, rs), g = component(pixel, masks.green, gs),
                               b = component(pixel, masks.blue, bs);
            if (!hasAlpha) {
                to[0] = r, to[1] = g, to[2] = b, to[3] = 255;
                continue;
            }
            // The colour masks do not cover alpha; in a 32-bit window it is taken from the top
            // byte.
            const unsigned a = static_cast<unsigned>((pixel >> 24) & 0xFF);
            // The colour already carries its alpha, so it is added whole and only the pixel below
            // is scaled. With a = 128, r = 100 over 200 gives 100 + 200 * 127 / 255 = 199. The
            // limit matters when a colour is larger than its alpha allows: a = 0 and r = 100 over
            // 200 would be 300 and wrap in a byte.
            to[0] = static_cast<std::uint8_t>(std::min(255u, r + to[0] * (255 - a) / 255));
            to[1] = static_cast<std::uint8_t>(std::min(255u, g + to[1] * (255 - a) / 255));
            to[2] = static_cast<std::uint8_t>(std::min(255u, b + to[2] * (255 - a) / 255));
            to[3] = 255;
        }
    }
}

} // namespace

X11ScreenBackdrop::X11ScreenBackdrop(X11Connection& connection, DesktopPicture* desktopPicture)
    : connection_(connection), desktopPicture_(desktopPicture), shared_(std::make_unique<X11SharedImage>(connection)),
      reduction_(std::make_unique<X11ServerReduction>(connection)),
      compositor_(std::make_unique<X11CompositorWatch>(connection))
{
}

// Defined here because the header only declares the three helper classes, and unique_ptr needs
// their full types to delete them.
X11ScreenBackdrop::~X11ScreenBackdrop() = default;

// Tries shared memory first and falls back to XGetImage. The part is in the drawable's own
// coordinates, and the caller must already have sized the output to hold it at (dx, dy).
bool X11ScreenBackdrop::readInto(unsigned long drawable, void* xVisual, int depth, bool hasAlpha, const ScreenArea& part,
                                 DesktopPictureImage& out, int dx, int dy)
{
    Display* display = connection_.display();
    const Visual* visual = static_cast<const Visual*>(xVisual);
    if (XImage* image = shared_->read(drawable, xVisual, depth, part.x, part.y, part.width, part.height)) {
        blit(image, masksOf(image, visual), hasAlpha, part.width, part.height, out, dx, dy);
        // Releasing wipes and frees the image, so it has to come after blit.
        shared_->release();
        return true;
    }
    X11Connection::ErrorTrap trap(connection_, true);
    XImage* image = XGetImage(display, drawable, part.x, part.y, static_cast<unsigned>(part.width),
                              static_cast<unsigned>(part.height), AllPlanes, ZPixmap);
    // The window may have closed or moved partly off the screen since it was measured, which makes
    // the request fail.
    if (!image || trap.failed()) {
        if (image) XDestroyImage(image);
        return false;
    }
    blit(image, masksOf(image, visual), hasAlpha, part.width, part.height, out, dx, dy);
    // The copy Xlib made goes with the image; wipe it first, as the shared segment is.
    std::fill_n(image->data, static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(image->height), char(0));
    XDestroyImage(image);
    return true;
}

bool X11ScreenBackdrop::compositorRunning()
{
    return compositor_->running();
}

std::optional<ScreenCapture> X11ScreenBackdrop::capture(const ScreenArea& area, const std::vector<std::uint64_t>& ownWindows)
{
    Display* display = connection_.display();
    if (!display) return std::nullopt;
    const int screen = DefaultScreen(display);
    const auto clipped = clipScreenArea(area, DisplayWidth(display, screen), DisplayHeight(display, screen));
    if (!clipped) return std::nullopt;
    // Both paths rely on the clipped area: its size is the size of the picture they allocate.
    return compositorRunning() ? captureWindows(*clipped, ownWindows) : captureRoot(*clipped);
}

std::optional<ScreenCapture> X11ScreenBackdrop::captureReduced(const ScreenArea& area, const std::vector<std::uint64_t>& ownWindows,
                                                               int divisor)
{
    Display* display = connection_.display();
    // The server reduction works on the root's picture, so a composited screen goes to the base
    // class, as does a divisor of 1 that needs no shrinking.
    if (!display || divisor == 1 || compositorRunning()) return ScreenBackdrop::captureReduced(area, ownWindows, divisor);
    if (divisor != 2 && divisor != 4) return std::nullopt;
    const int screen = DefaultScreen(display);
    const auto clipped = clipScreenArea(area, DisplayWidth(display, screen), DisplayHeight(display, screen));
    if (!clipped) return std::nullopt;
    ScreenCapture out;
    // The area stays in full-size screen pixels while the image has the reduced size. An area 101
    // wide gives an image 51 wide for divisor 2, and 26 wide for divisor 4, since each halving
    // rounds up.
    out.area = *clipped;
    out.divisor = divisor;
    // The reduced size is known only when the reader is called, so the buffer is sized in there.
    const bool read = reduction_->read(*clipped, divisor, [&](unsigned long pixmap, void* visual, int depth, const ScreenArea& part) {
        out.image.width = part.width;
        out.image.height = part.height;
        out.image.rgba.resize(static_cast<std::size_t>(part.width) * static_cast<std::size_t>(part.height) * 4);
        return readInto(pixmap, visual, depth, false, part, out.image, 0, 0);
    });
    if (read) return out;
    // The reader may have filled the buffer before a drawing error came to light, so that result
    // is dropped and the capture starts over from the original area.
    return ScreenBackdrop::captureReduced(area, ownWindows, divisor);
}

std::optional<ScreenCapture> X11ScreenBackdrop::captureRoot(const ScreenArea& area)
{
    Display* display = connection_.display();
    const int screen = DefaultScreen(display);
    ScreenCapture out;
    out.area = area;
    out.image.width = area.width;
    out.image.height = area.height;
    out.image.rgba.resize(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height) * 4);
    if (!readInto(connection_.root(), DefaultVisual(display, screen), DefaultDepth(display, screen), false, area, out.image, 0, 0))
        return std::nullopt;
    return out;
}

// Paints layers from the back to the front into one opaque canvas. If neither the desktop picture
// nor a window could be read, there is no capture rather than a black one.
std::optional<ScreenCapture> X11ScreenBackdrop::captureWindows(const ScreenArea& area, const std::vector<std::uint64_t>& ownWindows)
{
    Display* display = connection_.display();
    const Window root = connection_.root();
    ScreenCapture out;
    out.area = area;
    out.image.width = area.width;
    out.image.height = area.height;
    out.image.rgba.assign(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height) * 4, 0);
    for (std::size_t i = 3; i < out.image.rgba.size(); i += 4) out.image.rgba[i] = 255; // black under everything
    bool anything = false;

    if (desktopPicture_) {
        const ScreenFrame frame{static_cast<double>(area.x), static_cast<double>(area.y), static_cast<double>(area.width),
                                static_cast<double>(area.height)};
        if (auto picture = desktopPicture_->pixels(frame, area.width)) {
            // The picture may differ in size from the area, so only the overlap is copied, from
            // the top left corner. The two buffers have their own row lengths, hence a copy row by
            // row; what the picture does not reach stays black.
            const int w = std::min(picture->width, area.width), h = std::min(picture->height, area.height);
            for (int y = 0; y < h; ++y)
                std::copy_n(&picture->rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture->width) * 4],
                            static_cast<std::size_t>(w) * 4,
                            &out.image.rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(area.width) * 4]);
            anything = true;
        }
    }

    // The top-level windows that hold one of ours (a window manager frames them) are left out too.
    std::set<Window> skipped;
    // Walks from each of our windows up to the root and notes every window on the way. For a
    // window 3 inside a frame 2, both are noted; the loop below sees only the root's children and
    // so meets 2.
    for (const std::uint64_t own : ownWindows) {
        Window w = static_cast<Window>(own);
        X11Connection::ErrorTrap trap(connection_, true);
        while (w && w != root) {
            skipped.insert(w);
            Window rootReturn = 0, parent = 0;
            Window* children = nullptr;
            unsigned int count = 0;
            // A window that has closed ends its walk; what was noted so far still counts.
            if (!XQueryTree(display, w, &rootReturn, &parent, &children, &count)) break;
            if (children) XFree(children);
            w = parent;
        }
    }

    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    {
        X11Connection::ErrorTrap trap(connection_, true);
        // Without the window list the desktop picture alone is still a usable result.
        if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count)) return anything ? std::optional(out) : std::nullopt;
    }
    for (unsigned int i = 0; i < count; ++i) { // bottom to top
        const Window window = children[i];
        if (skipped.count(window)) continue;
        // With a trap for each window, one that closes midway is passed over and the rest are
        // still painted.
        X11Connection::ErrorTrap trap(connection_, true);
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, window, &attributes) || trap.failed()) continue;
        // InputOnly windows have no pixels, and asking for their image is an X error.
        if (attributes.map_state != IsViewable || attributes.c_class != InputOutput) continue;
        // The position X reports is the outer corner of the border, while image coordinates start
        // inside it. For an area from 50 to 150 and a window 300 wide at 100 with a border of 2,
        // the inside starts at 102: the part begins at 0, is 48 wide and lands 52 pixels into the
        // picture.
        const int wx0 = attributes.x + attributes.border_width, wy0 = attributes.y + attributes.border_width;
        const int x0 = std::max(area.x, wx0), y0 = std::max(area.y, wy0);
        const int x1 = std::min(area.x + area.width, wx0 + attributes.width);
        const int y1 = std::min(area.y + area.height, wy0 + attributes.height);
        if (x1 <= x0 || y1 <= y0) continue;
        const ScreenArea part{x0 - wx0, y0 - wy0, x1 - x0, y1 - y0};
        // Depth 32 is taken to mean that the window has alpha. A window that cannot be read does
        // not spoil the capture.
        if (readInto(window, attributes.visual, attributes.depth, attributes.depth == 32, part, out.image, x0 - area.x, y0 - area.y))
            anything = true;
    }
    if (children) XFree(children);
    if (!anything) return std::nullopt;
    return out;
}

} // namespace vorn
