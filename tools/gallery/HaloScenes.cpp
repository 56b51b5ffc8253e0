/*
 * Draws the halo ring's hover effects as still pictures by running the looks over time that the
 * code itself controls. There are two routes. The strips and the spill scene feed single looks to
 * a LookClock, whose store carries their state from one draw to the next, while the squash needs
 * only its curve. The concept scenes run a whole ring through HaloRingRun: its constructor brings
 * the ring to rest, hover() changes the view, and frame() advances the fake scheduler and builds
 * the tree. Looks depend on earlier frames, so each build starts with new state and plays the time
 * up to the moment shown.
 */
#include "HaloScenes.h"

#include "SceneRegistry.h"
#include "base/FakeScheduler.h"
#include "base/Json.h"
#include "duzi/designs/pieces/DuziDesignKit.h"
#include "duzi/designs/pieces/DuziSlotShapes.h"
#include "duzi/designs/pieces/HaloSquash.h"
#include "duzi/view/DuziHaloHoverConcept.h"
#include "duzi/view/DuziViewBody.h"
#include "duzi/view/DuziViewHandlers.h"
#include "duzi/view/DuziViewState.h"
#include "platform/Defaults.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

namespace vorn {

namespace {

// Just the one value the halo reads.
class ConceptDefaults final : public Defaults {
public:
    explicit ConceptDefaults(int value) : value_(value) {}
    // Only the concept's key is reported as present, so a reader of another key gets nothing from
    // here.
    bool contains(std::string_view key) const override { return key == DuziHaloHoverConcept::key; }
    std::optional<Json> rawValue(std::string_view key) const override
    {
        if (key != DuziHaloHoverConcept::key) return std::nullopt;
        return Json(value_);
    }
    // Writes and removals are refused, so the value stays the one given at construction for the
    // whole run.
    bool setRawValue(std::string_view, const Json&) override { return false; }
    bool remove(std::string_view) override { return false; }

private:
    int value_;
};

// The strips and the spill scene are drawn on the dark backdrop; the light one serves the concept
// scenes in light mode.
const Rgba kDark{0.16, 0.19, 0.25, 1};
const Rgba kLight{0.82, 0.85, 0.9, 1};

Layer background(double width, double height, Rgba colour)
{
    return Layer(ShapeLayer{Path::rect({0, 0, width, height}), Fill(colour), std::nullopt});
}

// A halo ring of twelve seats in one layer, as the design lays them out, in a square of `side`.
std::vector<DuziSlotShape> ringSeats(double side)
{
    std::vector<DuziSlotShape> seats;
    // A step is 30 degrees and seat 0 is centred at the top, so seat i has its middle at -90 + 30
    // * i degrees: seat 2 lies at -30. Starting 0.05 radians late and spanning a step less 0.1
    // leaves a gap of 0.1 between neighbours. With a side of 200 the seats run from radius 48 to
    // 80.
    const double step = 2 * std::numbers::pi / 12;
    for (int i = 0; i < 12; ++i) {
        DuziSlotShape seat;
        seat.kind = DuziSlotShape::Capsule{};
        seat.startAngle = -std::numbers::pi / 2 - step / 2 + i * step + 0.05;
        seat.endAngle = seat.startAngle + step - 0.1;
        seat.innerRadius = 0.24 * side;
        seat.outerRadius = 0.4 * side;
        seats.push_back(seat);
    }
    return seats;
}

// The ring's seats as faint outlines, the stage every strip frame is drawn on.
Layer seatOutlines(const std::vector<DuziSlotShape>& seats, double side)
{
    GroupLayer group;
    for (const DuziSlotShape& seat : seats) {
        Stroke stroke;
        stroke.paint = Rgba{1, 1, 1, 0.22};
        stroke.width = 1;
        group.children.push_back(ShapeLayer{duziSlotShapePath(seat, {0, 0, side, side}), Fill(Rgba{0.1, 0.12, 0.2, 1}), stroke});
    }
    return Layer(std::move(group));
}

// Describes the charge light of one seat to the kit. Within a run the callers change only `active`
// between draws, so that switch is the one change the look sees. `identity` must differ between
// lights whose rasters must not be shared.
HaloChargeLight seatLight(const DuziSlotShape& seat, double side, bool active, const std::string& identity = "strip")
{
    const Rgba accent{0.88, 0.93, 1, 1};
    // The middle angle and middle radius give the seat's centre, used as the anchor. For seat 2
    // with a side of 200 they are -30 degrees and 64, so the anchor is about (155.4, 68).
    const double v = (seat.startAngle + seat.endAngle) / 2, m = (seat.innerRadius + seat.outerRadius) / 2;
    HaloChargeLight light;
    light.shape = duziSlotShapePath(seat, {0, 0, side, side});
    light.side = side;
    light.scale = 1;
    light.accent = accent;
    light.line = {0.97, 0.97, 0.97, 1};
    light.strength = 1;
    light.anchor = {side / 2 + m * std::cos(v), side / 2 + m * std::sin(v)};
    light.thickness = seat.outerRadius - seat.innerRadius;
    // The first colour belongs to the inner radius and the second to the outer one, so the fill
    // thins from half opacity to almost none going outwards.
    light.fillColours = {{accent.red, accent.green, accent.blue, 0.5}, {accent.red, accent.green, accent.blue, 0.05}};
    light.fillStart = seat.innerRadius;
    light.fillEnd = seat.outerRadius;
    light.reach = 1.2 * (seat.outerRadius - seat.innerRadius);
    light.bloom = Rgba{0.66, 0.8, 1.0, 1};
    light.active = active;
    light.identity = identity;
    return light;
}

// Frames side by side, each a square of `side` drawn by `frame` at one of `times`.
LayerTree strip(double side, const std::vector<double>& times, const std::function<Layer(double)>& frame)
{
    // The picture is as wide as there are times: seven at a side of 200 make 1400 by 200. Panel i
    // is moved right by i sides and `frame` draws in its own square from (0, 0). Nothing is
    // clipped here, so a frame that draws beyond its square must clip itself.
    LayerTree tree;
    tree.size = {side * static_cast<double>(times.size()), side};
    tree.layers.push_back(background(tree.size.x, side, kDark));
    for (std::size_t i = 0; i < times.size(); ++i) {
        GroupLayer panel;
        panel.transform = AffineTransform::translation(side * static_cast<double>(i), 0);
        panel.children.push_back(frame(times[i]));
        tree.layers.push_back(Layer(std::move(panel)));
    }
    return tree;
}

// Runs a look over a fake clock: `step` draws it at a time with the kit and one store.
struct LookClock {
    // Kit and store live as long as the clock, so successive draws see the state left by earlier
    // ones. A new LookClock is the way to start a look afresh.
    DuziDesignKit kit;
    DuziDesignStore store;
    double now = 0;
    template <typename View>
    DuziDesignDrawing draw(const View& view)
    {
        // The draw has to sit between beginFrame and endFrame, and the frame's time is set before
        // it, so the look and the store agree on the moment.
        store.beginFrame();
        DuziDesignFrame frame{{}, &store};
        frame.environment.time = now;
        DuziDesignDrawing drawing = kit.draw(view, frame);
        store.endFrame(now);
        return drawing;
    }
    // Draws every 1/120 s up to `until`, so the look's state sees its changes when they happen.
    template <typename View>
    DuziDesignDrawing runTo(double until, const View& view)
    {
        // The view is drawn once before time moves, so a change in it is noticed at the current
        // moment and not a step later.
        DuziDesignDrawing last = draw(view);
        // Whole steps are taken while they fit, then the clock is set to `until` exactly. Running
        // from 0 to 0.01 draws at 0, at about 0.0083 and at 0.01. `until` must not lie before
        // `now`, or the clock would go backwards.
        while (now + 1.0 / 120 <= until) {
            now += 1.0 / 120;
            last = draw(view);
        }
        now = until;
        return draw(view);
    }
};

// Each panel replays the hover from the beginning on its own clock, up to its time t. For a rise
// the seat has been lit for t seconds; for a leave it is lit until 2 s and then unlit for t.
LayerTree chargeStrip(bool leaving)
{
    const double side = 200;
    const auto seats = ringSeats(side);
    const std::vector<double> times = {0.04, 0.08, 0.14, 0.22, 0.32, 0.5, 0.8};
    return strip(side, times, [&](double t) {
        const std::string id = "strip-" + std::to_string(t); // each panel's rasters under their own keys
        LookClock clock;
        // An unlit draw at time 0 comes first, so that the look sees the seat turn active instead
        // of finding it lit from the start.
        clock.draw(seatLight(seats[2], side, false, id));
        if (leaving) {
            clock.runTo(0.01, seatLight(seats[2], side, true, id));
            clock.runTo(2, seatLight(seats[2], side, true, id));
            clock.runTo(2 + t, seatLight(seats[2], side, false, id));
        } else {
            clock.runTo(t, seatLight(seats[2], side, true, id));
        }
        // This repeats the last view without moving the clock, to get the drawing for exactly the
        // panel's moment.
        const DuziDesignDrawing drawing = leaving ? clock.draw(seatLight(seats[2], side, false, id)) : clock.draw(seatLight(seats[2], side, true, id));
        // Drawn 2.5 times as large round the lit seat, so the glint and the fill's growth show.
        const DuziSlotShape& lit = seats[2];
        const double v = (lit.startAngle + lit.endAngle) / 2, m = (lit.innerRadius + lit.outerRadius) / 2;
        const Vec2 at{side / 2 + m * std::cos(v), side / 2 + m * std::sin(v)};
        GroupLayer g;
        // Scales first and then moves, so that the lit seat's centre lands in the middle of the
        // panel. With that centre at about (155.4, 68), scaling gives (388.6, 170) and the move of
        // (-288.6, -70) brings it to (100, 100).
        g.transform = AffineTransform::scaling(2.5).then(AffineTransform::translation(side / 2 - 2.5 * at.x, side / 2 - 2.5 * at.y));
        g.children.push_back(seatOutlines(seats, side));
        GroupLayer light;
        light.compositingGroup = true;
        light.children.push_back(drawing.layer);
        g.children.push_back(Layer(std::move(light)));
        GroupLayer panel;
        // The enlarged ring's square is 500 points wide in a panel of 200 and would paint over the
        // neighbouring frames. The clip sits on an outer group without the scaling, so it is the
        // panel's own square.
        panel.clip = Path::rect({0, 0, side, side});
        panel.children.push_back(Layer(std::move(g)));
        return Layer(std::move(panel));
    });
}

// The light and the spill are separate looks, each run on its own clock to 2 s, then stacked in
// one picture with the spill beneath the light. Both must use the same seats and side, or the
// spill would not line up with the lit seat.
LayerTree spillScene()
{
    const double side = 320;
    const auto seats = ringSeats(side);
    HaloSpillLayer spill;
    spill.seats = seats;
    spill.lit = 2;
    // The seats close a full circle, so the last one and seat 0 are neighbours.
    spill.wraps = true;
    spill.side = side;
    spill.scale = 1;
    spill.accent = {0.88, 0.93, 1, 1};
    spill.line = {0.96, 0.96, 0.96, 1};
    spill.bloom = Rgba{0.66, 0.8, 1.0, 1};
    spill.strength = 1;
    spill.identity = "spill-0";
    LookClock clock;
    clock.draw(seatLight(seats[2], side, false));
    clock.runTo(0.01, seatLight(seats[2], side, true));
    const DuziDesignDrawing light = clock.runTo(2, seatLight(seats[2], side, true));
    LookClock spillClock;
    const DuziDesignDrawing spilled = spillClock.runTo(2, spill);
    LayerTree tree;
    tree.size = {side, side};
    tree.layers.push_back(background(side, side, kDark));
    tree.layers.push_back(seatOutlines(seats, side));
    tree.layers.push_back(spilled.layer);
    tree.layers.push_back(light.layer);
    return tree;
}

// No clock is needed here: each key time goes straight into the squash curve, and its value is
// turned into a transform along the seat's middle angle, about the seat's centre. The plain
// outlines underneath show the undeformed shape for comparison.
LayerTree squashScene()
{
    const double side = 200;
    const auto seats = ringSeats(side);
    const std::vector<double> keys = {0, 0.077, 0.24, 0.48};
    return strip(side, keys, [&](double x) {
        const DuziSlotShape& seat = seats[1];
        const double v = (seat.startAngle + seat.endAngle) / 2, m = (seat.innerRadius + seat.outerRadius) / 2;
        GroupLayer g;
        g.children.push_back(seatOutlines(seats, side));
        GroupLayer squashed;
        squashed.transform = HaloSquashEffect::transform(haloSquashCurve(x), v, {side / 2 + m * std::cos(v), side / 2 + m * std::sin(v)});
        Stroke stroke;
        stroke.paint = Rgba{0.95, 0.97, 1, 1};
        stroke.width = 1.5;
        squashed.children.push_back(ShapeLayer{duziSlotShapePath(seat, {0, 0, side, side}), Fill(Rgba{0.5, 0.62, 0.95, 0.7}), stroke});
        g.children.push_back(Layer(std::move(squashed)));
        return Layer(std::move(g));
    });
}

LayerTree echoScene()
{
    const double side = 200;
    const auto seats = ringSeats(side);
    HaloChargeEcho echo;
    for (int j = 0; j < 12; ++j) {
        if (j == 2) continue;
        // Seats are counted the shorter way round from seat 2, so both sides of the ring get
        // matching values. Seat 3 is 1 away and gets 0.49, seat 8 is 6 away and gets 1.04, and
        // seat 9, 7 away one way but 5 the other, gets 0.93. Seat 2 itself is left out.
        const int k = std::abs(j - 2);
        echo.seats.emplace_back(seats[static_cast<std::size_t>(j)], std::min(k, 12 - k) * 0.11 + 0.38);
    }
    echo.side = side;
    echo.scale = 1;
    echo.colour = {0.9, 0.94, 1.0, 1};
    echo.identity = "strip";
    return strip(side, {0.3, 0.42, 0.54, 0.66, 0.78, 0.9, 1.05}, [&](double t) {
        LookClock clock;
        // The first draw enters the echo in the store at time 0; the second shows it t seconds
        // later in one jump, without the steps that runTo would take.
        clock.draw(echo);
        clock.now = t;
        GroupLayer g;
        g.children.push_back(seatOutlines(seats, side));
        g.children.push_back(clock.draw(echo).layer);
        return Layer(std::move(g));
    });
}

} // namespace

// The order of these members matters. They are initialised as declared, and `state` is built from
// services that refer to the scheduler, the kit and the defaults, so those three must stand before
// it. They are also destroyed after it.
struct HaloRingRun::Parts {
    FakeScheduler scheduler{100};
    DuziDesignKit pieces;
    ConceptDefaults defaults;
    DuziViewState state;
    DuziGroup group;
    DuziConfiguration config;

    Parts(int concept_, bool dark)
        : defaults(concept_), state([this] {
              DuziViewServices services{scheduler, pieces};
              services.defaults = &defaults;
              return services;
          }())
    {
        state.setColourScheme(dark ? DuziColourScheme::dark : DuziColourScheme::light);
        group.id = Uuid::random();
        group.name = "Main";
        DuziLayer layer;
        for (const char* title : {"Files", "Terminal", "Browser", "Mail", "Music", "Notes", "Photos", "Calendar", "Maps", "Clock", "Chat", "Code"}) {
            DuziAction slot = DuziAction::empty();
            slot.kind = DuziActionKind::app;
            slot.title = title;
            layer.slots.push_back(slot);
        }
        group.layers.push_back(layer);
        // The configuration takes a copy of the group, so the group must be complete by now; later
        // changes to `group` would not reach it.
        config.groups = {group};
        config.appearance = DuziAppearance::standard(DuziThemeKind::halo);
        // The palette is set after the standard appearance, which would otherwise overwrite it.
        config.appearance.palette = dark ? DuziPalette::dark : DuziPalette::light;
        config.motion.enabled = false;
        // The view must be in the state before the first build. The ring then appears, and 2 s
        // pass before the second build, so a caller's first hover meets a ring that has been up
        // for a while.
        DuziViewHandlers::update(state, DuziView::live(group, config, std::nullopt));
        DuziViewBody::build(state, scheduler.now());
        DuziViewHandlers::appear(state);
        scheduler.advance(2);
        DuziViewBody::build(state, scheduler.now());
    }
};

HaloRingRun::HaloRingRun(int concept_, bool dark) : parts_(std::make_unique<Parts>(concept_, dark)) {}
// Defined here because the unique_ptr needs the complete Parts to destroy it.
HaloRingRun::~HaloRingRun() = default;

// Replaces the whole view, so each call states the full hover: no seat means none is hovered,
// whatever the last call said. Seats count from 0 to 11 in the ring's single layer. Nothing is
// drawn until the next frame().
void HaloRingRun::hover(std::optional<int> seat, bool hub)
{
    DuziView view = DuziView::live(parts_->group, parts_->config,
                                   seat ? std::optional<DuziSlotIndex>(DuziSlotIndex{0, *seat}) : std::nullopt);
    view.isCentreHovered = hub;
    DuziViewHandlers::update(parts_->state, view);
}

// Time moves before the build, so the tree shows the ring `seconds` after the previous frame.
LayerTree HaloRingRun::frame(double seconds)
{
    parts_->scheduler.advance(seconds);
    return DuziViewBody::build(parts_->state, parts_->scheduler.now()).tree;
}

LayerTree haloConceptTree(int concept_, bool dark)
{
    HaloRingRun run(concept_, dark);
    run.hover(2, true);
    for (int i = 0; i < 120; ++i) run.frame(1.0 / 60); // the hover looks settle
    // One more step after the 120 makes just over 2 s since the hover. The backdrop is then put in
    // front of the other layers in the list, which places it beneath them, and takes its size from
    // the tree.
    LayerTree tree = run.frame(1.0 / 60);
    tree.layers.insert(tree.layers.begin(), background(tree.size.x, tree.size.y, dark ? kDark : kLight));
    // The picture is a still, so the tree must not ask for further frames.
    tree.animating = false;
    tree.tickInterval.reset();
    return tree;
}

// Registers ten concept scenes, five concepts in two modes, and five single-effect ones. Scale and
// time keep the defaults of GalleryScene.
void addHaloScenes(SceneRegistry& registry)
{
    for (int c = 0; c <= 4; ++c)
        for (bool dark : {false, true}) {
            GalleryScene scene;
            scene.name = "halo-concept-" + std::to_string(c) + (dark ? "-dark" : "-light");
            scene.summary = "A halo ring of twelve seats, seat 2 and the hub hovered, hover concept " + std::to_string(c) +
                            (dark ? ", dark" : ", light");
            scene.build = [c, dark](double) { return haloConceptTree(c, dark); };
            registry.add(std::move(scene));
        }
    // Wraps a builder without arguments as one that takes a time and ignores it. The builder is
    // moved into the closure because the scene outlives this call.
    const auto add = [&](const char* name, const char* summary, std::function<LayerTree()> build) {
        GalleryScene scene;
        scene.name = name;
        scene.summary = summary;
        scene.build = [build = std::move(build)](double) { return build(); };
        registry.add(std::move(scene));
    };
    add("halo-charge-rise", "The charge light of seat 2 rising: 0.04 to 0.8 s after the hover", [] { return chargeStrip(false); });
    add("halo-charge-leave", "The charge light of seat 2 leaving: 0.04 to 0.8 s after the pointer left", [] { return chargeStrip(true); });
    add("halo-spill", "Seat 2 lit, its light spilling onto seats 0, 1, 3 and 4", [] { return spillScene(); });
    add("halo-squash", "The squash of a seat at its keyframes: 0, 0.077, 0.24 and 0.48 s", [] { return squashScene(); });
    add("halo-echo", "The charge echo round the ring from seat 2, 0.3 to 1.05 s after it began", [] { return echoScene(); });
}

} // namespace vorn
