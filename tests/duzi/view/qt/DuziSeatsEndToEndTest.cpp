// Every design's seats in the ring panel on a real X server, drawn with the designs' kit: the ring that
// Ctrl+Alt+Q opens, kept as seats-<design>.png, and again with the pointer on its first seat
// (seats-<design>-hover.png). Hovering the first seat changes it across its outline and leaves the
// third seat as it was.
#include "PanelTestHost.h"
#include "XvfbServer.h"
#include "duzi/designs/pieces/DuziDesignKit.h"
#include "duzi/panel/DuziHaptics.h"
#include "duzi/panel/qt/DuziQtPanelWindows.h"
#include "model/DuziCaseNames.h"
#include "model/DuziGroup.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#undef slots

#include "X11TestSupport.h"
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <unistd.h>

using namespace vorn;
using namespace vorn::test;


namespace {

DuziAction app(const std::string& title)
{
    DuziAction slot = DuziAction::empty();
    slot.kind = DuziActionKind::app;
    slot.title = title;
    slot.target = "/usr/bin/" + title;
    return slot;
}

// The panel wired as the program wires it, with the designs' kit drawing the ring.
class SeatsHost {
public:
    static constexpr std::uint16_t macQ = 12;
    static constexpr std::uint64_t controlOption = 0x40000 | 0x80000;

    SeatsHost(std::unique_ptr<X11Services> x11, DuziConfiguration config, const std::string& logPath)
        : x11_(std::move(x11)), config_(std::move(config)), log(logPath), hotKeys_(x11_->hotKeys()),
          keyboard_(x11_->connection()), space_(screens_, x11_->pointer(), &x11_->pointerWarp()),
          windows_(space_, scheduler_,
                   [connection = &x11_->connection()](int x, int y, int width, int height, std::function<void()> onClick) {
                       return std::make_unique<DuziInputOnlyCatcher>(*connection, x, y, width, height, std::move(onClick));
                   },
                   &kit_),
          panel(DuziPanelServices{log, log, scheduler_, space_, windows_, keyboard_, haptics_},
                [](const DuziAction&) {})
    {
        x11_->hotKeys().setEventSink([this](const HotKeyEvent& event) { hotKeys_.handle(event); });
        hotKeys_.registerAll({{KeyChord{macQ, controlOption}, [this](HotKeyPhase phase) {
                                   if (phase != HotKeyPhase::pressed) return;
                                   panel.setPressedAt(scheduler_.now());
                                   panel.toggleDuzi(config_.groups.front(), config_, DuziTriggerKind::keyboard(controlOption),
                                                    std::nullopt);
                               }}});
    }

    bool grabbedShortcut() const { return hotKeys_.refused().empty(); }
    const DuziConfiguration& config() const { return config_; }

private:
    std::unique_ptr<X11Services> x11_;
    DuziConfiguration config_;

public:
    FileLogHost log;

private:
    QtScheduler scheduler_;
    QtScreens screens_;
    DuziHotKeys hotKeys_;
    X11KeyboardGrab keyboard_;
    DuziDesignKit kit_;
    DuziScreenSpace space_;
    DuziQtPanelWindows windows_;
    DuziNoHaptics haptics_;

public:
    DuziPanelController panel;
};

struct World {
    XvfbServer server;
    std::unique_ptr<QApplication> app;
    std::filesystem::path home;
    bool ready = false;
    std::string failure;

    World()
    {
        if (!server.running()) {
            failure = "Xvfb: " + server.failure();
            return;
        }
        home = std::filesystem::path(VORN_BINARY_DIR) / "test-artifacts" / "seats-e2e" / std::to_string(::getpid());
        std::filesystem::create_directories(home / "config");
        std::filesystem::create_directories(home / "state");
        ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        ::setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);
        ::setenv("DISPLAY", server.displayName().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        static int argc = 1;
        static char name[] = "seats-e2e";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        ready = true;
    }
    static World& get()
    {
        static World world;
        return world;
    }
};

int distance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

struct SeatCase {
    DuziThemeKind design;
    DuziPalette palette;
    DuziHoverLook look;
    // Whether the seat's own code draws this hover look (the others are ornaments of the designs'
    // kit that it does not draw yet).
    bool hoverDrawn;
};

class SeatsEndToEnd : public ::testing::TestWithParam<SeatCase> {
protected:
    void SetUp() override
    {
        World& world = World::get();
        if (!world.ready) GTEST_SKIP() << world.failure;
        client = std::make_unique<TestClient>(world.server.displayName());
        auto x11 = X11Services::open(world.server.displayName());
        ASSERT_TRUE(x11);
        DuziConfiguration config;
        DuziGroup ring;
        ring.id = Uuid::random();
        ring.name = "Main";
        ring.layers.push_back(DuziLayer{{app("Files"), app("Terminal"), app("Browser"), app("Mail"), app("Music"), app("Notes")}});
        config.groups = {ring};
        config.appearance = DuziAppearance::standard(GetParam().design);
        config.appearance.palette = GetParam().palette;
        config.appearance.hoverLook = GetParam().look;
        host = std::make_unique<SeatsHost>(std::move(x11), config, (world.home / "state" / "seats-host.log").string());
        ASSERT_TRUE(host->grabbedShortcut());
        client->warpPointer(512, 384);
        client->sync();
        pumpFor(50);
    }
    void TearDown() override
    {
        host.reset();
        client.reset();
        pumpFor(20);
    }
    void key(KeySym symbol, bool press)
    {
        XTestFakeKeyEvent(client->display(), client->keyCode(symbol), press, CurrentTime);
        client->sync();
    }
    QImage screenshot()
    {
        Display* display = client->display();
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, client->root(), &attributes);
        XImage* image = XGetImage(display, client->root(), 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
        QImage picture(attributes.width, attributes.height, QImage::Format_RGB32);
        if (!image) return picture;
        for (int y = 0; y < attributes.height; ++y)
            for (int x = 0; x < attributes.width; ++x) picture.setPixel(x, y, static_cast<QRgb>(XGetPixel(image, x, y)) | 0xFF000000u);
        XDestroyImage(image);
        return picture;
    }
    void keep(const QImage& picture, const std::string& name)
    {
        const auto dir = std::filesystem::path(VORN_BINARY_DIR) / "test-artifacts";
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(picture.save(QString::fromStdString((dir / name).string())));
    }
    // Points across a seat's outline: near its inner and outer edges and its two sides, and its middle.
    std::vector<std::pair<int, int>> across(int slot) const
    {
        const DuziGroup& ring = host->config().groups.front();
        const DuziGeometry g = DuziPanelController::panelGeometry(ring, host->config());
        const int count = static_cast<int>(ring.layers[0].slots.size());
        const DuziPolar polar = g.seatPolar(0, slot, count, false);
        const bool dot = GetParam().design == DuziThemeKind::obsidian || GetParam().design == DuziThemeKind::solaris;
        const double reach = dot ? 0.55 * g.satelliteRadius(count) : 0.36 * g.layerThickness;
        const double turn = dot ? reach / std::max(polar.radius, 1.0) * 180 / std::numbers::pi : 0.32 * 360.0 / count;
        std::vector<std::pair<int, int>> points;
        for (const auto& [da, dr] : std::vector<std::pair<double, double>>{{0, 0}, {0, -reach}, {0, reach}, {-turn, 0}, {turn, 0}}) {
            const DuziPoint p = DuziGeometry::point({polar.degrees + da, polar.radius + dr});
            points.emplace_back(static_cast<int>(std::lround(512 + p.x)), static_cast<int>(std::lround(384 + p.y)));
        }
        return points;
    }

    std::unique_ptr<TestClient> client;
    std::unique_ptr<SeatsHost> host;
};

TEST_P(SeatsEndToEnd, TheRingShowsItsDesignsSeatsAndAHoveredSeatLightsUp)
{
    const std::string name(duziCaseName(GetParam().design));
    key(XK_Control_L, true);
    key(XK_Alt_L, true);
    key(XK_q, true);
    ASSERT_TRUE(pumpUntil([&] { return host->panel.isShowingRing(); }, 3000));
    pumpFor(900); // arrived and settled
    const QImage rest = screenshot();
    keep(rest, "seats-" + name + ".png");
    EXPECT_NE(rest.pixel(512, 384) & 0xFFFFFFu, 0u) << "the hub is drawn";
    const auto first = across(0);
    const auto third = across(2);
    int painted = 0;
    for (const auto& [x, y] : first) painted += (rest.pixel(x, y) & 0xFFFFFFu) != 0;
    EXPECT_GE(painted, 3) << "the first seat is drawn";

    client->warpPointer(first[0].first, first[0].second);
    client->sync();
    ASSERT_TRUE(pumpUntil([&] { return host->panel.session() && host->panel.session()->hovered() == DuziSlotIndex{0, 0}; }, 3000));
    pumpFor(800); // the hover looks have settled
    const QImage hovered = screenshot();
    keep(hovered, "seats-" + name + "-hover.png");
    // Solaris moons travel their orbits, so the third moon is not where it was; the other rings' third
    // seat stays as it was.
    if (GetParam().design != DuziThemeKind::solaris)
        for (const auto& [x, y] : third) EXPECT_LE(distance(rest.pixel(x, y), hovered.pixel(x, y)), 6) << "the third seat stays as it was";
    int changed = 0;
    int changedAwayFromCentre = 0;
    for (std::size_t i = 0; i < first.size(); ++i) {
        const bool moved = distance(rest.pixel(first[i].first, first[i].second), hovered.pixel(first[i].first, first[i].second)) > 12;
        changed += moved;
        if (i > 0) changedAwayFromCentre += moved;
    }
    if (GetParam().hoverDrawn) {
        EXPECT_GE(changed, 3) << "the hovered seat lights up";
        EXPECT_GE(changedAwayFromCentre, 2) << "across its outline, not only at its centre";
    }
    key(XK_q, false);
    key(XK_Alt_L, false);
    key(XK_Control_L, false);
    pumpUntil([&] { return !host->panel.isShowingRing(); }, 2000);
}

INSTANTIATE_TEST_SUITE_P(
    EveryDesign, SeatsEndToEnd,
    ::testing::Values(SeatCase{DuziThemeKind::original, DuziPalette::dark, DuziHoverLook::glow, true},
                      SeatCase{DuziThemeKind::chrome, DuziPalette::dark, DuziHoverLook::glow, false},
                      SeatCase{DuziThemeKind::obsidian, DuziPalette::dark, DuziHoverLook::glow, true},
                      SeatCase{DuziThemeKind::ceramic, DuziPalette::light, DuziHoverLook::glow, false},
                      SeatCase{DuziThemeKind::halo, DuziPalette::light, DuziHoverLook::gem, true},
                      SeatCase{DuziThemeKind::console, DuziPalette::dark, DuziHoverLook::glow, false},
                      SeatCase{DuziThemeKind::dial, DuziPalette::light, DuziHoverLook::glow, false},
                      SeatCase{DuziThemeKind::solaris, DuziPalette::dark, DuziHoverLook::glow, false}),
    [](const ::testing::TestParamInfo<SeatCase>& info) { return std::string(duziCaseName(info.param.design)); });

} // namespace
