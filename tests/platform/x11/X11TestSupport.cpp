/*
 * Plays the part of another X client on a connection of its own: it fakes key strokes through
 * XTest, makes windows and writes the properties that applications and window managers publish.
 * The constructor opens the connection, every other method works on it and the destructor closes
 * it. Each action ends in XSync, so the server has processed it when the method returns and a test
 * can go straight on to what the action caused.
 */
#include "X11TestSupport.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <stdexcept>

namespace vorn::test {

TestClient::TestClient(const std::string& displayName) : display_(XOpenDisplay(displayName.c_str()))
{
    // The destructor does not run for an object whose constructor threw, so XCloseDisplay never
    // gets a null display.
    if (!display_) throw std::runtime_error("cannot open " + displayName);
}

TestClient::~TestClient()
{
    XCloseDisplay(display_);
}

void TestClient::key(KeySym keysym, bool press)
{
    // XTest wants key codes, and both q and Q name the same key: a capital needs Shift pressed as
    // a modifier of its own.
    XTestFakeKeyEvent(display_, keyCode(keysym), press ? True : False, CurrentTime);
    XSync(display_, False);
}

void TestClient::type(const std::vector<KeySym>& modifiers, KeySym keySym)
{
    for (const KeySym modifier : modifiers) key(modifier, true);
    key(keySym, true);
    key(keySym, false);
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) key(*it, false);
}

Window TestClient::createWindow(int x, int y, int width, int height, const std::string& instance,
                                const std::string& wmClass)
{
    XSetWindowAttributes attributes{};
    attributes.background_pixel = WhitePixel(display_, DefaultScreen(display_));
    const Window window = XCreateWindow(display_, root(), x, y, width, height, 0, CopyFromParent, InputOutput,
                                        CopyFromParent, CWBackPixel, &attributes);
    // The class is set before the window is mapped, so whoever reacts to the mapping can already
    // read it.
    if (!instance.empty() || !wmClass.empty()) {
        XClassHint hint;
        hint.res_name = const_cast<char*>(instance.c_str());
        hint.res_class = const_cast<char*>(wmClass.c_str());
        XSetClassHint(display_, window, &hint);
    }
    XMapRaised(display_, window);
    XSync(display_, False);
    return window;
}

void TestClient::setCardinal(Window window, const char* property, unsigned long value)
{
    // Xlib takes format 32 data as an array of long, even where a long has 64 bits; a 32-bit
    // variable here would be read past its end.
    const long data = static_cast<long>(value);
    XChangeProperty(display_, window, XInternAtom(display_, property, False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&data), 1);
    XSync(display_, False);
}

void TestClient::setAtoms(Window window, const char* property, const std::vector<const char*>& values)
{
    std::vector<long> atoms;
    for (const char* value : values) atoms.push_back(static_cast<long>(XInternAtom(display_, value, False)));
    XChangeProperty(display_, window, XInternAtom(display_, property, False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(atoms.data()), static_cast<int>(atoms.size()));
    XSync(display_, False);
}

void TestClient::setUtf8(Window window, const char* property, const std::string& value)
{
    // Format 8 counts bytes, not characters: "é" has length 2.
    XChangeProperty(display_, window, XInternAtom(display_, property, False), XInternAtom(display_, "UTF8_STRING", False),
                    8, PropModeReplace, reinterpret_cast<const unsigned char*>(value.data()), static_cast<int>(value.size()));
    XSync(display_, False);
}

void TestClient::setActiveWindow(Window window)
{
    const long data = static_cast<long>(window);
    // This only changes the property on the root window; the keyboard focus stays where it is
    // until focus() moves it.
    XChangeProperty(display_, root(), XInternAtom(display_, "_NET_ACTIVE_WINDOW", False), XA_WINDOW, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&data), 1);
    XSync(display_, False);
}

void TestClient::focus(Window window)
{
    // The server refuses the focus to a window that is not viewable, so the window has to be
    // mapped first.
    XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
    XSync(display_, False);
}

void TestClient::warpPointer(int x, int y)
{
    XWarpPointer(display_, None, root(), 0, 0, 0, 0, x, y);
    XSync(display_, False);
}

} // namespace vorn::test
