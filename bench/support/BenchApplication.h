#pragma once
// Benchmarks that draw through Qt need an application object; the offscreen platform lets them run
// without a display unless the caller chose another.
#include "toolkit/render/PaintThreads.h"

#include <QGuiApplication>

namespace vorn::bench {

inline void ensureGuiApplication()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
        paintOnCallingThread(); // as the program does
    }
}

} // namespace vorn::bench
