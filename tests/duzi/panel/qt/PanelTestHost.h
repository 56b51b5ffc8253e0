#pragma once
// The ring panel wired the way the program wires it, without the ring controller: the X11 platform
// (hot keys, pointer, keyboard grab, input-only catcher), Qt's screens, the Qt windows and a log that
// keeps every line in memory and in a file. Ctrl+Alt+Q presents the ring "Main" held by the shortcut;
// a chosen slot's title is recorded as the controller would receive its action. The rings are drawn
// with the given designs' pieces, or the plain ones.

#include "duzi/panel/DuziPanelController.h"
#include "duzi/panel/qt/DuziPanelAssembly.h"
#include "platform/DuziHotKeys.h"
#include "platform/linux/QtScheduler.h"
#include "platform/linux/QtScreens.h"
#include "platform/x11/X11KeyboardGrab.h"
#include "platform/x11/X11Services.h"
#include "program/DuziInputOnlyCatcher.h"

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace vorn::test {

class FileLogHost final : public DuziPanelHost, public DuziLog {
public:
    explicit FileLogHost(const std::string& path) : file_(path, std::ios::app) {}
    void info(std::string_view m) override { write("info", m); }
    void notice(std::string_view m) override { write("notice", m); }
    void debug(std::string_view m) override { write("debug", m); }
    void error(std::string_view m) override { write("error", m); }
    void play(std::string_view e) override { sounds.emplace_back(e); }
    bool soundsOn() const override { return true; }
    bool hapticsOn() const override { return true; }
    void setShownDesign(DuziThemeKind) override {}
    void wakeSounds() override {}
    void scheduleSoundIdlePause(double) override {}
    void scheduleMemoryRelief(double) override {}
    std::string describeScreens() const override { return "test"; }
    bool isFrontmost() const override { return false; }

    std::vector<std::string> lines;
    std::vector<std::string> sounds;

private:
    void write(const char* level, std::string_view message)
    {
        lines.push_back(std::string(level) + " " + std::string(message));
        file_ << "[" << level << "] " << message << std::endl;
    }
    std::ofstream file_;
};

class PanelTestHost {
public:
    static constexpr std::uint16_t macQ = 12;
    static constexpr std::uint64_t controlOption = 0x40000 | 0x80000;

    PanelTestHost(std::unique_ptr<X11Services> x11, DuziConfiguration config, const std::string& logPath,
                  DuziDesignPieces* pieces = nullptr, DuziBackdropCapture captureBackdrop = {})
        : x11_(std::move(x11)), config_(std::move(config)), log(logPath), hotKeys_(x11_->hotKeys()),
          keyboard_(x11_->connection()),
          assembly_(log, log, scheduler_, screens_, x11_->pointer(), &x11_->pointerWarp(), keyboard_,
                    [connection = &x11_->connection()](int x, int y, int width, int height, std::function<void()> onClick) {
                        return std::make_unique<DuziInputOnlyCatcher>(*connection, x, y, width, height, std::move(onClick));
                    },
                    [this](const DuziAction& action) { activated.push_back(action.title); }, {},
                    DuziRingLook{pieces, {}, std::move(captureBackdrop)}),
          panel(assembly_.panel())
    {
        x11_->hotKeys().setEventSink([this](const HotKeyEvent& event) { hotKeys_.handle(event); });
        hotKeys_.registerAll({{KeyChord{macQ, controlOption}, [this](HotKeyPhase phase) {
                                   if (phase != HotKeyPhase::pressed) return; // the modifiers tell the release
                                   panel.setPressedAt(scheduler_.now());
                                   panel.toggleDuzi(config_.groups.front(), config_,
                                                    DuziTriggerKind::keyboard(controlOption), std::nullopt);
                               }}});
    }

    bool grabbedShortcut() const { return hotKeys_.refused().empty(); }
    double now() const { return scheduler_.now(); }
    const DuziConfiguration& config() const { return config_; }

private:
    std::unique_ptr<X11Services> x11_;
    DuziConfiguration config_;

public:
    FileLogHost log;
    std::vector<std::string> activated;

private:
    QtScheduler scheduler_;
    QtScreens screens_;
    DuziHotKeys hotKeys_;
    X11KeyboardGrab keyboard_;
    DuziPanelAssembly assembly_;

public:
    DuziPanelController& panel;
};

} // namespace vorn::test
