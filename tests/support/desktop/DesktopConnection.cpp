/*
 * Looks at and drives an X display as a client of its own: it finds windows, reads their
 * properties and areas, sends pointer and key input, and takes pictures. The search walks down
 * from the root within limits on depth and count, while topLevelOf climbs from a client to its
 * frame. Text and window properties both come through readProperty, and the class and title
 * matching rests on them. Windows may vanish between two requests, so failed requests end in empty
 * or zero results, which relies on the error handler the constructor installs.
 */
#include "DesktopConnection.h"

#include "QtOnXvfb.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cstring>

namespace vorn::test {

namespace {

constexpr long kMaxTextLongs = 256; // 1 KiB of a name or a title is plenty; more is not believed
constexpr int kMaxDepth = 4;         // root → frame → decoration → client is as deep as managers go
// Shared by one whole search, not granted afresh at each level.
constexpr int kMaxWindows = 4000;

// Windows go while they are looked at (an app closing, a frame torn down): a request about one
// that went is no reason to end the test process, as Xlib's own handler would.
int ignoreError(Display*, XErrorEvent*)
{
    return 0;
}

} // namespace

std::string WindowQuery::describe() const
{
    std::string text = "a window";
    if (!wmClass.empty()) text += " of class \"" + wmClass + "\"";
    if (!titleContains.empty()) text += " titled \"…" + titleContains + "…\"";
    return text;
}

DesktopConnection::DesktopConnection(const std::string& displayName) : client_(displayName)
{
    // Xlib keeps one handler for the process, not one per display, so this also covers other Xlib
    // connections and stays after this object is gone.
    XSetErrorHandler(ignoreError);
}

Window DesktopConnection::selectionOwner(const std::string& selection)
{
    return XGetSelectionOwner(display(), XInternAtom(display(), selection.c_str(), False));
}

// `maxLongs` counts 32-bit units whatever the item format, and a longer value is cut there. A
// property that is not set comes back without bytes.
DesktopConnection::Property DesktopConnection::readProperty(Window window, const std::string& name, long maxLongs)
{
    Property property;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const Atom atom = XInternAtom(display(), name.c_str(), False);
    if (XGetWindowProperty(display(), window, atom, 0, maxLongs, False, AnyPropertyType, &property.type, &format,
                           &count, &after, &data) == Success && data) {
        property.format = format;
        // Xlib hands 32-bit items as longs; the rest as bytes or shorts.
        const std::size_t itemSize = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
        // Where long has eight bytes, three 32-bit items fill 24 bytes here, so readers must step
        // by long and not by four.
        property.bytes.assign(reinterpret_cast<char*>(data), count * itemSize);
        property.count = count;
    }
    if (data) XFree(data);
    return property;
}

std::optional<Window> DesktopConnection::windowProperty(Window window, const std::string& name)
{
    const Property property = readProperty(window, name, 1);
    // Pixmap ids are let through as well, since both kinds are single 32-bit resource ids.
    if ((property.type != XA_WINDOW && property.type != XA_PIXMAP) || property.format != 32 || property.count != 1)
        return std::nullopt;
    unsigned long value = 0;
    // Copied out because a string's bytes may not be read as a long in place.
    std::memcpy(&value, property.bytes.data(), sizeof value);
    return static_cast<Window>(value);
}

std::string DesktopConnection::textProperty(Window window, const std::string& name)
{
    const Property property = readProperty(window, name, kMaxTextLongs);
    const Atom utf8 = XInternAtom(display(), "UTF8_STRING", False);
    // Bytes come back as stored, with no conversion between the two encodings; other text types
    // count as no text.
    if ((property.type != utf8 && property.type != XA_STRING) || property.format != 8) return {};
    return property.bytes;
}

std::vector<std::string> DesktopConnection::wmClass(Window window)
{
    // Two NUL-ended names, instance then class.
    const std::string both = textProperty(window, "WM_CLASS");
    std::vector<std::string> names;
    std::size_t start = 0;
    // "mousepad\0Mousepad\0" is 18 bytes: the first end is at 8, the next search starts at 9 and
    // ends at 17, and start 18 stops the loop. A missing last NUL is tolerated.
    while (start < both.size() && names.size() < 2) {
        const auto end = both.find('\0', start);
        names.push_back(both.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return names;
}

// Depth first, each window before its children. The budget is passed by reference, so once it runs
// out in a deep branch the callers above stop at their next window too.
std::optional<Window> DesktopConnection::search(Window window, const WindowQuery& query, int depth, int& budget)
{
    Window rootReturn = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display(), window, &rootReturn, &parent, &children, &count)) return std::nullopt;
    std::vector<Window> kids(children, children + count);
    if (children) XFree(children);
    // Topmost first: the newest of several matching windows is the one a user sees.
    std::reverse(kids.begin(), kids.end());
    for (const Window kid : kids) {
        if (--budget < 0) return std::nullopt;
        XWindowAttributes attributes{};
        // A window that is not viewable is skipped with its subtree, as nothing inside it can be
        // on screen.
        if (!XGetWindowAttributes(display(), kid, &attributes) || attributes.map_state != IsViewable) continue;
        const auto names = wmClass(kid);
        // A window with no class is taken for a frame or decoration and searched further down.
        if (!names.empty()) {
            const bool classMatches = query.wmClass.empty()
                                   || std::find(names.begin(), names.end(), query.wmClass) != names.end();
            std::string title = textProperty(kid, "_NET_WM_NAME");
            if (title.empty()) title = textProperty(kid, "WM_NAME");
            const bool titleMatches = query.titleContains.empty() || title.find(query.titleContains) != std::string::npos;
            if (classMatches && titleMatches) return kid;
            continue; // a client's own children are its widgets, not other clients
        }
        // The root's children are depth 1, so windows at depth 4 are still checked but not their
        // children.
        if (depth < kMaxDepth)
            if (auto found = search(kid, query, depth + 1, budget)) return found;
    }
    return std::nullopt;
}

std::optional<Window> DesktopConnection::findWindow(const WindowQuery& query)
{
    int budget = kMaxWindows;
    return search(root(), query, 1, budget);
}

Window DesktopConnection::topLevelOf(Window window)
{
    for (int depth = 0; depth < kMaxDepth + 1; ++depth) {
        Window rootReturn = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display(), window, &rootReturn, &parent, &children, &count)) return window;
        if (children) XFree(children);
        // The parent is 0 only when the window asked about is the root itself.
        if (parent == rootReturn || parent == 0) return window;
        window = parent;
    }
    return window;
}

// The outer area in root coordinates, border included. An inner corner at (12, 32) with border 2
// and size 100×50 gives (10, 30) and 104×54. A window that has gone gives an empty rectangle.
QRect DesktopConnection::area(Window window)
{
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display(), window, &attributes)) return {};
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(display(), window, root(), 0, 0, &x, &y, &child);
    const int border = attributes.border_width;
    return QRect(x - border, y - border, attributes.width + 2 * border, attributes.height + 2 * border);
}

// Areas run from the bottom window to the top one and may overlap, since the server lists children
// in stacking order.
std::vector<QRect> DesktopConnection::shownAreas()
{
    Window rootReturn = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<QRect> areas;
    if (!XQueryTree(display(), root(), &rootReturn, &parent, &children, &count)) return areas;
    XWindowAttributes screen{};
    XGetWindowAttributes(display(), root(), &screen);
    const QRect whole(0, 0, screen.width, screen.height);
    for (unsigned i = 0; i < count && i < unsigned(kMaxWindows); ++i) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display(), children[i], &attributes) || attributes.map_state != IsViewable) continue;
        // An input-only window shows nothing (a window manager keeps some of them over the screen).
        if (attributes.c_class == InputOnly) continue;
        // Clipping keeps only the part on the screen: a window at x -50 and 200 wide counts from 0
        // to 150, and one wholly outside is dropped.
        const QRect shown = area(children[i]) & whole;
        if (!shown.isEmpty()) areas.push_back(shown);
    }
    if (children) XFree(children);
    return areas;
}

// The result may be None or PointerRoot, which are not windows to ask about.
Window DesktopConnection::inputFocus()
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display(), &focus, &revert);
    return focus;
}

void DesktopConnection::moveTo(int x, int y)
{
    XTestFakeMotionEvent(display(), DefaultScreen(display()), x, y, CurrentTime);
    // Waits until the server has handled the motion, so that what follows sees the pointer in its
    // new place.
    XSync(display(), False);
}

void DesktopConnection::clickAt(int x, int y, unsigned button)
{
    // The button event carries no position of its own: it lands wherever the pointer is, so the
    // move comes first.
    moveTo(x, y);
    XTestFakeButtonEvent(display(), button, True, CurrentTime);
    XSync(display(), False);
    XTestFakeButtonEvent(display(), button, False, CurrentTime);
    XSync(display(), False);
}

void DesktopConnection::typeKeys(const std::vector<KeySym>& keys)
{
    for (const KeySym key : keys) client_.type({}, key);
}

// The whole text is checked before the first stroke, so false means that nothing was typed.
bool DesktopConnection::typeText(const std::string& text)
{
    std::vector<std::pair<KeySym, bool>> strokes; // keysym, with Shift
    for (const char c : text) {
        if (c < ' ' || c > '~') return false;
        const KeySym keysym = c == ' ' ? XK_space : XStringToKeysym(std::string(1, c).c_str());
        if (keysym == NoSymbol || !client_.keyCode(keysym)) return false;
        KeySym lower = 0;
        KeySym upper = 0;
        // 'A' equals its upper case and differs from its lower case, so it needs Shift; 'a' does
        // not. A digit has no case, so only its place on the key decides: '7' needs no Shift where
        // it is the key's first level.
        XConvertCase(keysym, &lower, &upper);
        // A letter's upper case, or a symbol that sits on a key's shifted level.
        const bool shifted = (keysym == upper && lower != upper)
                          || XkbKeycodeToKeysym(display(), client_.keyCode(keysym), 0, 0) != keysym;
        strokes.emplace_back(keysym, shifted);
    }
    for (const auto& [keysym, shifted] : strokes) {
        if (shifted) client_.type({XK_Shift_L}, keysym);
        else client_.type({}, keysym);
    }
    return true;
}

QImage DesktopConnection::screenshot(const QRect& wanted)
{
    // The whole root is grabbed and then cut. A null rectangle keeps the full picture, and parts
    // of `wanted` beyond the screen are filled with zero pixels.
    return vorn::test::screenshot(client_).copy(wanted);
}

} // namespace vorn::test
