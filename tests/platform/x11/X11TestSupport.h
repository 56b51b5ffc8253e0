#pragma once
// Raw Xlib helpers for the X11 tests: a second client that types with XTest, grabs keys or owns
// windows, independent of the code under test.

#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace vorn::test {

class TestClient {
public:
    explicit TestClient(const std::string& displayName);
    ~TestClient();
    TestClient(const TestClient&) = delete;
    TestClient& operator=(const TestClient&) = delete;

    Display* display() const { return display_; }
    Window root() const { return DefaultRootWindow(display_); }
    KeyCode keyCode(KeySym keysym) const { return XKeysymToKeycode(display_, keysym); }

    void key(KeySym keysym, bool press);
    // Presses the modifiers in order, taps the key, releases the modifiers in reverse.
    void type(const std::vector<KeySym>& modifiers, KeySym key);

    Window createWindow(int x, int y, int width, int height, const std::string& instance, const std::string& wmClass);
    void setCardinal(Window window, const char* property, unsigned long value);
    void setAtoms(Window window, const char* property, const std::vector<const char*>& values);
    void setUtf8(Window window, const char* property, const std::string& value);
    void setActiveWindow(Window window); // as a window manager would
    void focus(Window window);
    void warpPointer(int x, int y);
    void sync() { XSync(display_, False); }

private:
    Display* display_;
};

} // namespace vorn::test
