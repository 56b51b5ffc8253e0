// The interim ring drawing as a layer tree, without a display.
#include "duzi/panel/qt/DuziInterimRingView.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

DuziPanelContent contentFor(const DuziConfiguration& config, const Uuid& root)
{
    DuziPanelContent content;
    content.session = std::make_shared<DuziSession>(config, root);
    content.duziSide = 400;
    content.captionSpace = 44;
    return content;
}

DuziConfiguration oneRing(Uuid& id)
{
    DuziConfiguration config;
    DuziGroup ring;
    ring.id = id = Uuid::random();
    ring.name = "Main";
    DuziLayer layer;
    for (const char* title : {"a", "b", "c", "d", "e", "f"}) {
        DuziAction slot = DuziAction::empty();
        slot.kind = DuziActionKind::app;
        slot.title = title;
        slot.target = std::string("/usr/bin/") + title;
        layer.slots.push_back(slot);
    }
    ring.layers.push_back(layer);
    config.groups = {ring};
    return config;
}

TEST(DuziInterimRingView, ARingThatIsGoneDrawsNothingButKeepsTheFrame)
{
    Uuid id;
    const DuziConfiguration config = oneRing(id);
    const LayerTree tree = DuziInterimRingView::build(contentFor(config, Uuid::random()));
    EXPECT_TRUE(tree.layers.empty());
    EXPECT_EQ(tree.size.x, 400);
    EXPECT_EQ(tree.size.y, 444);
}

TEST(DuziInterimRingView, DrawsPlateSeatsAndHubAndLightsTheHoveredSeat)
{
    Uuid id;
    const DuziConfiguration config = oneRing(id);
    DuziPanelContent content = contentFor(config, id);
    const LayerTree plain = DuziInterimRingView::build(content);
    EXPECT_EQ(plain.layers.size(), 1u + 6u + 1u); // plate, seats, hub
    content.session->setHovered(DuziSlotIndex{0, 2});
    const LayerTree hovered = DuziInterimRingView::build(content);
    ASSERT_EQ(hovered.layers.size(), plain.layers.size());
    for (std::size_t i = 0; i < plain.layers.size(); ++i)
        EXPECT_EQ(plain.layers[i] == hovered.layers[i], i != 3) << i; // only seat 2 changes
}

TEST(DuziInterimRingView, TheHubLightsOnlyOnceArmed)
{
    Uuid id;
    const DuziConfiguration config = oneRing(id);
    DuziPanelContent content = contentFor(config, id);
    const LayerTree idle = DuziInterimRingView::build(content);
    content.session->setCentreHovered(true);
    EXPECT_EQ(DuziInterimRingView::build(content), idle);
    content.session->setCentreHoverArmed(true);
    EXPECT_NE(DuziInterimRingView::build(content).layers.back(), idle.layers.back());
}

} // namespace
