// Logitech controls in the real program: it runs under a private X server inside a udev test bed
// whose hidraw node is served by a simulated HID++ 2.0 mouse (vendor 046D). A ring is bound to the
// gesture button (vendor page 0xFF43, control 0xC3). The program must find the controls feature,
// divert exactly that control, open the ring on its press, apply the stored smooth-scrolling
// choice, divert again after the receiver says the device came back, and give the control back
// when it is terminated.
#include "EndToEndRequirement.h"
#include "HidTestbed.h"
#include "SimulatedHidppDevice.h"
#include "VornRun.h"
#include "XvfbServer.h"
#include "base/FakeScheduler.h"

#include <gtest/gtest.h>

#include <set>

#include <poll.h>
#include <unistd.h>

// Xlib last: its macros break the headers above.
#include "X11TestSupport.h"

namespace vorn::test {
namespace {

// A mouse (report 2: three buttons, X and Y) and the two HID++ collections: short reports 0x10
// (7 bytes) and long reports 0x11 (20 bytes), both ways.
const std::vector<std::uint8_t> logitechMouse{
    0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x85, 0x02, 0x09, 0x01, 0xA1, 0x00, 0x05, 0x09, 0x19, 0x01, 0x29, 0x03,
    0x15, 0x00, 0x25, 0x01, 0x95, 0x03, 0x75, 0x01, 0x81, 0x02, 0x95, 0x01, 0x75, 0x05, 0x81, 0x01, 0x05, 0x01,
    0x09, 0x30, 0x09, 0x31, 0x15, 0x81, 0x25, 0x7F, 0x75, 0x08, 0x95, 0x02, 0x81, 0x06, 0xC0, 0xC0,
    // HID++ short
    0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x10, 0x75, 0x08, 0x95, 0x06, 0x15, 0x00, 0x26, 0xFF, 0x00,
    0x09, 0x01, 0x81, 0x00, 0x09, 0x01, 0x91, 0x00, 0xC0,
    // HID++ long
    0x06, 0x00, 0xFF, 0x09, 0x02, 0xA1, 0x01, 0x85, 0x11, 0x75, 0x08, 0x95, 0x13, 0x15, 0x00, 0x26, 0xFF, 0x00,
    0x09, 0x02, 0x81, 0x00, 0x09, 0x02, 0x91, 0x00, 0xC0};

const char* kPreload = "/usr/lib/x86_64-linux-gnu/libumockdev-preload.so.0";
const std::string kNode = "hidraw0";
constexpr std::uint16_t kGesture = 0xC3;
constexpr std::uint16_t kThumb = 0xC4;

using Bytes = std::vector<std::uint8_t>;

// The simulated mouse behind the node: the program's writes come out of the node's stream as
// 20-byte long reports and go to the device; its answers go back into the stream. The device's
// clock follows the wall clock whenever the test pumps.
class MouseOnTheNode {
public:
    explicit MouseOnTheNode(HidTestbed& bed) : bed_(bed), device_(clock_, 0xFF)
    {
        device_.handles.push_back([this](const Bytes& report) { bed_.send(kNode, report); });
        device_.latency = 0.002;
        started_ = std::chrono::steady_clock::now();
    }
    testing::SimulatedHidppDevice& device() { return device_; }

    // Moves bytes both ways for `time`.
    void pump(std::chrono::milliseconds time)
    {
        const auto until = std::chrono::steady_clock::now() + time;
        do {
            const int fd = bed_.fd(kNode);
            pollfd p{fd, POLLIN, 0};
            if (fd >= 0 && ::poll(&p, 1, 5) > 0 && (p.revents & POLLIN)) {
                std::uint8_t buffer[512];
                const ssize_t n = ::read(fd, buffer, sizeof buffer);
                if (n > 0) pending_.insert(pending_.end(), buffer, buffer + n);
            }
            while (pending_.size() >= 20) {
                // The program writes nothing but long reports; anything else would be its fault.
                EXPECT_EQ(pending_[0], 0x11) << "a write that is not a long report";
                device_.write(Bytes(pending_.begin(), pending_.begin() + 20));
                pending_.erase(pending_.begin(), pending_.begin() + 20);
            }
            const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
            if (wall > clock_.now()) clock_.advance(wall - clock_.now());
        } while (std::chrono::steady_clock::now() < until);
    }
    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
    {
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < until) {
            pump(25ms);
            if (done()) return true;
        }
        return false;
    }
    // The parameters of our set-reporting writes to the controls feature, in order.
    std::vector<Bytes> setReportings() const
    {
        std::vector<Bytes> out;
        for (const auto& w : device_.writesTo(testing::SimulatedHidppDevice::controlsFeature, 3))
            out.emplace_back(w.begin() + 4, w.begin() + 7);
        return out;
    }

private:
    HidTestbed& bed_;
    FakeScheduler clock_;
    testing::SimulatedHidppDevice device_;
    std::chrono::steady_clock::time_point started_;
    Bytes pending_;
};

class VornHidpp : public ::testing::Test {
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

    XvfbServer xvfb;
    UserFolders folders;
    HidTestbed bed;
    Json defaults;
};

TEST_F(VornHidpp, TheGestureButtonOpensItsRingAndTerminationGivesItBack)
{
    defaults["configuration"]["groups"][0]["hidButton"] =
        Json{{"usagePage", 0xFF43}, {"usage", kGesture}, {"deviceName", "MX Test Mouse"}};
    ASSERT_GE(defaults["configuration"]["groups"].size(), 2u);
    defaults["configuration"]["groups"][1]["hidButton"] =
        Json{{"usagePage", 0xFF43}, {"usage", kThumb}, {"deviceName", "MX Test Mouse"}};
    defaults["vorn.smoothScrolling"] = false;
    folders.writeDefaults(defaults);
    ASSERT_GE(bed.add({kNode, "MX Test Mouse", 3, 0x046D, 0xC08B, "usb-0000:00:14.0-2/input1", "", logitechMouse}), 0);
    MouseOnTheNode mouse(bed);
    TestClient person(xvfb.displayName());
    person.warpPointer(512, 384);
    person.sync();
    Program program(folders, xvfb.displayName(), inTheBed());
    ASSERT_TRUE(program.waitUntilStarted()) << log();

    // The handshake ends in diverting exactly the two bound controls.
    const Bytes divert{0x00, kGesture, 0x03};
    ASSERT_TRUE(mouse.pumpUntil([&] {
        return mouse.device().control(kGesture)->diverted && mouse.device().control(kThumb)->diverted;
    }, 20s)) << log();
    for (const auto& params : mouse.setReportings()) EXPECT_EQ(params[2], 0x03);
    EXPECT_FALSE(mouse.device().control(0x52)->diverted) << "the middle button is divertable but not bound";

    // The stored smooth-scrolling choice: the wheel mode is read, then written with 0x02 clear.
    ASSERT_TRUE(mouse.pumpUntil([&] { return !mouse.device().writesTo(0x2121, 2).empty(); }, 10s)) << log();
    EXPECT_FALSE(mouse.device().writesTo(0x2121, 1).empty());
    EXPECT_EQ(mouse.device().writesTo(0x2121, 2).back()[4] & 0x02, 0);
    EXPECT_EQ(mouse.device().wheelMode & 0x02, 0);

    // The press opens the ring; the release hands it to the panel.
    // The node is a byte stream in the test bed, not a report queue: a report can be cut at a read's
    // edge, so the person presses again until the program has it, as the other device tests do.
    const auto opened = [&] {
        return log().find("DUZI-OPEN requested scope=automatic trigger=hid(page=65347 usage=195") != std::string::npos;
    };
    for (int press = 0; press < 10 && !opened(); ++press) {
        ASSERT_TRUE(mouse.device().hold({kGesture}));
        if (mouse.pumpUntil(opened, 1500ms)) break;
        mouse.device().hold({});
        mouse.pump(300ms);
    }
    EXPECT_TRUE(opened()) << log();
    EXPECT_TRUE(mouse.pumpUntil([&] { return log().find("DUZI SHOWN") != std::string::npos; }, 10s)) << log();
    mouse.pump(300ms);
    mouse.device().hold({});
    mouse.pump(500ms);

    // The mouse was switched off and on, and the receiver says it came back: the diversion is
    // asserted again.
    const std::size_t before = mouse.setReportings().size();
    mouse.device().reset();
    mouse.device().connectionNotice(true);
    EXPECT_TRUE(mouse.pumpUntil([&] { return mouse.setReportings().size() >= before + 2; }, 10s)) << log();
    EXPECT_TRUE(mouse.device().control(kGesture)->diverted);
    EXPECT_TRUE(mouse.device().control(kThumb)->diverted);

    // Terminated: both controls are given back before the program ends.
    mouse.pump(200ms);
    const std::size_t beforeQuit = mouse.setReportings().size();
    ASSERT_TRUE(program.quitCleanly()) << program.ending();
    mouse.pump(300ms);
    const auto all = mouse.setReportings();
    ASSERT_EQ(all.size(), beforeQuit + 2) << log();
    std::set<Bytes> restored(all.end() - 2, all.end());
    EXPECT_EQ(restored, (std::set<Bytes>{{0x00, kGesture, 0x02}, {0x00, kThumb, 0x02}})) << log();
    EXPECT_FALSE(mouse.device().control(kGesture)->diverted);
    EXPECT_FALSE(mouse.device().control(kThumb)->diverted);
    // Never the kernel driver's software id.
    for (const auto& w : mouse.device().written) EXPECT_NE(w[3] & 0x0F, 0x01);
}

} // namespace
} // namespace vorn::test
