// Mouse buttons in the real program: a ring bound to the back button opens on a click of it without
// the app under the pointer seeing the click, a held back button let go over a seat runs that seat,
// and a stored middle-button stand-in turns a button into a middle click for every app until the
// program quits. The screenshot of the ring opened by the button is kept.
#include "EndToEndRequirement.h"
#include "VornRun.h"
#include "XvfbServer.h"
#include "duzi/panel/DuziPanelController.h"
#include "model/json/DuziConfigurationJson.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>

#undef slots

// Xlib last: its macros break the headers above.
#include "X11TestSupport.h"
#include <X11/Xutil.h>

namespace vorn::test {
namespace {

// A window over the whole screen on a connection of its own, as an app under the pointer: it keeps
// every button press and release it receives.
class RecordingWindow {
public:
    struct Event {
        unsigned button = 0;
        bool press = true;
        friend bool operator==(const Event&, const Event&) = default;
    };

    explicit RecordingWindow(const std::string& display) : display_(XOpenDisplay(display.c_str()))
    {
        if (!display_) return;
        XSetWindowAttributes attributes{};
        attributes.background_pixel = BlackPixel(display_, DefaultScreen(display_));
        attributes.event_mask = ButtonPressMask | ButtonReleaseMask;
        window_ = XCreateWindow(display_, DefaultRootWindow(display_), 0, 0, 1024, 768, 0, CopyFromParent,
                                InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &attributes);
        XMapWindow(display_, window_);
        XSync(display_, False);
    }
    ~RecordingWindow()
    {
        if (display_) XCloseDisplay(display_);
    }
    RecordingWindow(const RecordingWindow&) = delete;
    RecordingWindow& operator=(const RecordingWindow&) = delete;

    bool ok() const { return display_ != nullptr; }
    bool underPointer() const
    {
        Window root = 0, child = 0;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned mask = 0;
        XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &rootX, &rootY, &x, &y, &mask);
        return child == window_;
    }
    // Waits until the events received since the last call are `expected` (or the time is up);
    // returns what arrived.
    std::vector<Event> await(const std::vector<Event>& expected, std::chrono::milliseconds timeout = 3s)
    {
        std::vector<Event> seen;
        waitFor([&] {
            const auto events = take();
            seen.insert(seen.end(), events.begin(), events.end());
            return seen.size() >= expected.size();
        }, timeout);
        std::this_thread::sleep_for(100ms);
        const auto late = take();
        seen.insert(seen.end(), late.begin(), late.end());
        return seen;
    }
    // What arrived since the last call.
    std::vector<Event> take()
    {
        std::vector<Event> out;
        XSync(display_, False);
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == ButtonPress || event.type == ButtonRelease)
                out.push_back({event.xbutton.button, event.type == ButtonPress});
        }
        return out;
    }

private:
    Display* display_ = nullptr;
    Window window_ = 0;
};

bool grabbedByAnother(Display* display, unsigned button);

class VornMouseButtons : public ::testing::Test {
protected:
    void SetUp() override
    {
        VORN_E2E_REQUIRE(std::filesystem::exists(kProgram), "the program is not built: " << kProgram);
        ASSERT_TRUE(xvfb.running()) << xvfb.failure();
        auto first = firstConfiguration(folders, xvfb.displayName());
        ASSERT_TRUE(first) << folders.logText();
        defaults = *first;
    }
    void xdotool(const std::string& arguments) const
    {
        const std::string command = "DISPLAY=" + xvfb.displayName() + " xdotool " + arguments;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    // The program holds the grab of X button `button` once another client can no longer take it.
    bool programHoldsButton(TestClient& person, unsigned button)
    {
        return waitFor([&] { return grabbedByAnother(person.display(), button); }, 10s);
    }
    static QImage screen(Display* display, Window root)
    {
        XImage* image = XGetImage(display, root, 0, 0, 1024, 768, AllPlanes, ZPixmap);
        if (!image) return {};
        QImage picture(1024, 768, QImage::Format_RGB32);
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1024; ++x)
                picture.setPixel(x, y, static_cast<QRgb>(XGetPixel(image, x, y)) | 0xFF000000u);
        XDestroyImage(image);
        return picture;
    }
    // Kept once the ring covers the pointer's place: a slow build on a busy machine may take a
    // while to paint its first frames.
    void saveScreenshot(TestClient& person, const std::string& name)
    {
        QImage picture;
        waitFor([&] {
            picture = screen(person.display(), person.root());
            return !picture.isNull() && (picture.pixel(512, 384) & 0xFFFFFFu) != 0u;
        }, 5s, 100ms);
        ASSERT_FALSE(picture.isNull());
        const auto dir = std::filesystem::path(VORN_BINARY_DIR) / "test-artifacts";
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(picture.save(QString::fromStdString((dir / name).string())));
        EXPECT_NE(picture.pixel(512, 384) & 0xFFFFFFu, 0u) << "the ring covers the pointer's place";
    }

    XvfbServer xvfb;
    UserFolders folders;
    Json defaults;
};

int grabError = 0;
int recordGrabError(Display*, XErrorEvent* error)
{
    grabError = error->error_code;
    return 0;
}

bool grabbedByAnother(Display* display, unsigned button)
{
    grabError = 0;
    auto* previous = XSetErrorHandler(recordGrabError);
    XGrabButton(display, button, AnyModifier, DefaultRootWindow(display), False, ButtonPressMask, GrabModeAsync,
                GrabModeAsync, None, None);
    XSync(display, False);
    const bool refused = grabError == BadAccess;
    if (!refused) XUngrabButton(display, button, AnyModifier, DefaultRootWindow(display));
    XSync(display, False);
    XSetErrorHandler(previous);
    return refused;
}

TEST_F(VornMouseButtons, TheBackButtonOpensItsRingUnseenByTheAppAndLettingGoOverASeatRunsIt)
{
    defaults["configuration"]["groups"][0]["mouseButton"] = 3;
    folders.writeDefaults(defaults);
    const auto config = fromJson<DuziConfiguration>(defaults["configuration"]);
    ASSERT_TRUE(config);
    const DuziGroup& ring = config->groups.front();

    RecordingWindow app(xvfb.displayName());
    ASSERT_TRUE(app.ok());
    TestClient person(xvfb.displayName());
    person.warpPointer(512, 384);
    person.sync();
    Program program(folders, xvfb.displayName());
    ASSERT_TRUE(program.waitUntilWarm()) << folders.logText();
    ASSERT_TRUE(programHoldsButton(person, 8)) << folders.logText();
    app.take();

    // A click of the back button: the ring opens at the pointer, the app sees nothing of it.
    xdotool("click 8");
    const bool shown = waitFor([&] { return folders.logText().find("DUZI SHOWN") != std::string::npos; }, 15s);
    ASSERT_TRUE(shown) << folders.logText();
    EXPECT_NE(folders.logText().find("DUZI-OPEN requested scope=automatic trigger=mouse(3)"), std::string::npos)
        << folders.logText();
    std::this_thread::sleep_for(700ms); // the arrival settles
    saveScreenshot(person, "mouse-buttons-e2e-open-ring.png");
    EXPECT_EQ(app.take(), std::vector<RecordingWindow::Event>{}) << "the app under the pointer saw the back button";
    xdotool("key Escape");
    ASSERT_TRUE(waitFor([&] { return countOf(folders.logText(), "DUZI CLOSED") == 1; }, 15s)) << folders.logText();

    // Held, taken onto the browser's seat and let go there: the seat runs.
    std::this_thread::sleep_for(300ms);
    xdotool("mousedown 8");
    ASSERT_TRUE(waitFor([&] { return countOf(folders.logText(), "DUZI SHOWN") == 2; }, 15s)) << folders.logText();
    const DuziGeometry geometry = DuziPanelController::panelGeometry(ring, *config);
    const DuziPoint seat = geometry.iconOffset(0, 1, static_cast<int>(ring.layers[0].slots.size()));
    // Held well past a tap: a main thread slowed by a loaded machine (the sanitizer build) does not
    // count the time it was stalled towards a hold, and the hover needs a sample on the seat.
    std::this_thread::sleep_for(700ms);
    xdotool("mousemove " + std::to_string(512 + static_cast<int>(seat.x)) + " "
            + std::to_string(384 + static_cast<int>(seat.y)));
    std::this_thread::sleep_for(700ms);
    xdotool("mouseup 8");
    EXPECT_TRUE(waitFor([&] { return std::filesystem::exists(folders.marker("browser")); }, 15s)) << folders.logText();
    EXPECT_NE(folders.logText().find("duzi-button: standard button 3 released, ring trigger handed to the panel"),
              std::string::npos)
        << folders.logText();
    EXPECT_EQ(app.take(), std::vector<RecordingWindow::Event>{});

    // An unbound button is left alone.
    // (once the ring's window, fading out over the seat, has gone from under the pointer)
    EXPECT_TRUE(waitFor([&] { return app.underPointer(); }, 5s));
    xdotool("click 9");
    const std::vector<RecordingWindow::Event> nine{{9, true}, {9, false}};
    EXPECT_EQ(app.await(nine), nine);
    EXPECT_TRUE(program.quitCleanly()) << program.ending();
}

TEST_F(VornMouseButtons, TheMiddleButtonStandInClicksAsMiddleUntilTheProgramQuits)
{
    defaults["vorn.remapButton"] = 4; // forward, X button 9
    folders.writeDefaults(defaults);
    RecordingWindow app(xvfb.displayName());
    ASSERT_TRUE(app.ok());
    TestClient person(xvfb.displayName());
    person.warpPointer(512, 384);
    person.sync();
    Program program(folders, xvfb.displayName());
    ASSERT_TRUE(program.waitUntilStarted()) << folders.logText();

    // The rewrite is in place once a click arrives as the middle button; none arrives as 9 after it.
    const std::vector<RecordingWindow::Event> middle{{2, true}, {2, false}};
    const bool rewritten = waitFor([&] {
        xdotool("click 9");
        return app.await(middle, 500ms) == middle;
    }, 10s);
    ASSERT_TRUE(rewritten) << folders.logText();
    xdotool("click 9");
    EXPECT_EQ(app.await(middle), middle);

    ASSERT_TRUE(program.quitCleanly()) << program.ending();
    const std::vector<RecordingWindow::Event> nine{{9, true}, {9, false}};
    xdotool("click 9");
    EXPECT_EQ(app.await(nine), nine) << "the button map was not put back at quit";
}

} // namespace
} // namespace vorn::test
