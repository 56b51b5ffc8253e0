#pragma once
// The test desktop's own X connection: what a test asks of the screen (selection owners, windows
// by class or title, their frames, the focus) and what it does there as a user would, through XTest
// (a click that the window manager sees, keys the focused window gets). Everything read from the
// server was written by other programs, so it is read bounded and checked.

#include "WindowQuery.h"

#include <QImage>
#include <QRect>

// Xlib last: its macros break Qt's headers.
#include "X11TestSupport.h"

#include <optional>
#include <string>
#include <vector>

namespace vorn::test {

class DesktopConnection {
public:
    // Sets Xlib's error handler, which is the process's, to one that lets errors pass: a window
    // asked about may be gone by then, and that is no reason to end the test program.
    explicit DesktopConnection(const std::string& displayName);

    Display* display() const { return client_.display(); }
    Window root() const { return client_.root(); }
    TestClient& client() { return client_; }

    Window selectionOwner(const std::string& selection);
    // A mapped window that manages a client (one with WM_CLASS), searched below the root; none
    // when no such window is there now.
    std::optional<Window> findWindow(const WindowQuery& query);
    // The window the client is shown in: its window manager's frame, or itself without one.
    Window topLevelOf(Window window);
    // Where the window is on the screen, from its outer edge.
    QRect area(Window window);
    // Mapped children of the root that cover some of the screen.
    std::vector<QRect> shownAreas();
    std::optional<Window> windowProperty(Window window, const std::string& name);
    std::string textProperty(Window window, const std::string& name); // UTF8_STRING or STRING, bounded
    std::vector<std::string> wmClass(Window window);                  // instance, class
    Window inputFocus();

    void clickAt(int x, int y, unsigned button = 1);
    void moveTo(int x, int y);
    void typeKeys(const std::vector<KeySym>& keys);
    // Printable ASCII only (Shift for what needs it); false, with nothing typed, for anything else.
    bool typeText(const std::string& text);

    QImage screenshot(const QRect& area);

private:
    struct Property {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        std::string bytes;
    };
    // At most `maxLongs` 32-bit units of it: what other programs wrote is not read whole on trust.
    Property readProperty(Window window, const std::string& name, long maxLongs);
    std::optional<Window> search(Window window, const WindowQuery& query, int depth, int& budget);

    TestClient client_;
};

} // namespace vorn::test
