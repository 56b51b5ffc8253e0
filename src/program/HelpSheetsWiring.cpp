#include "program/HelpSheetsWiring.h"

#include "actions/DuziTerminalLaunch.h"
#include "app/DuziScreenDescription.h"
#include "diagnostics/DuziLaunchDiagnostics.h"
#include "diagnostics/DuziLogFile.h"
#include "menubar/DuziSupportPage.h"
#include "platform/DesktopAccess.h"
#include "menubar/qt/DuziChangelogSheet.h"
#include "menubar/qt/DuziTroubleshootingSheet.h"
#include "model/DuziRunCensus.h"
#include "platform/LoginItem.h"
#include "program/LiveController.h"
#include "program/ProgramPlatform.h"
#include "program/SettingsWindowWiring.h"
#include "program/UpdaterWiring.h"

#include <QClipboard>
#include <QGuiApplication>

#include <fstream>
#include <sstream>

#include <unistd.h>

namespace vorn {

namespace {

// The resident memory of this process, from /proc/self/statm; none when it cannot be read.
std::optional<double> residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    double size = 0, resident = 0;
    if (!(statm >> size >> resident)) return std::nullopt;
    return resident * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

} // namespace

HelpSheetsWiring::HelpSheetsWiring(ProgramPlatform& platform, DuziLogFile& logFile, UpdaterWiring& updates,
                                   SettingsWindowWiring& settingsWindow, LiveController& live, const DuziBundleInfo& bundle,
                                   std::function<DuziRunApprovals&()> approvals)
    : platform_(platform), logFile_(logFile), updates_(updates), live_(live), bundle_(bundle),
      approvals_(std::move(approvals))
{
    DuziSettingsHostedViews& hosted = settingsWindow.hostedViews();
    hosted.add(DuziHostedView::changelogSheet, [this](const DuziHostedContext& context) -> QWidget* {
        auto entries = DuziChangelog::entries(updates_.notes(), appVersionString(bundle_));
        return new DuziChangelogSheet(std::move(entries), context.close, &platform_.scheduler(), context.parent);
    });
    hosted.add(DuziHostedView::troubleshootingSheet, [this](const DuziHostedContext& context) -> QWidget* {
        const std::string home = DuziTerminalSettings::current().home;
        auto facts = [this, home] {
            DuziController* controller = live_.controller();
            DuziTroubleshootingFacts facts;
            facts.global = &live_.mainConfiguration();
            facts.live = &live_.configuration();
            facts.appRings = &live_.appProfiles();
            facts.trustedForInput = controller && controller->isTrustedForInput.value();
            facts.canReadDevices = controller && controller->canReadDevices.value();
            if (const std::shared_ptr<DesktopAccess> access = DesktopAccess::installed()) facts.access = access->read();
            if (controller)
                if (const auto remap = controller->storedRemapInput()) facts.remapIsDevice = remap->isDevice();
            DuziRunApprovals& approvals = approvals_();
            facts.census = runSlotCensus(*facts.global, approvals, platform_.files(), home);
            for (const DuziAppProfile& profile : facts.appRings->profiles)
                facts.census += runSlotCensus(profile.configuration, approvals, platform_.files(), home);
            // Reading another program's selection needs no permission here; whether it works is
            // only known when an Action asks.
            facts.fileManagerAccess = [] { return DuziFileManagerAccess::other; };
            facts.version = appVersionString(bundle_);
            facts.build = appBuildString(bundle_);
            facts.systemName = DuziOsRelease::current().prettyName;
            return facts;
        };
        DuziTroubleshootingServices services{
            .scheduler = platform_.scheduler(),
            .facts = facts,
            .opensAtLogin = [this] { return platform_.loginItem().status() == LoginItemStatus::enabled; },
            .fix =
                [this](DuziTroubleshootingCheck::Fix fix) {
                    DuziController* controller = live_.controller();
                    switch (fix) {
                    case DuziTroubleshootingCheck::Fix::openAtLogin:
                        if (const auto failure = platform_.loginItem().registerItem())
                            logFile_.logLine("error", "Login item change failed: " + *failure);
                        break;
                    case DuziTroubleshootingCheck::Fix::accessibility:
                        if (const std::shared_ptr<DesktopAccess> access = DesktopAccess::installed())
                            if (const auto failure = access->turnOnAccessibility())
                                logFile_.logLine("error", "accessibility: could not be turned on: " + *failure);
                        if (controller) controller->refreshPermissions();
                        break;
                    case DuziTroubleshootingCheck::Fix::inputMonitoring:
                        QGuiApplication::clipboard()->setText(QString::fromStdString(deviceAccessCommands()));
                        if (controller) controller->refreshPermissions();
                        break;
                    default: break;
                    }
                },
            .watchPermissions = [this] { if (DuziController* c = live_.controller()) c->watchPermissions(); },
            .unwatchPermissions = [this] { if (DuziController* c = live_.controller()) c->unwatchPermissions(); },
            .copy = [](const std::string& text) { QGuiApplication::clipboard()->setText(QString::fromStdString(text)); },
            .logsText =
                [this](const std::string& report, std::function<void(std::string)> done) {
                    // Read on the log's own queue, so no half-written line is copied.
                    const std::string log = logFile_.recentLogTextInOrder();
                    std::string text = DuziTroubleshooting::logsText(report, describeScreens(platform_.screens()),
                                                                     residentBytes(), hardwareModel(), log);
                    platform_.scheduler().post([done = std::move(done), text = std::move(text)] { done(text); });
                },
            // Without a support address the sheet itself is the help: no row points elsewhere.
            .openSupportPage = supportPage() ? std::function<void()>([this] {
                if (const auto page = supportPage()) platform_.workspace().openURL(*page, [](const WorkspaceResult&) {});
            }) : std::function<void()>(),
        };
        auto* sheet = new DuziTroubleshootingSheet(std::move(services), context.close, context.parent);
        // The checks follow the controller while the sheet is shown.
        if (DuziController* controller = live_.controller()) {
            const auto refresh = [sheet](const auto&) { sheet->refresh(); };
            sheet->keep.push_back(controller->isTrustedForInput.subscribe(refresh));
            sheet->keep.push_back(controller->canReadDevices.subscribe(refresh));
            sheet->keep.push_back(controller->configuration.subscribe(refresh));
            sheet->keep.push_back(controller->appProfiles.subscribe(refresh));
        }
        return sheet;
    });
}

std::optional<std::string> HelpSheetsWiring::supportPage() const
{
    const std::optional<std::string> address = supportAddress();
    if (!address) return std::nullopt;
    return supportPageURL(*address, bundle_.shortVersion, bundle_.version, DuziOsRelease::current());
}

} // namespace vorn
