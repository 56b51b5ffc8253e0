#pragma once
// The settings window as the delegate drives it: the window over the ring controller (through its
// adapter), the window look, the desktop's appearance, the views other parts register, the setup
// file's export, import and hard reset (run over the open window's prompts and panels), the About
// page's update check and the support page.

#include "app/ports/DuziSettingsWindowService.h"
#include "settings/general/DuziSetupFlows.h"
#include "program/SettingsControllerAdapter.h"
#include "kit/VornInterface.h"
#include "settings/root/qt/DuziSettingsHostedViews.h"

#include <memory>
#include <optional>
#include <string>

namespace vorn {

class DesktopAppIndex;
class DuziAppDelegate;
class DuziLog;
class DuziMemoryRelief;
class DuziSettingsWindow;
class DuziSetupExchange;
class ProgramPlatform;
class SystemAppearance;
class UpdaterWiring;

class SettingsWindowWiring final : public DuziSettingsWindowService {
public:
    SettingsWindowWiring(ProgramPlatform& platform, DuziLog& log, DuziMemoryRelief& memoryRelief, UpdaterWiring& updates, DuziKeyboardLockService& keyboardLock,
                         std::optional<std::string> shortVersion, std::optional<std::string> build = {});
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
    bool inform(const std::string& title, const std::string& message) override;

    DuziSettingsHostedViews& hostedViews() { return hosted_; }
    SettingsControllerAdapter& controllerAdapter() { return controller_; }
    VornInterface& interface() { return interface_; }
    // None until the window was first asked for.
    DuziSettingsWindow* window() const { return window_.get(); }

private:
    // The General page's setup flows, handed to the window before it has prompts or panels: each call
    // runs the setup exchange of the window now open.
    class SetupFlows final : public DuziSetupFlows {
    public:
        explicit SetupFlows(SettingsWindowWiring& wiring) : wiring_(wiring) {}
        void chooseExportFile() override;
        void chooseImportFile() override;
        void confirmResetEverything() override;

    private:
        SettingsWindowWiring& wiring_;
    };
    struct SetupOpening;

    DuziSettingsWindow& windowNow();
    // The setup exchange over the open window, made on first use for each opening; none while closed.
    std::shared_ptr<SetupOpening> setupOpening();
    std::optional<int> windowScreen() const;

    ProgramPlatform& platform_;
    DuziLog& log_;
    DuziMemoryRelief& memoryRelief_;
    UpdaterWiring& updates_;
    std::optional<std::string> shortVersion_;
    std::optional<std::string> build_;
    DuziAppDelegate* delegate_ = nullptr;
    SettingsControllerAdapter controller_;
    VornInterface interface_;
    DuziSettingsHostedViews hosted_;
    SetupFlows setup_{*this};
    std::unique_ptr<DesktopAppIndex> desktopApps_;
    std::unique_ptr<SystemAppearance> noDesktopAppearance_;
    std::unique_ptr<DuziSettingsWindow> window_;
    // Goes before the window, whose prompts it uses.
    std::shared_ptr<SetupOpening> setupOpening_;
};

} // namespace vorn
