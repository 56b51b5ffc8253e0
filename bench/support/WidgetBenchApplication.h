#pragma once
// Benchmarks of widgets need a widget application; the offscreen platform lets them run without a
// display unless the caller chose another.
#include "toolkit/render/PaintThreads.h"

#include <QApplication>

namespace vorn::bench {

inline void ensureWidgetApplication()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
        paintOnCallingThread(); // as the program does
    }
}

} // namespace vorn::bench
