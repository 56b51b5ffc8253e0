// A ring window that cannot be see-through is cut to an outline: the outline keeps the ring and its
// caption, wherever the caption stands in any design, resting or pushed out by a fan at the bottom,
// with the widest text it can show.
#include "FakeMeasurer.h"
#include "ViewFixture.h"

#include "duzi/panel/DuziCaptionRoom.h"
#include "duzi/panel/DuziSession.h"
#include "duzi/panel/qt/DuziHostPanel.h"
#include "duzi/view/DuziCaptionText.h"
#include "duzi/view/DuziNameCaption.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#undef slots // Qt's keyword; a layer has a field of that name

using namespace vorn;
using namespace vorn::test;

namespace {

// A ring of eight whose bottom seat (slot 4, 180°) is a group: its fan covers the caption's place.
struct BottomFanRing : ViewWorld {
    DuziGroup inner = ring({3}, "Inner");
    DuziGroup outer;
    DuziConfiguration config;

    BottomFanRing(DuziThemeKind design, const std::string& name)
    {
        outer = ring({8}, name);
        outer.layers[0].slots[4].kind = DuziActionKind::group;
        outer.layers[0].slots[4].groupID = inner.id;
        config = configWith(outer, design, false); // no motion: every change shows at once
        config.groups.push_back(inner);
        show(DuziView::live(outer, config, std::nullopt));
    }
    void openBottomFan()
    {
        DuziView view = *state->view();
        view.expansion = DuziExpansion{{0, 4}, inner, 180.0, 8};
        show(std::move(view));
    }
    DuziPanelContent content() const
    {
        DuziPanelContent made;
        made.session = std::make_shared<DuziSession>(config, outer.id);
        made.duziSide = DuziViewContext::make(*state->view(), *state, scheduler.now()).geometry.frameSize();
        return made;
    }
};

// The points of a shape on its outline (the ends of its pieces), where a cut would show first.
std::vector<Vec2> outlinePoints(const Path& shape)
{
    std::vector<Vec2> points;
    for (const PathElement& e : shape.elements()) {
        if (e.verb == PathElement::Verb::move || e.verb == PathElement::Verb::line) points.push_back(e.points[0]);
        if (e.verb == PathElement::Verb::quad) points.push_back(e.points[1]);
        if (e.verb == PathElement::Verb::cubic) points.push_back(e.points[2]);
    }
    return points;
}

const DuziThemeKind kDesigns[] = {DuziThemeKind::original, DuziThemeKind::chrome, DuziThemeKind::obsidian, DuziThemeKind::ceramic,
                                  DuziThemeKind::halo,     DuziThemeKind::console, DuziThemeKind::dial,   DuziThemeKind::solaris};

} // namespace

TEST(DuziHostPanelOutline, KeepsTheCaptionInEveryDesignRestingAndPushedOutByAFan)
{
    FakeMeasurer measurer; // 8 points a letter: forty letters pass the widest plate
    for (const DuziThemeKind design : kDesigns) {
        for (const std::string& name : {std::string("Apps"), std::string(40, 'W')}) {
            for (const bool pushed : {false, true}) {
                SCOPED_TRACE(std::to_string(static_cast<int>(design)) + (pushed ? " pushed " : " resting ") + name);
                BottomFanRing world(design, name);
                if (pushed) world.openBottomFan();
                const DuziViewContext c = world.context();
                const auto caption = DuziNameCaption::overlay(c);
                ASSERT_TRUE(caption);
                const Path outline = DuziHostPanel::outline(world.content());
                ASSERT_FALSE(outline.isEmpty());
                const Box f = caption->frame;
                Path plate = Path::rect(f);
                if (design == DuziThemeKind::halo) plate = DuziCaptionText::curvedBand(f, DuziNameCaption::captionRadius(c));
                for (const Vec2 p : outlinePoints(plate)) {
                    // Half a point inside the plate's edge: what the window must show.
                    const Vec2 towardsMiddle{p.x + (p.x < f.centre().x ? 0.5 : -0.5), p.y + (p.y < f.centre().y ? 0.5 : -0.5)};
                    EXPECT_TRUE(outline.contains(towardsMiddle)) << "caption point " << p.x << "," << p.y << " cut away";
                }
                // The ring itself stays too.
                const double half = world.content().duziSide / 2;
                const double r = c.geometry.radiusWithExpansion() - 1;
                for (int a = 0; a < 360; a += 15) {
                    const double t = a * M_PI / 180;
                    EXPECT_TRUE(outline.contains({half + r * std::cos(t), half + r * std::sin(t)})) << "ring cut at " << a << "°";
                }
            }
        }
    }
}

TEST(DuziHostPanelOutline, WithoutACaptionTheWindowIsTheRingAlone)
{
    BottomFanRing world(DuziThemeKind::original, "Apps");
    world.config.showsLabels = false;
    const DuziPanelContent content = world.content();
    const Path outline = DuziHostPanel::outline(content);
    const double half = content.duziSide / 2;
    const DuziGeometry& g = world.context().geometry;
    EXPECT_TRUE(outline.contains({half, half + g.radiusWithExpansion() - 1}));
    EXPECT_FALSE(outline.contains({half, half + g.radiusWithExpansion() + 2})) << "nothing kept below the ring";
    EXPECT_FALSE(outline.contains({half + g.radiusWithExpansion() * 0.9, half + g.radiusWithExpansion() * 0.9}));
}
