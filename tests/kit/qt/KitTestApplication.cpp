/*
 * Creates the single QApplication on the first call; later calls return early.
 */
#include "KitTestApplication.h"

#include <QApplication>

namespace vorn::test {

void ensureKitApplication()
{
    // QApplication keeps referring to argc and argv, hence static storage.
    static int argc = 1;
    static char name[] = "settings-kit";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv); // lives until the test program ends
}

} // namespace vorn::test
