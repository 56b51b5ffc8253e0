#pragma once
// A settings window over the fake controller, offscreen: everything in memory, the scheduler a fake
// clock the test moves, screenshots kept under the build's test-artifacts/settings folder.

#include "SettingsTestServices.h"

#include "platform/fake/FakeSystemAppearance.h"
#include "settings/general/DuziSetupFlows.h"
#include "settings/qt/DuziSettingsWindow.h"
#include "settings/qt/DuziSettingsWindowController.h"
#include "settings/root/qt/DuziSettingsRootView.h"

#include <QApplication>
#include <QWidget>

#include <filesystem>
#include <string>
#include <vector>

namespace vorn::test {

void ensureSettingsApplication();
// Runs Qt's pending events and the fake clock's due work until both are quiet.
void settle(FakeScheduler& scheduler, int rounds = 6);
// The clock the window's animations read (seconds); `settle` moves it past their end.
double& animationClock();
// Sets the animation clock to `at` and lets the animators draw one frame of it.
void animationFrameAt(double at);
std::filesystem::path settingsArtifacts();
// Saves the widget as a PNG under test-artifacts/settings; returns the image.
QImage shoot(QWidget& widget, const std::string& name);
// The visible widget of the window whose accessible name is `name`.
QWidget* findByName(QWidget* root, const QString& name);

class RecordingSetupFlows : public DuziSetupFlows {
public:
    void chooseExportFile() override { calls.push_back("export"); }
    void chooseImportFile() override { calls.push_back("import"); }
    void confirmResetEverything() override { calls.push_back("reset"); }
    std::vector<std::string> calls;
};

struct SettingsWindowFixture {
    SettingsTestServices services;
    FakeSystemAppearance system{true};
    RecordingSetupFlows setup;
    DuziSettingsHostedViews hosted;
    int closes = 0;
    std::vector<double> reliefs;
    std::vector<double> updateChecks;
    int supportOpened = 0;
    std::unique_ptr<DuziSettingsWindow> window;

    SettingsWindowFixture()
    {
        ensureSettingsApplication();
        window = std::make_unique<DuziSettingsWindow>(DuziSettingsWindowServices{
            services.controller, services.defaults, services.scheduler, services.interface, system, services.log, setup, hosted,
            std::string("2.3.1"), [this] { ++closes; }, [this](double s) { reliefs.push_back(s); },
            [this](double interval) { updateChecks.push_back(interval); }, [this] { ++supportOpened; }, [] { return true; }});
    }

    DuziSettingsWindowController& open()
    {
        window->show();
        settle(services.scheduler);
        return *window->current();
    }
    DuziSettingsView& view() { return window->current()->view(); }
    QWidget& top() { return *window->current()->window(); }
    DuziSettingsRootView& root() { return *window->current()->rootView(); }
    void sync()
    {
        settle(services.scheduler);
        root().syncNow();
        settle(services.scheduler);
    }
};

} // namespace vorn::test
