#pragma once
// The settings window as the delegate drives it: the window over the ring controller (through its
// adapter), the window look, the desktop's appearance, the views other parts register, the setup
// flows, the About page's update check and the support page.

#include "app/ports/DuziSettingsWindowService.h"
#include "program/DuziStandIns.h"
#include "program/SettingsControllerAdapter.h"
#include "settings/kit/VornInterface.h"
#include "settings/root/qt/DuziSettingsHostedViews.h"

#include <memory>
#include <optional>
#include <string>

namespace vorn {

class DuziAppDelegate;
class DuziLog;
class DuziLogFile;
class DuziMemoryRelief;
class DuziSettingsWindow;
class ProgramPlatform;
class SystemAppearance;
class UpdaterWiring;

class SettingsWindowWiring final : public DuziSettingsWindowService {
public:
    // Where "Report a Bug or Error" leads until the help sheets bring their own address.
    static constexpr const char* kSupportPage = "https://vorn.invalid/support";

    SettingsWindowWiring(ProgramPlatform& platform, DuziLogFile& logFile, DuziLog& log, DuziMemoryRelief& memoryRelief,
                         UpdaterWiring& updates, DuziKeyboardLockService& keyboardLock,
                         std::optional<std::string> shortVersion);
    ~SettingsWindowWiring() override;

    // At launch: the delegate whose controller the window edits and which hears of the close.
    void attach(DuziAppDelegate& delegate);
    void setRingOpening(DuziRingOpening* opening);
    // Before the delegate goes: the window, if any, goes first (its views still reach the controller).
    void shutDown();

    void show() override;
    void close() override;
    bool isOpen() const override;
    void focusSearch() override;

    DuziSettingsHostedViews& hostedViews() { return hosted_; }
    VornInterface& interface() { return interface_; }
    // None until the window was first asked for.
    DuziSettingsWindow* window() const { return window_.get(); }

private:
    DuziSettingsWindow& windowNow();
    std::optional<int> windowScreen() const;

    ProgramPlatform& platform_;
    DuziLog& log_;
    DuziMemoryRelief& memoryRelief_;
    UpdaterWiring& updates_;
    std::optional<std::string> shortVersion_;
    DuziAppDelegate* delegate_ = nullptr;
    SettingsControllerAdapter controller_;
    VornInterface interface_;
    DuziSettingsHostedViews hosted_;
    DuziStandInSetupFlows setup_;
    std::unique_ptr<SystemAppearance> systemAppearance_;
    std::unique_ptr<DuziSettingsWindow> window_;
};

} // namespace vorn
