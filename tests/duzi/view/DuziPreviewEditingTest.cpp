/*
 * Tests hovering, dragging, removing and dropping on the ring's preview by calling
 * DuziPreviewEditing directly on a FanWorld's state. Points are built from angles and radii of the
 * world's own geometry, so a test speaks of seats and fan items, not of fixed coordinates.
 * Gestures change the state, the overlay functions read it through a newly taken context() and
 * return layers to inspect, and edits show up as strings in w.calls. Settles, rests and fades run
 * on the scheduler's clock, which a test moves with advance(). An overlay has to be asked for once
 * after a change, before the clock moves, because that call is where its fade starts.
 */
#include "FanFixture.h"

#include "duzi/view/DuziPreviewEditing.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vorn;
using namespace vorn::test;

namespace {

// Returns an optional, not a plain index, so that it compares directly with the state's optional
// fields and can share a conditional expression with std::nullopt.
std::optional<DuziSlotIndex> seat(int layer, int slot) { return DuziSlotIndex{layer, slot}; }

// The middle radius of the open fan's band and the middle of the ring's layer.
double fanRadius(FanWorld& w)
{
    const DuziGeometry& g = w.context().geometry;
    return (g.expansionInnerRadius() + g.expansionOuterRadius()) / 2;
}
double ringRadius(FanWorld& w) { return w.context().geometry.iconRadius(0); }

} // namespace

// The steps share one state and build on each other. The gap step, for example, finds an open fan
// because the two steps before it opened and kept it, so reordering the rows changes what they
// prove.
TEST(DuziPreviewHover, FollowsSeatsFanItemsAndTheHubAndKeepsTheFanOverItsGaps)
{
    FanWorld w(DuziThemeKind::chrome, true);
    const DuziGeometry g = w.context().geometry;
    // The width in degrees of one of three items fanned around seat 2, which sits at 90°. The fan
    // therefore ends at 90 + 1.5 × w3, and the steps that add 5 and 7 to that land on either side
    // of the 6° margin.
    const double w3 = g.expansionItemWidth(3, DuziFanOrigin{0, 8, 2});
    struct Step {
        const char* what;
        Vec2 point;
        std::optional<DuziSlotIndex> hover;
        std::optional<int> item;
        std::optional<DuziSlotIndex> fanParent;
        bool hub;
    };
    // Seats are 45° apart, so 90° is seat 2 and 225° is seat 5, the two group seats used here,
    // while 0° is the plain seat 0. An empty brace in a row means that the field must hold no
    // value.
    const Step steps[] = {
        {"group seat opens its fan", w.polar(90, ringRadius(w)), seat(0, 2), {}, seat(0, 2), false},
        {"fan item keeps it", w.polar(90, fanRadius(w)), {}, 1, seat(0, 2), false},
        {"a gap beside the items, inside span/2 + 6°, keeps it", w.polar(90 + 1.5 * w3 + 5, fanRadius(w)), {}, {}, seat(0, 2), false},
        {"beyond span/2 + 6° closes it", w.polar(90 + 1.5 * w3 + 7, fanRadius(w)), {}, {}, {}, false},
        {"another group seat opens its own", w.polar(225, ringRadius(w)), seat(0, 5), {}, seat(0, 5), false},
        {"a plain seat closes it", w.polar(0, ringRadius(w)), seat(0, 0), {}, {}, false},
        {"hub within centerRadius", w.polar(0, g.centerRadius - 0.5), {}, {}, {}, true},
        {"just beyond it", w.polar(0, g.centerRadius + 0.5), {}, {}, {}, false},
    };
    for (const Step& s : steps) {
        DuziPreviewEditing::previewHoverChanged(*w.state, s.point);
        EXPECT_EQ(w.state->previewHover, s.hover) << s.what;
        EXPECT_EQ(w.state->fanHover->item, s.item) << s.what;
        EXPECT_EQ(w.state->previewFanParent, s.fanParent) << s.what;
        EXPECT_EQ(w.state->previewCentreHover, s.hub) << s.what;
    }
    // Leaving the view clears all four.
    DuziPreviewEditing::previewHoverChanged(*w.state, w.polar(90, ringRadius(w)));
    // The call before this one hovered seat 2 and opened its fan, so there is something to clear.
    DuziPreviewEditing::previewHoverChanged(*w.state, std::nullopt);
    EXPECT_FALSE(w.state->previewHover || w.state->fanHover->item || w.state->previewFanParent || w.state->previewCentreHover);
    // The live ring ignores it.
    FanWorld live(DuziThemeKind::chrome);
    // The same point over a group seat that opened a fan in the preview, so the difference in
    // outcome comes from the ring being live.
    DuziPreviewEditing::previewHoverChanged(*live.state, live.polar(90, ringRadius(live)));
    EXPECT_FALSE(live.state->previewHover);
}

// The chrome fan is hit by angle and band; here the open area is tested around the moons' own
// positions. The fan is opened by setting its parent directly, so no hover step is involved.
TEST(DuziPreviewHover, SolarisFanStaysOpenNearThePlanetMoonsAndTether)
{
    FanWorld w(DuziThemeKind::solaris, true);
    w.state->previewFanParent = DuziSlotIndex{0, 2};
    const DuziViewContext c = w.context();
    const DuziGeometry& g = c.geometry;
    const SolarisMoons moons = g.solarisMoons(3, DuziFanOrigin{0, 8, 2});
    const Vec2 centre = c.centre();
    const double s = g.scale;
    // Moon positions are relative to the ring's centre, so the centre is added to get a view
    // point; dx then shifts it sideways.
    auto at = [&](DuziPoint p, double dx) { return Vec2{centre.x + p.x + dx, centre.y + p.y}; };
    // A point 25 × scale to the side of the planet's centre, and likewise of the first moon's,
    // still counts as over the fan.
    EXPECT_TRUE(DuziPreviewEditing::isOverOpenFan(c, at(moons.parent, 25 * s)));
    EXPECT_TRUE(DuziPreviewEditing::isOverOpenFan(c, at(moons.points[0], 25 * s)));
    // The planet's position mirrored through the centre lies on the far side of the ring from the
    // fan, so it must not hold the fan open.
    EXPECT_FALSE(DuziPreviewEditing::isOverOpenFan(c, at(DuziPoint{-moons.parent.x, -moons.parent.y}, 0)));
}

// One world is carried through the whole test: the fan opened for the outside checks stays open
// for the fan item's button and for the badge, whose distances are therefore measured from
// radiusWithExpansion().
TEST(DuziPreviewEditing, OutsideRemoveButtonsAndTheGhost)
{
    FanWorld w(DuziThemeKind::chrome, true);
    const DuziGeometry g = w.context().geometry;
    // Outside: 14 × scale beyond the ring, or beyond the open fan's reach.
    EXPECT_FALSE(DuziPreviewEditing::isOutside(w.context(), w.polar(0, g.size() / 2 + 13.9 * g.scale)));
    // 13.9 and 14.1 bracket the limit of 14 closely, so a small change of the margin in either
    // direction fails one of the two lines.
    EXPECT_TRUE(DuziPreviewEditing::isOutside(w.context(), w.polar(0, g.size() / 2 + 14.1 * g.scale)));
    w.state->previewFanParent = DuziSlotIndex{0, 2};
    // The same point as the line before last, now inside: with a fan open the wider reach applies
    // at every angle tested, even here at 0° while the fan is at 90°.
    EXPECT_FALSE(DuziPreviewEditing::isOutside(w.context(), w.polar(0, g.size() / 2 + 14.1 * g.scale)));
    EXPECT_TRUE(DuziPreviewEditing::isOutside(w.context(), w.polar(0, g.radiusWithExpansion() + 14.1 * g.scale)));
    // The remove button: over a hovered slot, not over an empty one, not over the hub, not while dragging.
    struct Case {
        const char* what;
        std::optional<DuziSlotIndex> hover;
        bool dragging;
        bool shown;
    };
    w.config.groups[0].layers[0].slots[7] = DuziAction::empty();
    w.reshow();
    for (const Case& k : {Case{"slot", seat(0, 0), false, true}, Case{"empty", seat(0, 7), false, false},
                          Case{"hub", {}, false, false}, Case{"dragging", seat(0, 0), true, false}}) {
        w.state->previewHover = k.hover;
        w.state->dragging = k.dragging ? seat(0, 1) : std::nullopt;
        // This first call lets the overlay see the changed state. Without it a button shown by the
        // previous case would start to leave at the second call and still have a value there.
        DuziPreviewEditing::seatRemoveButton(w.context());
        w.scheduler.advance(1); // a button that was shown has shrunk away by now
        EXPECT_EQ(DuziPreviewEditing::seatRemoveButton(w.context()).has_value(), k.shown) << k.what;
    }
    w.state->dragging.reset();
    w.state->fanHover->item = 0;
    // Needs the drag cleared above and the fan parent set earlier in the test, since the item
    // number alone does not say which fan it belongs to.
    EXPECT_TRUE(DuziPreviewEditing::fanItemRemoveButton(w.context()));
    // The ghost's glyph has no lift scale and no shadow while the drop settles.
    w.state->dragging = seat(0, 0);
    w.state->dragPoint = w.polar(45, ringRadius(w));
    // Sets the lift to its end value at once, so the scale checked below is the full 1.25 and not
    // a step of the animation.
    w.state->dragLift.set(1, w.scheduler.now(), Transaction::immediate());
    for (const bool dropping : {false, true}) {
        w.state->dropping = dropping;
        const auto ghost = DuziPreviewEditing::dragGhost(w.context());
        // Fatal on failure, because the lines after it dereference the ghost.
        ASSERT_TRUE(ghost);
        // the ghost's fade → the ghost → the glyph's fade → the glyph
        const GroupLayer& glyph = *ghost->group()->children.at(0).group()->children.back().group()->children.at(0).group();
        // Held and settling differ in both respects: while held the glyph has a shadow and a scale
        // of 1.25, while dropping it has no shadow and a scale of 1, although the lift is still 1.
        EXPECT_EQ(glyph.shadow.has_value(), !dropping);
        EXPECT_NEAR(glyph.transform.scaleFactor(), dropping ? 1.0 : 1.25, 1e-9);
    }
    // The badge shows exactly where a release would remove.
    w.state->dragPoint = w.polar(0, g.radiusWithExpansion() + 15 * g.scale);
    // The limit is again 14 × scale, here past the open fan's reach, so 15 shows the badge and 13
    // does not.
    EXPECT_TRUE(DuziPreviewEditing::dragRemoveBadge(w.context()));
    w.state->dragPoint = w.polar(0, g.radiusWithExpansion() + 13 * g.scale);
    // Starts the badge's leaving; the clock then has to move before the next call can return
    // nothing.
    DuziPreviewEditing::dragRemoveBadge(w.context());
    w.scheduler.advance(1); // it has shrunk away
    EXPECT_FALSE(DuziPreviewEditing::dragRemoveBadge(w.context()));
}

// One timeline for all overlays: each row starts from the state and time the previous row left. A
// fade's length is pinned by a row part way through and a row just past its end, such as 0.06 s
// and then 0.07 s more for a fade of 0.12 s.
TEST(DuziPreviewEditing, TheGhostTheBadgeAndTheRemoveButtonFadeInAndOut)
{
    FanWorld w(DuziThemeKind::chrome, true);
    const DuziGeometry g = w.context().geometry;
    // The pictures an overlay draws now: each is a fade of its own, with its opacity and scale.
    struct Seen {
        std::size_t pictures = 0;
        double opacity = 0; // of the last picture (the one coming in)
        double scale = 1;
    };
    // Reduces an overlay to what a row can check. No layer at all gives the default Seen with zero
    // pictures.
    const auto seen = [](const std::optional<Layer>& layer) {
        Seen s;
        if (!layer) return s;
        const GroupLayer* g = layer->group();
        // Two pictures (one leaving, one coming) are held side by side under a plain group.
        if (g->opacity == 1 && g->children.size() == 2 && g->children[1].group()) g = g->children[1].group(), s.pictures = 2;
        else s.pictures = 1;
        s.opacity = g->opacity;
        s.scale = g->transform.scaleFactor();
        return s;
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        std::function<std::optional<Layer>()> overlay;
        // Seconds between the frame of the change and the frame that is measured. Zero measures
        // the very start of a fade.
        double after;
        std::size_t pictures;
        double low, high; // the opacity of the newest picture lies within
        // Compared only in rows where after is 0, since later the scale is part way through its
        // animation.
        double scale = 1;
    };
    const auto ghost = [&] { return DuziPreviewEditing::dragGhost(w.context()); };
    // The target's outline and crossing slot, inside the ghost.
    const auto outline = [&]() -> std::optional<Layer> {
        const auto layer = ghost();
        if (!layer) return std::nullopt;
        // The glyph is the ghost's last child, as the test above reads it, so the target's outline
        // is taken from the front. The rows use this while a drag target is set.
        return layer->group()->children.at(0).group()->children.at(0);
    };
    const auto badge = [&] { return DuziPreviewEditing::dragRemoveBadge(w.context()); };
    const auto button = [&] { return DuziPreviewEditing::seatRemoveButton(w.context()); };
    const auto drag = [&] {
        w.state->dragging = seat(0, 0);
        w.state->dragPoint = w.polar(45, ringRadius(w));
        w.state->dragLift.set(1, w.scheduler.now(), Transaction::immediate());
    };
    const auto none = [] {};
    // The bands, such as 0.5 to 0.95 half way through, leave room for an easing curve while still
    // requiring that the picture is moving and not yet finished. In the last rows the first seat's
    // button must be gone 0.1 s after it began to leave: two pictures are expected at 0.05 s and
    // one at the next row, another 0.05 s on.
    const std::vector<Step> steps{
        {"a drag begins: the ghost fades in over 0.12 s", drag, ghost, 0, 1, 0, 0},
        {"half way", none, ghost, 0.06, 1, 0.5, 0.95},
        {"in", none, ghost, 0.07, 1, 1, 1},
        {"a target: its outline fades in over 0.14 s", [&] { w.state->dragTarget = seat(0, 3); }, outline, 0.07, 1, 0.5, 0.95},
        {"in", none, outline, 0.1, 1, 1, 1},
        {"another target: the old outline leaves as the new one comes", [&] { w.state->dragTarget = seat(0, 4); }, outline, 0.07, 2, 0.5, 0.95},
        {"the old one gone", none, outline, 0.1, 1, 1, 1},
        {"out past the ring: the badge grows in from 0.6",
         [&] { w.state->dragPoint = w.polar(0, g.size() / 2 + 30 * g.scale); }, badge, 0, 1, 0, 0, 0.6},
        {"the badge in", none, badge, 0.2, 1, 1, 1},
        {"back in: the badge shrinks away", [&] { w.state->dragPoint = w.polar(45, ringRadius(w)); }, badge, 0.06, 1, 0.05, 0.5},
        {"the badge gone", none, badge, 0.2, 0, 0, 0},
        {"the drag ends: the ghost fades out on its last picture", [&] { w.state->dragging.reset(); }, ghost, 0.06, 1, 0.05, 0.5},
        {"the ghost gone", none, ghost, 0.2, 0, 0, 0},
        {"a hovered seat: its button springs in from half its size", [&] { w.state->previewHover = seat(0, 0); }, button, 0, 1, 0, 0, 0.5},
        {"the button in", none, button, 1, 1, 1, 1},
        {"another seat: the first button leaves as the second comes", [&] { w.state->previewHover = seat(0, 1); }, button, 0.05, 2, 0.2, 0.95},
        {"no seat: the button shrinks away", [&] { w.state->previewHover.reset(); }, button, 0.05, 1, 0.05, 0.95},
        {"the button gone", none, button, 1, 0, 0, 0},
    };
    for (const Step& step : steps) {
        step.change();
        // Asking for the overlay here records the change at the current time. If it were first
        // asked for after the advance, the fade would start there and every row would read it at
        // its beginning.
        step.overlay(); // the frame of the change
        w.scheduler.advance(step.after);
        const Seen now = seen(step.overlay());
        EXPECT_EQ(now.pictures, step.pictures) << step.what;
        // With no picture there is no opacity or scale to compare, and the defaults in Seen mean
        // nothing.
        if (!step.pictures) continue;
        EXPECT_GE(now.opacity, step.low) << step.what;
        EXPECT_LE(now.opacity, step.high) << step.what;
        if (step.after == 0) EXPECT_NEAR(now.scale, step.scale, 1e-9) << step.what;
    }
}

// The fan shows filled slots only, so an item's number and its stored slot part ways after a gap.
// With slot 1 of four emptied, items 0, 1 and 2 stand for slots 0, 2 and 3, and item 3 does not
// exist. A negative item and a group without layers must give no index.
TEST(DuziPreviewEditing, FanSlotIndexSkipsEmptySlots)
{
    DuziGroup fan = ring({4});
    fan.layers[0].slots[1] = DuziAction::empty();
    EXPECT_EQ(DuziPreviewEditing::fanSlotIndex(fan, 0), seat(0, 0));
    EXPECT_EQ(DuziPreviewEditing::fanSlotIndex(fan, 1), seat(0, 2));
    EXPECT_EQ(DuziPreviewEditing::fanSlotIndex(fan, 2), seat(0, 3));
    EXPECT_FALSE(DuziPreviewEditing::fanSlotIndex(fan, 3));
    EXPECT_FALSE(DuziPreviewEditing::fanSlotIndex(fan, -1));
    EXPECT_FALSE(DuziPreviewEditing::fanSlotIndex(DuziGroup{}, 0));
}

// The drag script: every step is a gesture or a wait on the fake clock, then what the callbacks were
// told so far and the drag's state.
TEST(DuziPreviewDrag, ScriptedGestures)
{
    // Gestures use point and leave seconds at 0; a wait passes empty braces for the point and uses
    // seconds.
    struct Step {
        enum Kind { press, move, release, wait, hover } kind;
        Vec2 point{};
        double seconds = 0;
    };
    // The steps are a function because their points depend on the world's geometry, which exists
    // only once the script's world has been built and set up. An empty setUp leaves the world as
    // it is. The strings in calls name slots as layer.slot, so "move 0.0 0.3" goes from slot 0 to
    // slot 3 of layer 0.
    struct Script {
        const char* what;
        std::function<void(FanWorld&)> setUp;
        std::function<std::vector<Step>(FanWorld&)> steps;
        std::vector<std::string> calls;
        std::optional<DuziSlotIndex> fanParent;
        bool dragging = false;
    };
    using S = Step;
    auto ringAt = [](FanWorld& w, double deg) { return w.polar(deg, ringRadius(w)); };
    // Moves a point by an exact distance, which lets the click scripts sit on either side of the 8
    // point limit.
    auto nudge = [](Vec2 p, double dx) { return Vec2{p.x + dx, p.y}; };
    auto fanAt = [](FanWorld& w, int item) {
        const double width = w.context().geometry.expansionItemWidth(3, DuziFanOrigin{0, 8, 2});
        // The three items are centred on 90°, so item 1 is at 90° and items 0 and 2 one width to
        // either side. Item 2 is expected as stored slot 3 in the scripts below, because the fan's
        // ring has a gap.
        return w.polar(90 + (item - 1) * width, fanRadius(w));
    };
    const Script scripts[] = {
        {"8 points is a click", {}, [&](FanWorld& w) {
             const Vec2 a = ringAt(w, 0);
             return std::vector<Step>{{S::press, a}, {S::move, nudge(a, 8)}, {S::release, nudge(a, 8)}};
         }, {"activate 0.0"}, {}},
        {"8.5 points ending on the same seat changes nothing", {}, [&](FanWorld& w) {
             const Vec2 a = ringAt(w, 0);
             // The wait of 1 s outlasts any settle, so an edit that was merely delayed would be
             // caught.
             return std::vector<Step>{{S::press, a}, {S::move, nudge(a, 8.5)}, {S::release, nudge(a, 8.5)}, {S::wait, {}, 1}};
         }, {}, {}},
        {"a click in the hub closes", {}, [&](FanWorld& w) {
             const Vec2 hub = w.context().centre();
             return std::vector<Step>{{S::press, hub}, {S::release, nudge(hub, 2)}};
         }, {"close"}, {}},
        {"a click on a fan item does nothing", [](FanWorld& w) { w.state->previewFanParent = DuziSlotIndex{0, 2}; },
         [&](FanWorld& w) { return std::vector<Step>{{S::press, fanAt(w, 0)}, {S::release, fanAt(w, 0)}}; }, {}, seat(0, 2)},
        {"onto another seat: onMove once, 0.26 s after release", {}, [&](FanWorld& w) {
             // 0.25 s is just short of the 0.26 s settle: nothing may have been reported yet and
             // the drag is still held in the state. The next script waits 0.27 s and expects the
             // call and a cleared drag.
             return std::vector<Step>{{S::press, ringAt(w, 0)}, {S::move, ringAt(w, 45)}, {S::move, ringAt(w, 90 + 45)},
                                      {S::release, ringAt(w, 90 + 45)}, {S::wait, {}, 0.25}};
         }, {}, {}, true},
        {"... and then it runs", {}, [&](FanWorld& w) {
             return std::vector<Step>{{S::press, ringAt(w, 0)}, {S::move, ringAt(w, 135)}, {S::release, ringAt(w, 135)},
                                      {S::wait, {}, 0.27}};
         }, {"move 0.0 0.3"}, {}},
        {"the open fan follows its moved group slot", [](FanWorld& w) { w.state->previewFanParent = DuziSlotIndex{0, 2}; },
         [&](FanWorld& w) {
             return std::vector<Step>{{S::press, ringAt(w, 90)}, {S::move, ringAt(w, 135)}, {S::release, ringAt(w, 135)},
                                      {S::wait, {}, 0.3}};
         }, {"move 0.2 0.3"}, seat(0, 3)},
        {"resting on a group seat opens its fan at 0.4 s", {}, [&](FanWorld& w) {
             return std::vector<Step>{{S::press, ringAt(w, 0)}, {S::move, ringAt(w, 90)}, {S::wait, {}, 0.41}};
         }, {}, seat(0, 2), true},
        {"moving off before 0.4 s opens nothing", {}, [&](FanWorld& w) {
             // The waits add up to 0.6 s, but neither seat was rested on for 0.4 s. A rest begun
             // on seat 2 and not called off by the move would open its fan during the second wait.
             return std::vector<Step>{{S::press, ringAt(w, 0)}, {S::move, ringAt(w, 90)}, {S::wait, {}, 0.3},
                                      {S::move, ringAt(w, 135)}, {S::wait, {}, 0.3}};
         }, {}, {}, true},
        {"a group that would nest never opens", [](FanWorld& w) {
             // Seat 5 opens "other"; make "other" hold a group slot of the shown ring... and drag seat 5
             // (a group slot opening "other") onto seat 2 whose ring "inner" is reachable from "other".
             FanWorld::groupSlot(*group(w.config, w.other.id), 0, w.inner.id);
             w.reshow();
         }, [&](FanWorld& w) {
             // Holds for 1 s, far longer than the 0.4 s that opens an ordinary group seat, so the
             // fan stays closed because of the nesting and not for lack of time.
             return std::vector<Step>{{S::press, ringAt(w, 225)}, {S::move, ringAt(w, 90)}, {S::wait, {}, 1}};
         }, {}, {}, true},
        {"ring slot onto a fan item: onMoveAcross with the ring seat first", [](FanWorld& w) { w.state->previewFanParent = DuziSlotIndex{0, 2}; },
         [&](FanWorld& w) {
             return std::vector<Step>{{S::press, ringAt(w, 0)}, {S::move, fanAt(w, 2)}, {S::release, fanAt(w, 2)}, {S::wait, {}, 0.3}};
         }, {"across 0.0 inner 0.3"}, seat(0, 2)},
        {"fan item onto a ring seat: onMoveAcross with that seat first", [](FanWorld& w) { w.state->previewFanParent = DuziSlotIndex{0, 2}; },
         [&](FanWorld& w) {
             // Dragged from the fan to the ring, yet the ring seat 0.1 still comes first in the
             // call; the order follows the place, not the direction of the drag.
             return std::vector<Step>{{S::press, fanAt(w, 0)}, {S::move, ringAt(w, 45)}, {S::release, ringAt(w, 45)}, {S::wait, {}, 0.3}};
         }, {"across 0.1 inner 0.0"}, seat(0, 2)},
        {"fan item onto fan item: stored slots of the fan's ring", [](FanWorld& w) { w.state->previewFanParent = DuziSlotIndex{0, 2}; },
         [&](FanWorld& w) {
             return std::vector<Step>{{S::press, fanAt(w, 0)}, {S::move, fanAt(w, 2)}, {S::release, fanAt(w, 2)}, {S::wait, {}, 0.3}};
         }, {"moveFan inner 0.0 0.3"}, seat(0, 2)},
        {"beyond the edge removes at once", {}, [&](FanWorld& w) {
             const DuziGeometry& g = w.context().geometry;
             const Vec2 out = w.polar(0, g.size() / 2 + 20 * g.scale);
             // There is no wait after the release, so the removal must be reported inside
             // dragEnded and not after the settle.
             return std::vector<Step>{{S::press, ringAt(w, 45)}, {S::move, out}, {S::release, out}};
         }, {"remove outer 0.1"}, {}},
        {"a fan item beyond the edge is removed by its stored slot", [](FanWorld& w) { w.state->previewFanParent = DuziSlotIndex{0, 2}; },
         [&](FanWorld& w) {
             const DuziGeometry& g = w.context().geometry;
             // With the fan open the edge is measured from the expanded radius, so the point has
             // to lie farther out than in the script before.
             const Vec2 out = w.polar(90, g.radiusWithExpansion() + 20 * g.scale);
             return std::vector<Step>{{S::press, fanAt(w, 2)}, {S::move, out}, {S::release, out}};
         }, {"remove inner 0.3"}, seat(0, 2)},
        {"a second drag during the settle clears the state; the commit still runs", {}, [&](FanWorld& w) {
             // At the end 0.1 + 0.2 = 0.3 s have passed since the first release, past the 0.26 s
             // settle, so the first move has been reported. The second gesture must leave neither
             // a call nor a drag behind.
             return std::vector<Step>{{S::press, ringAt(w, 0)}, {S::move, ringAt(w, 135)}, {S::release, ringAt(w, 135)},
                                      {S::wait, {}, 0.1}, {S::press, ringAt(w, 180)}, {S::move, ringAt(w, 270)},
                                      {S::release, ringAt(w, 270)}, {S::wait, {}, 0.2}};
         }, {"move 0.0 0.3"}, {}},
        {"an older commit leaves a newer drag alone", {}, [&](FanWorld& w) {
             // The extra release falls within the settle and has no press of its own. It must not
             // count as a click, and the press and move after it start a new drag, which has to
             // survive the first commit at 0.26 s.
             return std::vector<Step>{{S::press, ringAt(w, 0)}, {S::move, ringAt(w, 135)}, {S::release, ringAt(w, 135)},
                                      {S::wait, {}, 0.1}, {S::release, ringAt(w, 135)}, {S::press, ringAt(w, 180)},
                                      {S::move, ringAt(w, 270)}, {S::wait, {}, 0.2}};
         }, {"move 0.0 0.3"}, {}, true},
        {"a commit for a ring no longer shown edits nothing", {}, [&](FanWorld& w) {
             // Stops during the settle on purpose; the loop below swaps the ring before it lets
             // the time run out.
             std::vector<Step> steps{{S::press, ringAt(w, 0)}, {S::move, ringAt(w, 135)}, {S::release, ringAt(w, 135)}};
             return steps;
         }, {}, {}},
        {"a move that would nest goes home instead", [](FanWorld& w) {
             w.state->previewFanParent = DuziSlotIndex{0, 2};
             // Seat 5 opens "other", which now holds a group slot opening "inner": moving seat 5 into
             // inner's fan would put inner inside its own fans.
             FanWorld::groupSlot(*group(w.config, w.other.id), 0, w.inner.id);
             w.reshow();
         }, [&](FanWorld& w) {
             return std::vector<Step>{{S::press, ringAt(w, 225)}, {S::move, fanAt(w, 0)}, {S::release, fanAt(w, 0)}, {S::wait, {}, 1}};
         }, {}, seat(0, 2)},
    };
    for (const Script& script : scripts) {
        // A new world for each script, so no drag, open fan or recorded call carries over.
        FanWorld w(DuziThemeKind::chrome, true);
        if (script.setUp) script.setUp(w);
        std::optional<Vec2> pressed;
        for (const Step& step : script.steps(w)) {
            switch (step.kind) {
            // A press only stores the point, since dragChanged and dragEnded are both given the
            // start together with the current point. A script must therefore press before it
            // moves, or the dereference in the move case has no value to read.
            case Step::press: pressed = step.point; break;
            case Step::move: DuziPreviewEditing::dragChanged(*w.state, *pressed, step.point); break;
            case Step::release:
                // A release without a press uses its own point as the start, which makes it a
                // gesture of zero length.
                DuziPreviewEditing::dragEnded(*w.state, pressed.value_or(step.point), step.point);
                pressed.reset();
                break;
            case Step::wait: w.scheduler.advance(step.seconds); break;
            case Step::hover: DuziPreviewEditing::previewHoverChanged(*w.state, step.point); break;
            }
        }
        // Matched by the script's text, so rewording that row means changing this string too. The
        // advance of 0.3 s carries the pending commit past 0.26 s while another ring is shown.
        if (std::string(script.what) == "a commit for a ring no longer shown edits nothing") {
            DuziView other = w.previewView();
            other.group = w.other;
            w.show(other);
            w.scheduler.advance(0.3);
        }
        EXPECT_EQ(w.calls, script.calls) << script.what;
        EXPECT_EQ(w.state->previewFanParent, script.fanParent) << script.what;
        EXPECT_EQ(w.state->dragging.has_value(), script.dragging) << script.what;
    }
}

// Moves seat 0 onto the fan's last item with the callback set to refuse. The call is still
// recorded once, and the settle must still clear the drag, the drop and the drag point, so a
// refused edit does not leave a ghost behind.
TEST(DuziPreviewDrag, AFalseAnswerFromMoveAcrossEndsAsAPlainReset)
{
    FanWorld w(DuziThemeKind::chrome, true);
    w.acrossAnswer = false;
    w.state->previewFanParent = DuziSlotIndex{0, 2};
    const Vec2 from = w.polar(0, ringRadius(w));
    const double width = w.context().geometry.expansionItemWidth(3, DuziFanOrigin{0, 8, 2});
    const Vec2 to = w.polar(90 + width, fanRadius(w));
    DuziPreviewEditing::dragChanged(*w.state, from, to);
    DuziPreviewEditing::dragEnded(*w.state, from, to);
    w.scheduler.advance(0.3);
    EXPECT_EQ(w.calls, std::vector<std::string>{"across 0.0 inner 0.3"});
    EXPECT_FALSE(w.state->dragging || w.state->dropping || w.state->dragPoint);
}

// Being accepted and being reported are separate: a preview with a callback accepts the drop
// whatever the paths are, and the callback runs only if an entry ending in lower-case ".desktop"
// is among them. Entries keep the order of the drop, so zed comes before abc.
TEST(DuziPreviewDrop, DesktopEntriesInDropOrderWithTheSeatUnderThePoint)
{
    struct Case {
        const char* what;
        bool preview;
        bool callback;
        std::vector<std::string> paths;
        bool overSeat;
        bool accepted;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"two entries and a text file", true, true, {"/a/zed.desktop", "/a/notes.txt", "/a/abc.desktop"}, true, true,
         {"drop /a/zed.desktop /a/abc.desktop @0.1"}},
        {"over the hub: no target", true, true, {"/a/x.desktop"}, false, true, {"drop /a/x.desktop @none"}},
        {"upper-case extension", true, true, {"/a/X.DESKTOP"}, true, true, {}},
        {"a folder and a text file", true, true, {"/a/folder", "/a/t.txt"}, true, true, {}},
        {"live ring", false, true, {"/a/x.desktop"}, true, false, {}},
        {"preview without onDropApps", true, false, {"/a/x.desktop"}, true, false, {}},
    };
    for (const Case& k : cases) {
        FanWorld w(DuziThemeKind::chrome, k.preview);
        // A copy, so the changes below have no effect until show() hands it to the world.
        DuziView view = k.preview ? w.previewView() : *w.state->view();
        if (!k.callback) view.onDropApps = nullptr;
        // The live ring is given a callback as well, so its refusal is due to being live and not
        // to having nobody to tell.
        if (!k.preview)
            view.onDropApps = [&w](std::vector<std::string>, std::optional<DuziSlotIndex>) { w.calls.push_back("drop"); };
        w.show(view);
        // 45° is seat 1, reported as "@0.1"; the centre lies over no seat and is reported as
        // "@none".
        const Vec2 at = k.overSeat ? w.polar(45, ringRadius(w)) : w.context().centre();
        EXPECT_EQ(DuziPreviewEditing::dropApps(*w.state, k.paths, at), k.accepted) << k.what;
        EXPECT_TRUE(w.calls.empty()) << k.what; // reported on the next turn, not inside the drop
        w.scheduler.runPending();
        EXPECT_EQ(w.calls, k.calls) << k.what;
    }
}
