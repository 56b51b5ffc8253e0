#pragma once
// The one application object of the offscreen widget tests (the end-to-end program makes its own on
// its X server, so this is not a shared environment).

#include <QApplication>

namespace vorn::test {

inline void ensureApplication()
{
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "preview-tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

} // namespace vorn::test
