// Device buttons in the real program: it runs under a private X server inside a udev test bed
// with a simulated mouse that has a consumer key. A ring bound to the key opens on its press and is
// handed to the panel on its release, the mouse going away while the key is held closes the ring,
// the key stored as the middle-button stand-in clicks as the middle button in the app under the
// pointer, and a remembered vendor mouse has its button turned over again at launch.
#include "EndToEndRequirement.h"
#include "HidTestbed.h"
#include "VornRun.h"
#include "XvfbServer.h"
#include "platform/Defaults.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Xlib last: its macros break the headers above.
#include "X11TestSupport.h"

namespace vorn::test {
namespace {

// Buttons 1-5, X/Y/wheel, pan and a consumer key (AC Home, 12/0x223); 9-byte reports.
const std::vector<std::uint8_t> mouseWithKey{
    0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x09, 0x01, 0xA1, 0x00, 0x05, 0x09, 0x19, 0x01, 0x29, 0x05, 0x15, 0x00,
    0x25, 0x01, 0x95, 0x05, 0x75, 0x01, 0x81, 0x02, 0x95, 0x01, 0x75, 0x03, 0x81, 0x01, 0x05, 0x01, 0x09, 0x30,
    0x09, 0x31, 0x09, 0x38, 0x16, 0x01, 0x80, 0x26, 0xFF, 0x7F, 0x75, 0x10, 0x95, 0x03, 0x81, 0x06, 0x05, 0x0C,
    0x0A, 0x38, 0x02, 0x15, 0x81, 0x25, 0x7F, 0x75, 0x08, 0x95, 0x01, 0x81, 0x06, 0x05, 0x0C, 0x0A, 0x23, 0x02,
    0x15, 0x00, 0x25, 0x01, 0x75, 0x01, 0x95, 0x01, 0x81, 0x02, 0x75, 0x07, 0x95, 0x01, 0x81, 0x01, 0xC0, 0xC0};
const std::vector<std::uint8_t> keyDown{0, 0, 0, 0, 0, 0, 0, 0, 1};
const std::vector<std::uint8_t> keyUp{0, 0, 0, 0, 0, 0, 0, 0, 0};

// The Rival's command interface: vendor collection FFC0/1, 32-byte reports both ways.
const std::vector<std::uint8_t> rivalCommands{0x06, 0xC0, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00, 0x26, 0xFF,
                                              0x00, 0x75, 0x08, 0x95, 0x20, 0x09, 0x01, 0x91, 0x02, 0x09, 0x01,
                                              0x81, 0x02, 0xC0};

const char* kPreload = "/usr/lib/x86_64-linux-gnu/libumockdev-preload.so.0";

Json keySignature()
{
    return Json{{"usagePage", 12}, {"usage", 0x223}, {"deviceName", "Trail Mouse"}};
}

// How long this run's warm-up of its first ring held the main thread, from its log line.
std::chrono::milliseconds warmUpHold(const std::string& log)
{
    const std::string line = "first ring prewarmed in ";
    const auto at = log.find(line);
    if (at == std::string::npos) return 0ms;
    return std::chrono::milliseconds(std::strtoll(log.c_str() + at + line.size(), nullptr, 10));
}

class VornDeviceButtons : public ::testing::Test {
protected:
    void SetUp() override
    {
        VORN_E2E_REQUIRE(std::filesystem::exists(kProgram), "the program is not built: " << kProgram);
        ASSERT_TRUE(std::filesystem::exists(kPreload)) << "the udev test bed (umockdev) is not installed";
        ASSERT_TRUE(xvfb.running()) << xvfb.failure();
        auto first = firstConfiguration(folders, xvfb.displayName());
        ASSERT_TRUE(first) << folders.logText();
        defaults = *first;
    }
    std::vector<std::string> inTheBed() const
    {
        return {std::string("LD_PRELOAD=") + kPreload, "UMOCKDEV_DIR=" + bed.root()};
    }
    std::string log() const { return folders.logText(); }
    // Presses the key until the program has it (its devices open a moment after launch).
    bool pressUntilSeen(const std::string& line, std::size_t times = 1)
    {
        return waitFor([&] {
            bed.send("hidraw0", keyDown);
            const bool seen = waitFor([&] { return countOf(log(), line) >= times; }, 2s);
            if (!seen) bed.send("hidraw0", keyUp);
            return seen;
        }, 15s);
    }
    void xdotool(const std::string& arguments) const
    {
        const std::string command = "DISPLAY=" + xvfb.displayName() + " xdotool " + arguments;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    XvfbServer xvfb;
    UserFolders folders;
    HidTestbed bed;
    Json defaults;
};

TEST_F(VornDeviceButtons, AConsumerKeyOpensItsRingAndTheMouseLeavingClosesIt)
{
    defaults["configuration"]["groups"][0]["hidButton"] = keySignature();
    folders.writeDefaults(defaults);
    ASSERT_GE(bed.add({"hidraw0", "Trail Mouse", 3, 0x1038, 0x1702, "usb-0000:00:14.0-3/input0", "", mouseWithKey}), 0);
    TestClient person(xvfb.displayName());
    person.warpPointer(512, 384);
    person.sync();
    Program program(folders, xvfb.displayName(), inTheBed());
    // The deferred warm holds the main thread for a while (long under the sanitizers): presses made
    // meanwhile would queue and arrive in a burst, releasing the hold this test needs. (The first
    // run's lines are in the log too: this run's own are waited for.)
    ASSERT_TRUE(program.waitUntilWarm()) << log();

    ASSERT_TRUE(pressUntilSeen("DUZI-OPEN requested scope=automatic trigger=hid(page=12 usage=547")) << log();
    EXPECT_TRUE(waitFor([&] { return log().find("DUZI SHOWN") != std::string::npos; }, 15s)) << log();
    std::this_thread::sleep_for(400ms);
    bed.send("hidraw0", keyUp);
    EXPECT_TRUE(waitFor([&] {
        return log().find("duzi-button: hid page=12 usage=547 released, ring trigger handed to the panel")
               != std::string::npos;
    }, 15s)) << log();
    if (countOf(log(), "DUZI CLOSED") == 0) xdotool("key Escape");
    ASSERT_TRUE(waitFor([&] { return countOf(log(), "DUZI CLOSED") == 1; }, 15s)) << log();

    // Held again, and the mouse goes away: the ring closes.
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(pressUntilSeen("DUZI SHOWN", 2)) << log();
    bed.remove("hidraw0");
    EXPECT_TRUE(waitFor([&] { return countOf(log(), "DUZI CLOSED") == 2; }, 15s)) << log();
    EXPECT_TRUE(program.quitCleanly()) << program.ending();
}

// A window over the screen that counts the middle-button events it receives.
class MiddleCounter {
public:
    explicit MiddleCounter(const std::string& display) : display_(XOpenDisplay(display.c_str()))
    {
        if (!display_) return;
        XSetWindowAttributes attributes{};
        attributes.event_mask = ButtonPressMask | ButtonReleaseMask;
        window_ = XCreateWindow(display_, DefaultRootWindow(display_), 0, 0, 1024, 768, 0, CopyFromParent, InputOutput,
                                CopyFromParent, CWEventMask, &attributes);
        XMapWindow(display_, window_);
        XSync(display_, False);
    }
    ~MiddleCounter()
    {
        if (display_) XCloseDisplay(display_);
    }
    std::vector<std::pair<unsigned, bool>> take()
    {
        std::vector<std::pair<unsigned, bool>> out;
        XSync(display_, False);
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == ButtonPress || event.type == ButtonRelease)
                out.emplace_back(event.xbutton.button, event.type == ButtonPress);
        }
        return out;
    }
    bool ok() const { return display_ != nullptr; }

private:
    Display* display_ = nullptr;
    Window window_ = 0;
};

TEST_F(VornDeviceButtons, TheKeyAsTheMiddleButtonStandInClicksAsTheMiddleButton)
{
    const std::string text = keySignature().dump();
    defaults["vorn.remapHID"] = Defaults::encodeData(std::vector<std::uint8_t>(text.begin(), text.end()));
    folders.writeDefaults(defaults);
    ASSERT_GE(bed.add({"hidraw0", "Trail Mouse", 3, 0x1038, 0x1702, "usb-0000:00:14.0-3/input0", "", mouseWithKey}), 0);
    MiddleCounter app(xvfb.displayName());
    ASSERT_TRUE(app.ok());
    TestClient person(xvfb.displayName());
    person.warpPointer(512, 384);
    person.sync();
    Program program(folders, xvfb.displayName(), inTheBed());
    ASSERT_TRUE(program.waitUntilStarted()) << log();

    std::vector<std::pair<unsigned, bool>> seen;
    const bool pressed = waitFor([&] {
        bed.send("hidraw0", keyDown);
        const bool arrived = waitFor([&] {
            const auto events = app.take();
            seen.insert(seen.end(), events.begin(), events.end());
            return !seen.empty();
        }, 700ms);
        if (!arrived) bed.send("hidraw0", keyUp);
        return arrived;
    }, 15s);
    ASSERT_TRUE(pressed) << log();
    bed.send("hidraw0", keyUp);
    // Until the last event is the key's release, and a moment more for anything else to show.
    EXPECT_TRUE(waitFor([&] {
        const auto events = app.take();
        seen.insert(seen.end(), events.begin(), events.end());
        return seen.size() >= 2 && seen.back() == std::pair<unsigned, bool>{2, false};
    }, 5s));
    std::this_thread::sleep_for(300ms);
    const auto late = app.take();
    seen.insert(seen.end(), late.begin(), late.end());
    // Presses sent before the program opened the node wait there and arrive too: every one of them
    // is a whole middle click, and nothing else reaches the app.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.size() % 2, 0u);
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], (std::pair<unsigned, bool>{2, i % 2 == 0})) << "event " << i;
    EXPECT_TRUE(program.quitCleanly()) << program.ending();
}

TEST_F(VornDeviceButtons, ARememberedVendorMouseIsTurnedOverAgainAtLaunch)
{
    defaults["vorn.vendorApprovals"] = Json::array({"4152:5890"});
    folders.writeDefaults(defaults);
    ASSERT_GE(bed.add({"hidraw1", "SteelSeries Rival 100", 3, 0x1038, 0x1702, "usb-0000:00:14.0-4/input1", "",
                       rivalCommands}),
              0);
    Program program(folders, xvfb.displayName(), inTheBed());
    // Timed from the moment the program says it started (a loaded machine can take seconds to get
    // there; the log also holds the first run's line, written before this program even started);
    // the report waits in the node if it came sooner. It is due 1.5 s after the start; the bound
    // leaves room for a loaded machine, and the time the ring panel's warm-up at 1 s held the main
    // thread (seconds in the sanitizer build) is added to it.
    ASSERT_TRUE(program.waitUntilStarted()) << log();
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::uint8_t> expected(33, 0);
    expected[1] = 0x0B;
    expected[2] = 0x01;
    const auto received = bed.receive("hidraw1", expected.size(), 40000);
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(received, expected) << log();
    ASSERT_TRUE(program.waitUntilWarm()) << log();
    EXPECT_LT(took, 10s + warmUpHold(program.logSinceStart())) << "the report came late\n" << log();
    EXPECT_TRUE(waitFor([&] {
        return log().find("vendor-button: re-applied steelseries-rival-100 4152:5890 after reconnect or wake")
               != std::string::npos;
    }, 3s)) << log();
    EXPECT_TRUE(program.quitCleanly()) << program.ending();
}

} // namespace
} // namespace vorn::test
