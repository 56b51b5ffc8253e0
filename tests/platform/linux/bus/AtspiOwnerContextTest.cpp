// Every connection of the accessibility library, each app's direct one included, is dispatched on
// the reading thread's own context, never on the process's default one that Qt's main loop runs:
// after a GTK app's menus were read (which opens a direct connection to the app), the default
// context watches no more than it did before, and the reads went on from one thread alone.

#include "EndToEndRequirement.h"
#include "TestDesktop.h"
#include "base/SerialQueue.h"
#include "platform/linux/AtspiMenuAccessibility.h"
#include "platform/linux/AtspiOwnerContext.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace vorn;
using namespace vorn::test;

namespace {

// The file descriptors the default context would poll now.
int defaultContextWatches()
{
    GMainContext* context = g_main_context_default();
    if (!g_main_context_acquire(context)) return -1;
    gint priority = 0;
    g_main_context_prepare(context, &priority);
    GPollFD fds[64];
    gint timeout = 0;
    const gint count = g_main_context_query(context, priority, &timeout, fds, 64);
    g_main_context_check(context, priority, fds, std::min(count, 64));
    g_main_context_release(context);
    return count;
}

std::vector<std::string> titlesOf(MenuAccessibility& bus, const MenuElement& element)
{
    std::vector<std::string> titles;
    const auto attributes = bus.attributes(element);
    if (!attributes) return titles;
    for (const auto& child : attributes->children)
        if (const auto node = bus.attributes(child); node && node->title) titles.push_back(*node->title);
    return titles;
}

} // namespace

TEST(AtspiOwnerContext, AGtkAppsDirectConnectionIsNeverWatchedByTheDefaultContext)
{
    TestDesktop desktop({.name = "atspi-owner"});
    VORN_E2E_REQUIRE(desktop.ready(), desktop.lastFailure());
    DesktopApp* mousepad = desktop.startApp(DesktopAppSpec::mousepad());
    VORN_E2E_REQUIRE(mousepad, desktop.lastFailure());
    // The menus are there for any accessibility client before this process asks.
    VORN_E2E_REQUIRE(!desktop.accessibleMenuBar(*mousepad).empty(), desktop.lastFailure());
    for (const std::string& entry : desktop.environment()) {
        const auto equals = entry.find('=');
        ::setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
    }

    const int before = defaultContextWatches();
    AtspiMenuAccessibility bus;
    SerialQueue owner("vorn.menus");
    std::vector<std::string> titles;
    for (int round = 0; round < 3; ++round) {
        owner.sync([&] {
            ASSERT_TRUE(bus.busAnswers());
            bus.setMessagingTimeout(1.0);
            const MenuElement application = bus.application(mousepad->pid());
            ASSERT_TRUE(application);
            const MenuElement bar = bus.menuBar(application);
            ASSERT_TRUE(bar);
            titles = titlesOf(bus, bar);
        });
        // Whatever the app sent meanwhile waits for the owner; nothing of it reaches this thread.
        EXPECT_EQ(defaultContextWatches(), before) << "round " << round;
    }
    EXPECT_FALSE(titles.empty());
    EXPECT_NE(std::find(titles.begin(), titles.end(), "File"), titles.end());
    // The bus's connection and the app's direct one were both sent to the owner's context.
    EXPECT_GE(atspiConnectionsRedirected(), 2);
    EXPECT_NE(atspiOwnerContext(), nullptr);
    EXPECT_NE(atspiOwnerContext(), g_main_context_default());
}
