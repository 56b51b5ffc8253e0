#pragma once
// What the ring panel's benchmarks stand on: Qt's offscreen platform, one 1920 × 1080 screen at
// 120 Hz with the pointer resting at its centre, a host and log that drop everything, and no keyboard
// grab, so the figures are our own work and not a display server's.

#include "duzi/panel/DuziPanelController.h"
#include "model/DuziGroup.h"
#include "toolkit/render/PaintThreads.h"

#include <QApplication>

#include <cstdint>
#include <string>

#undef slots // Qt's keyword; a layer has a field of that name

namespace vorn::bench {

class QuietHost final : public DuziPanelHost, public DuziLog {
public:
    void info(std::string_view) override {}
    void notice(std::string_view) override {}
    void debug(std::string_view) override {}
    void error(std::string_view) override {}
    void play(std::string_view) override {}
    bool soundsOn() const override { return false; }
    bool hapticsOn() const override { return false; }
    void setShownDesign(DuziThemeKind) override {}
    void wakeSounds() override {}
    void scheduleSoundIdlePause(double) override {}
    void scheduleMemoryRelief(double) override {}
    std::string describeScreens() const override { return {}; }
    bool isFrontmost() const override { return false; }
};

class OneScreen final : public ScreenInfo {
public:
    std::vector<ScreenDescription> screens() const override { return {{"main", {0, 0, 1920, 1080}, 1.0, 120, true}}; }
    std::optional<ScreenPoint> pointer() const override { return ScreenPoint{960, 540}; }
};

// At the screen's centre, with `modifiers` held.
class StillPointer final : public PointerQuery {
public:
    explicit StillPointer(std::uint64_t modifiers = 0) : modifiers_(modifiers) {}
    std::optional<PointerState> pointerState() override { return PointerState{960, 540, 0, 0, modifiers_}; }

private:
    std::uint64_t modifiers_;
};

class NoGrab final : public KeyboardGrab {
public:
    bool begin(Handler) override { return true; }
    void end() override {}
    bool isHeld() const override { return false; }
};

inline DuziAction app(const std::string& title)
{
    DuziAction slot = DuziAction::empty();
    slot.kind = DuziActionKind::app;
    slot.title = title;
    slot.target = "/usr/bin/" + title;
    return slot;
}

// Made on first use and never destroyed: Qt's own globals are gone by the time a static application
// would be.
inline QApplication& offscreenApplication(const char* name)
{
    static int argc = 1;
    static std::string kept = name;
    static char* argv[] = {kept.data(), nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = [] {
        auto* made = new QApplication(argc, argv);
        paintOnCallingThread(); // as the program does
        return made;
    }();
    return *app;
}

} // namespace vorn::bench
