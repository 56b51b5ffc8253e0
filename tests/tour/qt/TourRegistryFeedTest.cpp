// Marked widgets and the tour's registry: reports start when the feed starts, follow a widget that
// moves inside a scroll area once asked again, keep the full frame of a widget scrolled partly out of
// sight, and go with a hidden or deleted widget; stopping the feed empties the registry.

#include "SettingsWindowFixture.h"

#include "kit/ContentScale.h"
#include "kit/qt/TourTargets.h"
#include "tour/qt/TourRegistryFeed.h"

#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using K = TourTarget::Kind;

TEST(TourRegistryFeedTest, MarkedWidgetsReportWhileTheFeedRuns)
{
    test::ensureSettingsApplication();
    TourRegistry registry;
    QWidget window;
    window.resize(400, 300);
    auto* area = new QScrollArea(&window);
    area->setGeometry(0, 0, 400, 300);
    auto* content = new QWidget;
    content->resize(380, 1000);
    auto* card = new QWidget(content);
    card->setGeometry(20, 250, 300, 112);
    auto* unknown = new QWidget(content);
    unknown->setGeometry(20, 0, 10, 10);
    area->setWidget(content);
    markTourTarget(card, {"themeCard", 24, {0, 0}});
    markTourTarget(unknown, {"notATarget", 24, {0, 0}});
    window.show();
    QCoreApplication::processEvents();

    EXPECT_TRUE(registry.frames().value().empty()) << "nothing reports before the feed";
    startTourRegistryFeed(registry);
    const auto first = registry.frame(TourTarget::of(K::themeCard));
    ASSERT_TRUE(first);
    EXPECT_EQ(registry.frames().value().size(), 1u);
    EXPECT_NEAR(first->rect.y, toContent(card->mapTo(&window, QPoint(0, 0)).y()), 1e-9);
    EXPECT_NEAR(first->rect.height, toContent(112), 1e-9);
    EXPECT_EQ(first->radius, 24);

    // Scrolling moves the card without telling it; asking again follows it, and the frame stays whole
    // though its top is now out of sight.
    area->verticalScrollBar()->setValue(300);
    QCoreApplication::processEvents();
    reportTourTargets();
    const auto scrolled = registry.frame(TourTarget::of(K::themeCard));
    ASSERT_TRUE(scrolled);
    EXPECT_NEAR(scrolled->rect.y, first->rect.y - toContent(300), 1e-9);
    EXPECT_NEAR(scrolled->rect.height, toContent(112), 1e-9);

    card->hide();
    EXPECT_FALSE(registry.frame(TourTarget::of(K::themeCard)));
    card->show();
    EXPECT_TRUE(registry.frame(TourTarget::of(K::themeCard)));
    delete card;
    EXPECT_FALSE(registry.frame(TourTarget::of(K::themeCard)));

    auto* again = new QWidget(content);
    again->setGeometry(0, 0, 50, 50);
    again->show();
    markTourTarget(again, {"search", 1e9, {0, 0}});
    EXPECT_TRUE(registry.frame(TourTarget::of(K::search)));
    stopTourRegistryFeed(registry);
    EXPECT_TRUE(registry.frames().value().empty());
    again->move(10, 10);
    EXPECT_TRUE(registry.frames().value().empty()) << "no reports once the feed stopped";
}

} // namespace
} // namespace vorn
