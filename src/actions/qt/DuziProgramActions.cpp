#include "actions/qt/DuziProgramActions.h"

#include "actions/qt/DuziMimeFileTypes.h"

#include "actions/DuziOpenConcern.h"
#include "actions/DuziQuickActions.h"

#include <QClipboard>
#include <QGuiApplication>

namespace vorn {

DuziProgramActions::DuziProgramActions(DuziProgramActionsSetup setup)
    : feedback_(std::move(setup.showFailureStrip), std::move(setup.playsFeedback), std::move(setup.playErrorSound)),
      windowActivation_(std::move(setup.windowActivation))
{
    const DuziQuickActionSettings quickActions = DuziQuickActionSettings::current();
    approvals_ = std::make_unique<DuziApprovals>(
        std::make_shared<DuziDefaultsApprovalStore>(setup.defaults),
        [folder = quickActions.builtInActionFolder](const std::string& path) {
            return DuziActionEngine::isHarmlessWorkflow(path, folder);
        });

    DuziTerminalSettings terminal = DuziTerminalSettings::current();
    terminal.log = [&log = setup.log](const std::string& line) { log.info(line); };
    engine_ = std::make_unique<DuziRunEngine>(DuziRunEngineServices{
        .main = setup.main,
        .approvals = *approvals_,
        .confirmer = confirmer_,
        .frontApps = setup.frontApps,
        .readClipboard =
            [] {
                const QClipboard* clipboard = QGuiApplication::clipboard();
                return clipboard ? clipboard->text().toStdString() : std::string();
            },
        .selection = setup.selectionCopier
            ? std::shared_ptr<DuziFileSelectionSource>(std::make_shared<DuziFileManagerCopySource>(
                  setup.selectionCopier,
                  // Asked away from the main thread; the log is written on it.
                  [&main = setup.main, &log = setup.log](const std::string& line) {
                      main.post([&log, line] { log.info(line); });
                  }))
            : std::make_shared<DuziUnavailableSelectionSource>(),
        .environment = terminal.environment,
        .home = terminal.home,
        .terminal = terminal,
        .quickActions = quickActions,
        .shortcutTimeout = 300,
        .commandTimeout = 120,
        .shell = terminal.shell,
        .writeClipboard =
            [copier = setup.selectionCopier](const std::string& text) {
                // On X11 through our own keeper: Qt's clipboard would lose, unsaid, to the keeper that
                // put the person's clipboard back after reading the file manager's selection.
                if (copier) return copier->putText(text);
                QClipboard* clipboard = QGuiApplication::clipboard();
                if (!clipboard) return false;
                clipboard->setText(QString::fromStdString(text), QClipboard::Clipboard);
                return true;
            },
        .windows = windowActivation_.get(),
    });

    runner_ = std::make_unique<DuziActionRunner>(DuziRunnerHost{
        .main = setup.main,
        .workspace = setup.workspace,
        .keys = setup.keys,
        .frontApps = setup.frontApps,
        .menuCommands = setup.menuCommands ? *setup.menuCommands : noMenuCommands_,
        .feedback = feedback_,
        .log = setup.log,
        .engine = *engine_,
        .approvals = *approvals_,
        .confirmer = confirmer_,
        .trustedAppFolders = DuziActionEngine::trustedAppFolders(terminal.home),
        .fileTypes = sharedMimeTypes,
        .toggleKeyboardLock = std::move(setup.toggleKeyboardLock),
        .showSlotInSettings = std::move(setup.showSlotInSettings),
        .openSettings = std::move(setup.openSettings),
        .ownDesktopID = std::move(setup.ownDesktopID),
        .ownExecutable = std::move(setup.ownExecutable),
    });
}

} // namespace vorn
