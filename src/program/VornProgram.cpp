#include "program/VornProgram.h"

#include "access/qt/VornAccessibility.h"
#include "app/qt/DuziSingleInstance.h"
#include "duzi/designs/qt/DuziMarkImageLoader.h"
#include "program/GlyphIconsWiring.h"
#include "model/DuziBrand.h"
#include "program/DesktopHoldWiring.h"
#include "program/DisplayCheck.h"
#include "program/ProgramTestHooks.h"
#include "program/ProgramWindows.h"
#include "program/VornCommandLine.h"
#include "toolkit/render/PaintThreads.h"
#include "updates/DuziAppVersion.h"
#include "updates/DuziFolderMenuEntry.h"
#include "updates/DuziFolderRelaunch.h"
#include "platform/XdgFolders.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace vorn {

VornProgram::VornProgram(ProgramPlatform& platform, DuziLogFile& logFile, DuziCrashBookkeeping crashBookkeeping,
                         std::function<void()> terminate)
    : services_(platform, logFile, std::move(crashBookkeeping), live_), controller_(services_, live_, terminate)
{
    // Here rather than in the entry point: every window the program builds draws its symbols and ring
    // icons through these, in whichever process builds the program.
    installGlyphIcons();
    // An update installed at once quits the program the same way, then the entry point starts it.
    services_.updates.setQuit(std::move(terminate));
}

VornProgram::~VornProgram() = default;

int VornProgram::run(int argc, char** argv)
{
    // Answered before the toolkit or a display is touched, so they work anywhere and return at once.
    const VornCommandLine line = VornCommandLine::parse(argc, argv);
    switch (line.action) {
    case VornCommandLine::Action::printVersion:
        std::fputs(VornCommandLine::versionText(appVersionString(), appBuildString()).c_str(), stdout);
        return 0;
    case VornCommandLine::Action::printHelp:
        std::fputs(VornCommandLine::helpText().c_str(), stdout);
        return 0;
    case VornCommandLine::Action::refuse:
        std::fputs(VornCommandLine::refusalText(line.refused).c_str(), stderr);
        return 2;
    case VornCommandLine::Action::run: break;
    }
    std::optional<std::filesystem::path> relaunch;
    std::optional<DuziReplacedTree> replacedTree;
    const int result = runUntilQuit(argc, argv, relaunch, replacedTree);
    if (relaunch) {
        // Everything has been let go (the single-instance socket too): the new program takes over this
        // process with the same arguments.
        std::vector<std::string> arguments{relaunch->string()};
        for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
        std::vector<char*> pointers;
        for (std::string& argument : arguments) pointers.push_back(argument.data());
        pointers.push_back(nullptr);
        // A folder install's old tree waits beside the new one until the new program confirms it started.
        if (replacedTree) {
            DuziFolderRelaunch::execWithWayBack(*relaunch, DuziBundleInfo::main().installRoot, *replacedTree, pointers.data());
        } else {
            ::execv(relaunch->c_str(), pointers.data());
            std::perror("vorn: the updated program could not be started");
        }
    }
    return result;
}

int VornProgram::runUntilQuit(int argc, char** argv, std::optional<std::filesystem::path>& relaunch,
                              std::optional<DuziReplacedTree>& replacedTree)
{
    DuziBrand::name = "Vorn";

    // Before the toolkit, which would end the process with advice that does not help here; nothing
    // has been read or written yet.
    if (const auto problem = displayProblem(std::getenv("DISPLAY"), std::getenv("QT_QPA_PLATFORM"), canConnectToXDisplay)) {
        std::fprintf(stderr, "%s\n", problem->c_str());
        return 2;
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vorn"));
    // The desktop entry and icon an installed Vorn ships under its application id; the installed
    // scalable icon stands in where no icon theme carries it (a folder install, a build tree).
    const QString appId = QString::fromStdString(applicationId());
    QGuiApplication::setDesktopFileName(appId);
    QApplication::setWindowIcon(QIcon::fromTheme(appId, QIcon(QString::fromStdString(installedIconPath().string()))));
    QApplication::setQuitOnLastWindowClosed(false);
    installVornAccessibility();
    paintOnCallingThread();
    const bool atLogin = VornCommandLine::parse(argc, argv).atLogin;
    installVornMarkImage();

    // A second start only asks the running program to reopen; it must not touch the log session.
    DuziSingleInstance instance(DuziSingleInstance::standardPath());
    if (instance.handOverToRunning()) return 0;

    const auto platform = choosePlatform(PlatformKind::desktop);
    DuziLogFile& logFile = DuziLogFile::shared();
    VornProgram program(*platform, logFile, DuziCrashBookkeeping::forThisProcess(), [] { QCoreApplication::quit(); });
    // Before the windows stage, so that it outlives the quit countdown that calls it.
    DesktopHoldWiring desktopHold(*platform, logFile, [&program] {
        if (program.services().ringPanelMade())
            program.services().ringPanel().closeDuzi("the program did not answer", false, false);
    }, programTestHooks(*platform, program.services(), logFile));
    ProgramWindows windows(program.delegate(), instance, logFile,
                           [&program] { program.services().deviceButtons.restoreDevicesBeforeQuit(); });

    windows.setOnUnansweredSignal([&desktopHold](int signal, bool saved) { desktopHold.endUnanswered(signal, saved); });

    program.launch(atLogin ? DuziLaunchKind::loginItem : DuziLaunchKind::standard);
    // A folder install: now that it runs, an update's old tree can go, and the app menu names this tree.
    if (const DuziBundleInfo& bundle = DuziBundleInfo::main(); bundle.installKind == DuziInstallKind::folder)
        QTimer::singleShot(0, [&logFile, root = std::filesystem::path(bundle.installRoot)] {
            DuziFolderRelaunch::confirmStarted(root);
            if (const auto failure = DuziFolderMenuEntry::refresh(root, XdgFolders::fromEnvironment().dataHome, applicationId()))
                logFile.logLine("error", "folder install: " + *failure);
        });
    windows.observeDesktop();

    const int result = QApplication::exec();
    program.delegate().applicationWillTerminate();
    // An update the user left for the next quit goes in now, after everything was saved.
    program.services().updates.installLeftForQuit();
    relaunch = program.services().updates.relaunchFile();
    replacedTree = program.services().updates.replacedTree();
    return result;
}

} // namespace vorn
