#pragma once
// Stand-ins for what the ring panel drives: the program's host services, the windows, the keyboard
// grab, the haptics and the screens, all recording what they were asked, plus a clock that can
// freeze the main thread for a while (a stall) without the sampler firing meanwhile.

#include "base/FakeScheduler.h"
#include "duzi/panel/DuziHaptics.h"
#include "duzi/panel/DuziPanelController.h"
#include "diagnostics/DuziLog.h"
#include "duzi/panel/DuziPanelHost.h"
#include "duzi/panel/DuziPanelWindows.h"
#include "duzi/panel/DuziScreenSpace.h"
#include "platform/KeyboardGrab.h"
#include "platform/fake/FakePointerQuery.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace vorn::test {

// The host and the log in one, so that a test reads the log lines beside the sounds.
class RecordingHost final : public DuziPanelHost, public DuziLog {
public:
    void info(std::string_view m) override { lines.push_back("info " + std::string(m)); }
    void notice(std::string_view m) override { lines.push_back("notice " + std::string(m)); }
    void debug(std::string_view m) override { lines.push_back("debug " + std::string(m)); }
    void error(std::string_view m) override { lines.push_back("error " + std::string(m)); }
    void play(std::string_view e) override { sounds.emplace_back(e); }
    bool soundsOn() const override { return soundSwitch; }
    bool hapticsOn() const override { return hapticSwitch; }
    void setShownDesign(DuziThemeKind d) override { design = d; }
    void wakeSounds() override { ++wakes; }
    void scheduleSoundIdlePause(double) override { ++idlePauses; }
    void scheduleMemoryRelief(double) override { ++reliefs; }
    std::string describeScreens() const override { return "none"; }
    bool isFrontmost() const override { return false; }

    // Lines that start with `prefix` (level included, e.g. "info DUZI CLOSED").
    std::vector<std::string> matching(std::string_view prefix) const
    {
        std::vector<std::string> found;
        for (const auto& line : lines)
            if (line.rfind(prefix, 0) == 0) found.push_back(line);
        return found;
    }
    int count(std::string_view sound) const
    {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), std::string(sound)));
    }

    std::vector<std::string> lines;
    std::vector<std::string> sounds;
    bool soundSwitch = true;
    bool hapticSwitch = true;
    std::optional<DuziThemeKind> design;
    int wakes = 0, idlePauses = 0, reliefs = 0;
};

class RecordingHaptics final : public DuziHaptics {
public:
    void perform(DuziHapticPattern pattern) override { performed.push_back(pattern); }
    std::vector<DuziHapticPattern> performed;
};

struct WindowLog {
    int panelsMade = 0, catchersMade = 0, panelsAlive = 0, catchersAlive = 0;
    std::optional<DuziWarmPictures> laidOutWith; // by the last panel laid out unseen
};

class FakePanelWindow final : public DuziPanelWindow {
public:
    FakePanelWindow(DuziPanelContent c, WindowLog& log) : content(std::move(c)), log_(log) { ++log_.panelsAlive; }
    ~FakePanelWindow() override { --log_.panelsAlive; }
    void setMouseDownHandler(std::function<void()> h) override { mouseDown = std::move(h); }
    void setFrame(const DuziRect& f) override { frame_ = f; }
    DuziRect frame() const override { return frame_; }
    void layoutOnce(DuziWarmPictures pictures) override
    {
        ++layouts;
        log_.laidOutWith = pictures;
    }
    void orderFront() override { visible = true; }
    void orderOut() override { visible = false; }
    bool isVisible() const override { return visible; }
    double alpha() const override { return fading ? 0 : 1; }
    void fadeOut(double seconds, const DuziCloseCurve& c) override
    {
        fading = true;
        fadeSeconds = seconds;
        curve = c;
    }
    void setHiddenFromCapture(bool h) override { hidden = h; }
    bool isHiddenFromCapture() const override { return hidden; }
    void contentChanged() override { ++redraws; }
    void setContent(DuziPanelContent c) override { content = std::move(c); }
    void removeContent() override { content = {}; }

    DuziPanelContent content;
    std::function<void()> mouseDown;
    DuziRect frame_;
    bool visible = false, fading = false, hidden = false;
    double fadeSeconds = 0;
    DuziCloseCurve curve;
    int layouts = 0, redraws = 0;

private:
    WindowLog& log_;
};

class FakeCatcherWindow final : public DuziCatcherWindow {
public:
    FakeCatcherWindow(std::function<void()> click, WindowLog& log) : onClick(std::move(click)), log_(log) { ++log_.catchersAlive; }
    ~FakeCatcherWindow() override { --log_.catchersAlive; }
    void orderBelow(DuziPanelWindow* p) override { below = p; }
    void orderOut() override { below = nullptr; }
    void fadeOut(double, const DuziCloseCurve&) override { fading = true; }
    void setHiddenFromCapture(bool h) override { hidden = h; }
    void removeContent() override {}
    std::function<void()> onClick;
    DuziPanelWindow* below = nullptr;
    bool fading = false, hidden = false;

private:
    WindowLog& log_;
};

class FakePanelWindows final : public DuziPanelWindows {
public:
    std::unique_ptr<DuziPanelWindow> makePanel(DuziPanelContent content, int display) override
    {
        ++log.panelsMade;
        lastDisplay = display;
        lastSession = content.session;
        auto panel = std::make_unique<FakePanelWindow>(std::move(content), log);
        lastPanel = panel.get();
        return panel;
    }
    std::unique_ptr<DuziCatcherWindow> makeCatcher(int, std::function<void()> onClick) override
    {
        ++log.catchersMade;
        auto catcher = std::make_unique<FakeCatcherWindow>(std::move(onClick), log);
        lastCatcher = catcher.get();
        return catcher;
    }
    WindowLog log;
    FakePanelWindow* lastPanel = nullptr;
    FakeCatcherWindow* lastCatcher = nullptr;
    std::shared_ptr<DuziSession> lastSession; // of the last panel made, which may be gone
    int lastDisplay = -1;
};

class FakeKeyboardGrab final : public KeyboardGrab {
public:
    bool begin(Handler h) override
    {
        if (refuses) return false;
        handler = std::move(h);
        ++begun;
        return true;
    }
    void end() override { handler = nullptr; }
    bool isHeld() const override { return static_cast<bool>(handler); }
    void press(std::uint16_t code, std::uint64_t modifiers = 0)
    {
        if (handler) handler(KeyDown{code, modifiers});
    }
    Handler handler;
    bool refuses = false;
    int begun = 0;
};

class FakeScreens final : public ScreenInfo {
public:
    std::vector<ScreenDescription> screens() const override { return list; }
    std::optional<ScreenPoint> pointer() const override { return std::nullopt; }
    std::vector<ScreenDescription> list{{"main", {0, 0, 1920, 1080}, 1.0, 60, true}};
};

// A main loop whose clock can jump ahead without running anything: the main thread was busy.
class StallingScheduler final : public Scheduler {
public:
    void post(std::function<void()> w) override { loop.post(std::move(w)); }
    TimerHandle postAfter(double s, std::function<void()> w) override { return loop.postAfter(s, std::move(w)); }
    TimerHandle repeating(double i, std::function<void()> w) override { return loop.repeating(i, std::move(w)); }
    double now() const override { return loop.now() + frozen; }
    FakeScheduler loop{100};
    double frozen = 0;
};

} // namespace vorn::test
