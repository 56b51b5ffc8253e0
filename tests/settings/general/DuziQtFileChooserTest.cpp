#include "SetupScreens.h"
#include "settings/general/qt/DuziQtFileChooser.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace vorn {
namespace {

// The window can be taken apart while its panel runs (the settings window closed from the tray, say):
// the panel goes with it, and the choice counts as cancelled instead of touching a deleted dialog.
TEST(DuziQtFileChooser, AWindowTakenApartWhileThePanelRunsCancelsTheChoice)
{
    test::ensureSetupApplication();
    auto window = std::make_unique<QWidget>();
    window->resize(400, 300);
    window->show();
    DuziQtFileChooser chooser(window.get());
    bool panelSeen = false;
    QTimer::singleShot(200, [&] {
        panelSeen = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr
                    || window->findChild<QFileDialog*>() != nullptr;
        window.reset();
    });
    EXPECT_EQ(chooser.chooseFileToOpen("Import a setup"), std::nullopt);
    EXPECT_TRUE(panelSeen);
    EXPECT_EQ(window, nullptr);
}

} // namespace
} // namespace vorn
