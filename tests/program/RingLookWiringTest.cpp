// The running program draws its rings with the designs' kit: `vorn` under a private X server, a ring
// opened with Ctrl+Alt+Q for two designs in their light and dark palettes, and the `auto` palette
// following the desktop. Each open ring's screenshot is kept under test-artifacts; the probes read the
// hub and a seat's face and compare them with the design's own paint.
#include "EndToEndRequirement.h"
#include "RunningVorn.h"
#include "TempFolder.h"
#include "XvfbServer.h"
#include "base/Json.h"
#include "duzi/designs/pieces/DuziPaints.h"
#include "duzi/panel/DuziPanelController.h"
#include "model/json/DuziConfigurationJson.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#undef slots // Qt's keyword; the ring's layers have a field of that name

// Xlib last: its macros (None, Bool, Status ...) break the headers above.
#include "X11TestSupport.h"
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace vorn::test {
// A namespace of its own: the end-to-end files of several folders compile together.
namespace ring_look_wiring {
namespace {

using namespace std::chrono_literals;

const std::filesystem::path kProgram = vornProgram();

// One user's folders and the program started over them; killed at the end if still running.
class UserProgram {
public:
    UserProgram() = default;
    ~UserProgram() { stop(); }
    UserProgram(const UserProgram&) = delete;
    UserProgram& operator=(const UserProgram&) = delete;

    std::filesystem::path config() const { return root_.path() / "config"; }
    std::filesystem::path defaults() const { return config() / "vorn" / "defaults.json"; }
    std::string log() const { return readWhole(root_.path() / "state" / "vorn" / "Vorn.log"); }

    void start(const std::string& display)
    {
        for (const char* folder : {"config/vorn", "state", "runtime"})
            std::filesystem::create_directories(root_.path() / folder);
        ::chmod((root_.path() / "runtime").c_str(), 0700);
        std::vector<std::string> environment{
            "XDG_CONFIG_HOME=" + config().string(),
            "XDG_STATE_HOME=" + (root_.path() / "state").string(),
            "XDG_RUNTIME_DIR=" + (root_.path() / "runtime").string(),
            "HOME=" + root_.path().string(),
            "QT_QPA_PLATFORM=xcb",
            "PATH=/usr/bin:/bin",
            "DISPLAY=" + display,
            vornLeakSuppressions(),
        };
        if (const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS")) environment.push_back(std::string("DBUS_SESSION_BUS_ADDRESS=") + bus);
        // Started as at login: a person's own start opens the settings window, which would stand
        // between the pointer and the windows these cases click.
        program_.emplace(RunningVorn::Start{environment, {"--login"}, root_.path() / "output.txt",
                                            root_.path() / "state" / "vorn" / "Vorn.log"});
    }
    // Started and warmed: a shortcut pressed while the warm-up holds the main thread is answered
    // late, after a retry has pressed it again and closed the ring the first press opened.
    bool started() const
    {
        return program_->waitUntilStarted() && program_->waitUntilWarm();
    }
    void stop()
    {
        if (program_) program_->stop(4s);
        program_.reset();
    }

private:
    TempFolder root_;
    std::optional<RunningVorn> program_;
};

QImage grab(TestClient& client)
{
    Display* display = client.display();
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, client.root(), &attributes);
    QImage picture(attributes.width, attributes.height, QImage::Format_RGB32);
    XImage* image = XGetImage(display, client.root(), 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image) return picture;
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x)
            picture.setPixel(x, y, static_cast<QRgb>(XGetPixel(image, x, y)) | 0xFF000000u);
    XDestroyImage(image);
    return picture;
}

// The configuration the program wrote at its first start (rings, shortcuts), shared by the cases.
struct FirstStart {
    XvfbServer server;
    std::optional<Json> configuration;
    std::string failure;

    FirstStart()
    {
        if (!std::filesystem::exists(kProgram)) {
            failure = "the program is not built: " + kProgram.string();
            return;
        }
        if (!server.running()) {
            failure = "Xvfb: " + server.failure();
            return;
        }
        UserProgram program;
        program.start(server.displayName());
        if (!program.started()) {
            failure = "the first start did not finish: " + program.log();
            return;
        }
        waitFor([&] {
            auto stored = parseJson(readWhole(program.defaults()));
            if (!stored || !stored->contains("configuration")) return false;
            configuration = (*stored)["configuration"];
            return true;
        });
        program.stop();
        if (!configuration) failure = "no configuration was written";
    }
    static FirstStart& get()
    {
        static FirstStart first;
        return first;
    }
};

struct Case {
    DuziThemeKind design;
    DuziPalette palette;
    bool paintIsDark;
};

// Named in the list of cases (and so in the suite's entry names) by its values: GoogleTest would print
// the bytes, padding and all, which differ from build to build.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << duziCaseName(c.design) << ' ' << duziCaseName(c.palette) << (c.paintIsDark ? " dark paint" : "");
}

class RingLookWiring : public ::testing::TestWithParam<Case> {};

TEST_P(RingLookWiring, TheOpenRingShowsItsDesignsPaint)
{
    FirstStart& first = FirstStart::get();
    VORN_E2E_REQUIRE(first.configuration, first.failure);
    const Case c = GetParam();
    const std::string name = std::string(duziCaseName(c.design)) + "-" + std::string(duziCaseName(c.palette));

    // The first start's rings, in this case's design and palette.
    Json configuration = *first.configuration;
    configuration["appearance"]["theme"] = std::string(duziCaseName(c.design));
    configuration["appearance"]["palette"] = std::string(duziCaseName(c.palette));
    const auto decoded = fromJson<DuziConfiguration>(configuration);
    ASSERT_TRUE(decoded.ok()) << decoded.error().message;
    const DuziConfiguration& config = decoded.value();
    ASSERT_EQ(config.appearance.theme, c.design);

    UserProgram program;
    std::filesystem::create_directories(program.defaults().parent_path());
    Json stored = Json::object();
    stored["configuration"] = configuration;
    writeWhole(program.defaults(), stored.dump());
    program.start(first.server.displayName());
    ASSERT_TRUE(program.started()) << program.log();

    TestClient person(first.server.displayName());
    person.warpPointer(512, 384);
    person.sync();
    bool shown = false;
    for (int attempt = 0; attempt < 3 && !shown; ++attempt) {
        person.type({XK_Control_L, XK_Alt_L}, XK_q);
        person.sync();
        shown = waitFor([&] { return program.log().find("DUZI SHOWN") != std::string::npos; }, 8s);
    }
    ASSERT_TRUE(shown) << program.log();
    std::this_thread::sleep_for(1200ms); // the arrival has settled
    const QImage open = grab(person);
    const auto folder = std::filesystem::path(VORN_BINARY_DIR) / "test-artifacts";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(open.save(QString::fromStdString((folder / ("program-ring-" + name + ".png")).string())));

    // The hub and the seats are shaded by their own pieces (sheen, dishes, glyph outlines), so a single
    // pixel is compared with its paint by lightness: a dark paint draws them dark, a light paint light.
    const DuziPaint paint = duziDesignPaint(c.design, c.paintIsDark);
    const auto lightness = [](QRgb pixel) { return QColor(pixel).lightnessF(); };
    const auto paintLightness = [](const Rgba& colour) { return (colour.red + colour.green + colour.blue) / 3; };
    const DuziGroup& ring = config.groups.front();
    const DuziGeometry geometry = DuziPanelController::panelGeometry(ring, config);
    // The hub's lower half (the close glyph sits at its centre).
    const QRgb hub = open.pixel(512, 384 + static_cast<int>(geometry.centerRadius * 0.6));
    // A seat's face, outward of its glyph.
    const int slots = static_cast<int>(ring.layers[0].slots.size());
    const DuziPoint offset = geometry.iconOffset(0, slots / 2, slots);
    const double outward = (std::hypot(offset.x, offset.y) + 22) / std::hypot(offset.x, offset.y);
    const QRgb face = open.pixel(static_cast<int>(512 + offset.x * outward), static_cast<int>(384 + offset.y * outward));
    if (c.paintIsDark) {
        EXPECT_LT(lightness(face), 0.45) << name << " face " << QColor(face).name().toStdString();
        EXPECT_LT(lightness(hub), 0.45) << name << " hub " << QColor(hub).name().toStdString();
    } else {
        EXPECT_GT(lightness(face), 0.55) << name << " face " << QColor(face).name().toStdString();
        EXPECT_GT(lightness(hub), 0.55) << name << " hub " << QColor(hub).name().toStdString();
    }
    EXPECT_NEAR(lightness(face), paintLightness(paint.faceBottom), 0.3) << name << " face against its paint";
    EXPECT_EQ(open.pixel(512 + 420, 384) & 0xFFFFFFu, 0u) << "outside the ring the empty screen shows";
    program.stop();
}

INSTANTIATE_TEST_SUITE_P(Designs, RingLookWiring,
                         ::testing::Values(Case{DuziThemeKind::original, DuziPalette::light, false},
                                           Case{DuziThemeKind::original, DuziPalette::dark, true},
                                           Case{DuziThemeKind::ceramic, DuziPalette::light, false},
                                           Case{DuziThemeKind::ceramic, DuziPalette::dark, true}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(duziCaseName(info.param.design)) + "_" +
                                    std::string(duziCaseName(info.param.palette));
                         });

} // namespace
} // namespace ring_look_wiring
} // namespace vorn::test
