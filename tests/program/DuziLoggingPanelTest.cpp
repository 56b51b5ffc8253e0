// The panel that stands in for the ring panel without a display: what it was asked to show goes to
// the log file, and the same ring again toggles it away as the real panel would.

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "diagnostics/DuziLogFile.h"
#include "program/DuziLoggingPanel.h"

namespace vorn {
namespace {

TEST(LoggingPanel, TheSameRingAgainTogglesItAway)
{
    test::TempFolder folder;
    DuziLogFile file(folder.path(), "/home/test");
    DuziLoggingPanel panel(file);
    DuziGroup ring;
    ring.id = Uuid::random();
    ring.name = "Main";
    panel.toggleDuzi(ring, {}, DuziTriggerKind::keyboard(0xC0000), std::nullopt);
    EXPECT_EQ(panel.rootDuziID(), ring.id);
    EXPECT_EQ(panel.trigger(), DuziTriggerKind::keyboard(0xC0000));
    panel.toggleDuzi(ring, {}, DuziTriggerKind::keyboard(0xC0000), std::nullopt);
    EXPECT_FALSE(panel.isShowingRing());
    file.flush();
    const auto text = test::readWhole(file.currentPath());
    EXPECT_NE(text.find("panel stand-in: would show ring " + ring.id.toString() + " (Main)"), std::string::npos);
    EXPECT_NE(text.find("(toggle: same ring)"), std::string::npos);
}

} // namespace
} // namespace vorn
