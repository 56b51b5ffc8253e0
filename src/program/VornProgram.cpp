#include "program/VornProgram.h"

#include "app/qt/DuziSingleInstance.h"
#include "duzi/designs/qt/DuziMarkImageLoader.h"
#include "model/DuziBrand.h"
#include "program/DisplayCheck.h"
#include "program/ProgramWindows.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace vorn {

namespace {

bool launchedAtLogin(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (LoginItem::loginArgument == argv[i]) return true;
    return false;
}

} // namespace

VornProgram::VornProgram(ProgramPlatform& platform, DuziLogFile& logFile, DuziCrashBookkeeping crashBookkeeping,
                         std::function<void()> terminate)
    : services_(platform, logFile, std::move(crashBookkeeping), live_), controller_(services_, live_, std::move(terminate))
{
}

VornProgram::~VornProgram() = default;

int VornProgram::run(int argc, char** argv)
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
    QApplication::setQuitOnLastWindowClosed(false);
    const bool atLogin = launchedAtLogin(argc, argv);
    installVornMarkImage();

    // A second start only asks the running program to reopen; it must not touch the log session.
    DuziSingleInstance instance(DuziSingleInstance::standardPath());
    if (instance.handOverToRunning()) return 0;

    const auto platform = choosePlatform(PlatformKind::desktop);
    DuziLogFile& logFile = DuziLogFile::shared();
    VornProgram program(*platform, logFile, DuziCrashBookkeeping::forThisProcess(), [] { QCoreApplication::quit(); });
    ProgramWindows windows(program.delegate(), instance, logFile);

    program.launch(atLogin ? DuziLaunchKind::loginItem : DuziLaunchKind::standard);
    windows.observeDesktop();

    const int result = QApplication::exec();
    program.delegate().applicationWillTerminate();
    return result;
}

} // namespace vorn
