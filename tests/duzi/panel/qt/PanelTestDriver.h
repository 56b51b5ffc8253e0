#pragma once
// What an end-to-end test of the ring panel does as a person would: a second X client that holds
// Ctrl+Alt+Q, moves the pointer, clicks and looks at the screen, beside the panel it drives.
// Mixed into a GoogleTest fixture; the pointer positions assume the ring opened at (512, 384).

#include "PanelTestHost.h"

#include <QImage>

#include <memory>
#include <string>
#include <utility>

namespace vorn::test {

class TestClient;

// The ring "Main" of six apps: Files, Terminal, Browser, Mail, Music and Notes.
DuziConfiguration sixAppRing();

class PanelTestDriver {
public:
    PanelTestDriver();
    ~PanelTestDriver();

    // The client that types and clicks, on `display`.
    void openClient(const std::string& display);
    // The panel on `display` holding the shortcut, with the pointer resting at the screen's centre.
    void openHost(const std::string& display, DuziConfiguration config, const std::string& logPath,
                  DuziDesignPieces* pieces = nullptr, DuziBackdropCapture captureBackdrop = {});
    // The panel and the client go, and their windows with them.
    void closeAll();

    void key(unsigned long symbol, bool press); // an X KeySym
    void click(int x, int y);
    void pressShortcut();
    void releaseShortcut();
    // Clicks until the ring closes, at most three times: on a loaded machine a stall of the main thread
    // can move the click grace on between the wait and the press, and a click inside it is ignored.
    bool clickUntilClosed(int x, int y);
    bool shown();

    int countLines(const std::string& prefix) const;
    std::string closedReason() const;
    // The pixel position of seat `slot` of the ring opened at (512, 384).
    std::pair<int, int> seat(int slot) const;

    QImage screenshot();
    // Keeps the screen as test-artifacts/<name>; the ring is there: the pixel at its centre is not the
    // empty screen's black.
    void saveScreenshot(const std::string& name, int ringX = 512, int ringY = 384);

    std::unique_ptr<TestClient> client;
    std::unique_ptr<PanelTestHost> host;
};

} // namespace vorn::test
