#pragma once

#include <QApplication>

namespace vorn::test {

// The test program's one application, made by whichever test asks first. It is kept to exit: drawn
// captions register the program's fonts, and an application ended by the exit handlers would reach
// Qt globals that are already gone.
inline QApplication& application()
{
    static QApplication* app = [] {
        if (auto* made = qobject_cast<QApplication*>(QCoreApplication::instance())) return made;
        // Drawn without a display unless the test is told where to show its windows.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "vorn-tests";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return *app;
}

} // namespace vorn::test
