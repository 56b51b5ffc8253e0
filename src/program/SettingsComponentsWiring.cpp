/*
 * Builds the sets of callbacks through which the run slot editor, the icon chooser and the fill
 * sheet reach the program, and turns a file path into a name or an icon. Each builder fills a
 * struct with lambdas and returns it by value; the lambdas do their work later, when a component
 * calls them. They hold the controller, approvals, scheduler, workspace, prompts and log by
 * reference, so those must outlive the struct and its copies.
 */
#include "program/SettingsComponentsWiring.h"

#include "actions/DuziApprovals.h"
#include "actions/DuziFileManagerActions.h"
#include "actions/DuziQuickActions.h"
#include "actions/DuziRunPlan.h"
#include "app/DuziController.h"
#include "diagnostics/DuziLogFile.h"
#include "duzi/view/DuziIconCaches.h"
#include "icons/DuziIconLibrary.h"
#include "icons/qt/DuziPNGIcon.h"
#include "model/DuziBuiltInRings.h"
#include "platform/DesktopEntry.h"
#include "platform/Workspace.h"
#include "kit/DuziPromptCenter.h"
#include "toolkit/render/PixelBufferImage.h"

#include <QFileDialog>
#include <QTimer>

#include <cstdlib>
#include <filesystem>

namespace vorn::SettingsComponentsWiring {

DuziRunEditorServices runEditorServices(DuziController& controller, DuziApprovals& approvals, Scheduler& main,
                                        Workspace& workspace, const std::string& home)
{
    // Worked out once and copied into each lambda that needs it, so the list, the lookup by name
    // and the folder shown agree. Another home needs a new set of services.
    const std::vector<std::string> folders = DuziActionEngine::quickActionFolders(home);
    DuziRunEditorServices services;
    services.approvals = &approvals;
    services.quickActions = [folders] { return DuziActionEngine::quickActions(folders); };
    services.quickActionInfo = [folders](std::string_view name) { return DuziActionEngine::quickActionInfo(name, folders); };
    services.listShortcuts = [&main](std::function<void(std::vector<std::string>)> done) {
        // The settings are read at each request, not when the services are built, so a change to
        // them counts from the next listing on.
        DuziActionEngine::listShortcuts(main, DuziQuickActionSettings::current(), std::move(done));
    };
    services.symbolSearch = [](std::string_view query) { return DuziIconLibrary::search(query); };
    offerWhatThisComputerRuns(services);
    // The edit writes the local `opener` by reference, so it has to run before editConfiguration
    // returns; an edit run later would write to a variable that is gone.
    services.addQuickActionsFan = [&controller, &approvals](const std::vector<DuziQuickActionInfo>& list) {
        std::optional<DuziAction> opener;
        controller.editConfiguration([&](DuziConfiguration& configuration) {
            opener = addQuickActionsDuzi(configuration, list, "File manager actions", approvals,
                                         [](std::string_view title, const std::set<std::string>& used) {
                                             return DuziRunPlan::suggestedSymbol(title, used, DuziIconLibrary::search);
                                         });
        });
        return opener;
    };
    // No app answers to the shortcut tool's identifier here, so opening it does nothing.
    services.openShortcutsApp = [] {};
    services.showServicesFolder = [folders, &workspace] {
        // With no folders there is none to pick, so nothing is made or opened.
        if (folders.empty()) return;
        std::error_code ignored; // a folder that cannot be made is still handed over, as asked
        const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
        // getenv gives null when the variable is unset, and a null pointer must not be read as
        // text, so empty text stands in.
        const std::string folder = DuziActionEngine::actionFolderToShow(folders, desktop ? desktop : "");
        // Makes missing parents too and leaves an existing folder as it is. The error_code form
        // reports a failure without throwing, so the folder is opened either way.
        std::filesystem::create_directories(folder, ignored);
        workspace.openFile(folder, [](const WorkspaceResult&) {});
    };
    return services;
}

// `dialogParent` is kept as a plain pointer and `prompts` by reference, so both must still exist
// when the chooser calls back.
DuziIconChooserServices iconChooserServices(DuziPromptCenter& prompts, QWidget* dialogParent,
                                            std::function<void(std::optional<DuziIconPopout>)> presentPopout)
{
    DuziIconChooserServices services;
    services.presentPopout = std::move(presentPopout);
    services.choosePNGFile = [dialogParent](std::string_view message) -> std::optional<std::string> {
        QFileDialog dialog(dialogParent, QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())));
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilter(QStringLiteral("PNG images (*.png)"));
        dialog.setLabelText(QFileDialog::LookIn, QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())));
        // exec() waits in its own event loop until the dialog is closed. Cancelling and accepting
        // without a file both come back as no choice.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        return dialog.selectedFiles().front().toStdString();
    };
    // The first alternative carries the icon's bytes, the second the text that tells why the file
    // was not taken.
    services.loadPNG = [](const std::string& path) -> std::variant<std::vector<std::uint8_t>, std::string> {
        auto loaded = loadPNGIcon(path);
        if (auto* failure = std::get_if<DuziPNGIconFailure>(&loaded)) return std::string(message(*failure));
        return std::get<DuziPNGData>(std::move(loaded));
    };
    services.inform = [&prompts](const std::string& title, const std::string& text) { prompts.inform(title, text); };
    services.searchSymbols = [](std::string_view query) { return DuziIconLibrary::symbolSearch(query); };
    services.symbolChoices = [] { return DuziIconLibrary::ringSymbolChoices(); };
    services.displayName = displayName;
    // A zero delay runs the work once control is back in the event loop, so it never runs inside
    // the call that asked for it.
    services.later = [](std::function<void()> work) { QTimer::singleShot(0, std::move(work)); };
    return services;
}

DuziFillSheetHost fillSheetHost(DuziController& controller, DuziLogFile& logFile)
{
    DuziFillSheetHost host;
    // With no return type written, this lambda and the next give out copies as of the call.
    // Changing a copy changes nothing in the controller; edits go through editAppProfiles.
    host.mainConfiguration = [&controller] { return controller.mainConfiguration(); };
    host.appProfiles = [&controller] { return controller.appProfiles.value(); };
    host.editAppProfiles = [&controller](const std::function<void(DuziAppProfileSet&)>& change) {
        controller.editAppProfiles(change);
    };
    host.logInfo = [&logFile](std::string_view line) { logFile.logLine("info", line); };
    return host;
}

// An entry "/x/tool.desktop" with the name "Tool" gives that name in the user's language; if it
// can't be read or has no name, the result is "tool.desktop". "/x/run.sh" gives "run.sh",
// extension included.
std::string displayName(const std::string& path)
{
    if (path.ends_with(".desktop"))
        if (const auto entry = DesktopEntry::read(path); entry && !entry->name.empty())
            return entry->localizedName(DesktopEntry::messagesLocale());
    return std::filesystem::path(path).filename().string();
}

// An empty path, a missing icon and an icon without pixels all end in the same null image, so a
// caller has one case to check.
QImage appIcon(const std::string& path)
{
    if (path.empty()) return {};
    const auto icon = DuziIconCaches::shared().smallAppIcon(path);
    if (!icon || !icon->pixels) return {};
    return toQImage(*icon->pixels);
}

} // namespace vorn::SettingsComponentsWiring
