// The screen a ring opened from the tray card shows on: the pointer's when a click opened the card,
// the nearest screen to a pointer that lies on none, else the icon's, else the main screen.
#include "menubar/qt/DuziTrayStatusItem.h"

#include "base/FakeScheduler.h"
#include "diagnostics/DuziLog.h"
#include "kit/VornInterface.h"
#include "platform/fake/MemoryDefaults.h"
#include "platform/fake/FakeSystemAppearance.h"
#include "TestApplication.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace vorn {
namespace {

class QuietLog final : public DuziLog {
public:
    void info(std::string_view) override {}
    void notice(std::string_view) override {}
    void error(std::string_view) override {}
    void debug(std::string_view) override {}
};

TEST(DuziTrayStatusItem, TheRingOpensOnThePointersNearestScreenElseTheMainOne)
{
    test::application();
    FakeScheduler clock;
    QuietLog log;
    MemoryDefaults defaults;
    VornInterface interface{defaults};
    FakeSystemAppearance appearance{true};
    DuziTrayStatusItem item({clock, log, interface, appearance, {}, {}, QStringLiteral("Version 1")});
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_FALSE(screens.isEmpty());
    const int main = static_cast<int>(screens.indexOf(QGuiApplication::primaryScreen()));
    const QRect first = screens.front()->geometry();
    struct Case {
        const char* name;
        bool byMouse;
        double x, y;
        int screen;
    };
    for (const Case& c : {Case{"a click on the first screen", true, first.center().x() * 1.0, first.center().y() * 1.0, 0},
                          Case{"a click far beyond every screen", true, 1e6, 1e6, -1},
                          Case{"opened by a key: the main screen", false, 1e6, 1e6, main}}) {
        item.menu().willOpen(c.byMouse, c.x, c.y);
        ASSERT_TRUE(item.ringScreen().has_value()) << c.name;
        if (c.screen >= 0) EXPECT_EQ(*item.ringScreen(), c.screen) << c.name;
        EXPECT_GE(*item.ringScreen(), 0) << c.name;
        EXPECT_LT(*item.ringScreen(), screens.size()) << c.name;
    }
}

} // namespace
} // namespace vorn
