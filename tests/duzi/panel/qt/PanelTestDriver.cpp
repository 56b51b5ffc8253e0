#include "PanelTestDriver.h"

#include "QtOnXvfb.h"
#include "model/DuziGroup.h"

#include <gtest/gtest.h>

#undef slots // Qt's keyword; the ring's layers have a field of that name

// Xlib last: its macros (Bool, Status, KeyPress ...) break Qt's headers.
#include "X11TestSupport.h"
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace vorn::test {

namespace {

DuziAction appSlot(const std::string& title)
{
    DuziAction slot = DuziAction::empty();
    slot.kind = DuziActionKind::app;
    slot.title = title;
    slot.target = "/usr/bin/" + title;
    return slot;
}

} // namespace

DuziConfiguration sixAppRing()
{
    DuziConfiguration config;
    DuziGroup ring;
    ring.id = Uuid::random();
    ring.name = "Main";
    ring.layers.push_back(DuziLayer{{appSlot("Files"), appSlot("Terminal"), appSlot("Browser"), appSlot("Mail"), appSlot("Music"), appSlot("Notes")}});
    config.groups = {ring};
    return config;
}

PanelTestDriver::PanelTestDriver() = default;
PanelTestDriver::~PanelTestDriver() = default;

void PanelTestDriver::openClient(const std::string& display) { client = std::make_unique<TestClient>(display); }

void PanelTestDriver::openHost(const std::string& display, DuziConfiguration config, const std::string& logPath,
                               DuziDesignPieces* pieces, DuziBackdropCapture captureBackdrop)
{
    auto x11 = X11Services::open(display);
    ASSERT_TRUE(x11);
    host = std::make_unique<PanelTestHost>(std::move(x11), std::move(config), logPath, pieces, std::move(captureBackdrop));
    ASSERT_TRUE(host->grabbedShortcut());
    client->warpPointer(512, 384);
    client->sync();
    pumpFor(50);
}

void PanelTestDriver::closeAll()
{
    host.reset();
    client.reset();
    pumpFor(20);
}

void PanelTestDriver::key(unsigned long symbol, bool press)
{
    XTestFakeKeyEvent(client->display(), client->keyCode(symbol), press, CurrentTime);
    client->sync();
}

void PanelTestDriver::click(int x, int y)
{
    client->warpPointer(x, y);
    client->sync();
    pumpFor(60);
    // A loaded machine's stalls move the click grace on; a click before it is ignored by design.
    pumpUntil([&] { return host->now() > host->panel.acceptsClicksAfter() + 0.02; }, 3000);
    XTestFakeButtonEvent(client->display(), 1, True, CurrentTime);
    XTestFakeButtonEvent(client->display(), 1, False, CurrentTime);
    client->sync();
}

void PanelTestDriver::pressShortcut()
{
    key(XK_Control_L, true);
    key(XK_Alt_L, true);
    key(XK_q, true);
}

void PanelTestDriver::releaseShortcut()
{
    key(XK_q, false);
    key(XK_Alt_L, false);
    key(XK_Control_L, false);
}

bool PanelTestDriver::clickUntilClosed(int x, int y)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        click(x, y);
        if (pumpUntil([&] { return !host->panel.isShowingRing(); }, 3000)) return true;
    }
    return false;
}

bool PanelTestDriver::shown() { return pumpUntil([&] { return host->panel.isShowingRing(); }, 15000); }

int PanelTestDriver::countLines(const std::string& prefix) const
{
    int n = 0;
    for (const auto& line : host->log.lines)
        if (line.rfind(prefix, 0) == 0) ++n;
    return n;
}

std::string PanelTestDriver::closedReason() const
{
    for (auto it = host->log.lines.rbegin(); it != host->log.lines.rend(); ++it)
        if (it->rfind("info DUZI CLOSED reason=\"", 0) == 0) {
            const auto start = it->find('"') + 1;
            return it->substr(start, it->find('"', start) - start);
        }
    return {};
}

std::pair<int, int> PanelTestDriver::seat(int slot) const
{
    const DuziGroup& ring = host->config().groups.front();
    const DuziGeometry geometry = DuziPanelController::panelGeometry(ring, host->config());
    const DuziPoint offset = geometry.iconOffset(0, slot, static_cast<int>(ring.layers[0].slots.size()));
    return {static_cast<int>(512 + offset.x), static_cast<int>(384 + offset.y)};
}

QImage PanelTestDriver::screenshot() { return test::screenshot(*client); }

void PanelTestDriver::saveScreenshot(const std::string& name, int ringX, int ringY)
{
    bool grabbed = false;
    const QImage picture = test::screenshot(*client, &grabbed);
    ASSERT_TRUE(grabbed);
    ASSERT_NO_FATAL_FAILURE(keepPicture(picture, name));
    EXPECT_NE(picture.pixel(ringX, ringY) & 0xFFFFFFu, 0u);
}

} // namespace vorn::test
