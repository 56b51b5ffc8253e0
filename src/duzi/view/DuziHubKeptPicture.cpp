#include "duzi/view/DuziHubKeptPicture.h"

#include "duzi/view/DuziHub.h"
#include "duzi/view/DuziRedrawSchedule.h"
#include "duzi/view/DuziTickingPieces.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

namespace vorn {

namespace {

// Two levels closer than this draw the same 8-bit pixels.
constexpr double sameLevel = 0.5 / 255;
// The pictures a hover moves through. The rim's light moves by 0.88 of its 0.72 white over the hover, so a
// step of 1/32 changes it by about 2.5 levels of a channel; the sheen's changes are smaller. The light
// glass's press shade darkens by a whole black disc, so it needs about three times as many.
int stepsFor(const DuziViewLook& look) { return DuziHub::content(look) == DuziHub::Content::lightGlass ? 96 : 32; }

// How far `live` is from `rest` towards `lit`, as one fraction that every level but the press shares;
// none when they do not move together. A spring a little past either end shows that end: its few
// hundredths over draw within a level or two of it, and redrawing them would cost a frame each.
std::optional<double> progress(const DuziHub::Levels& live, const DuziHub::Levels& rest, const DuziHub::Levels& lit)
{
    const std::array<std::array<double, 3>, 5> levels{{{live.rim, rest.rim, lit.rim},
                                                       {live.sheen, rest.sheen, lit.sheen},
                                                       {live.obsidianGlow, rest.obsidianGlow, lit.obsidianGlow},
                                                       {live.pressShade, rest.pressShade, lit.pressShade},
                                                       {live.consoleLit, rest.consoleLit, lit.consoleLit}}};
    std::optional<double> p;
    for (const auto& [now, from, to] : levels)
        if (std::abs(to - from) > sameLevel) {
            p = (now - from) / (to - from);
            break;
        }
    if (!p) return 0.0; // nothing but the press moves
    for (const auto& [now, from, to] : levels)
        if (std::abs(now - (from + (to - from) * *p)) > sameLevel) return std::nullopt;
    constexpr double overshoot = 0.05;
    if (!(*p >= -overshoot && *p <= 1 + overshoot)) return std::nullopt;
    return std::clamp(*p, 0.0, 1.0);
}

} // namespace

Layer DuziHubKeptPicture::build(const DuziViewContext& c, double d, double shadeDiameter, std::optional<Shadow> shadow)
{
    const Vec2 centre = c.centre();
    const double g = c.look.appearance.centreGlass;
    const std::string key = "hub|" + c.view.group.id.toString() + "|" + c.look.lookKey() + "|" + std::to_string(c.scale());
    const DuziHub::Levels live = DuziHub::liveLevels(c);
    const bool pressOutside = DuziHub::pressesWholeBody(c.look);
    const std::optional<Layer> shade = DuziHub::hubShade(c, shadeDiameter);
    // The shade stays the hub's full size while the face shrinks under the press.
    const auto picture = [&](DuziHub::Levels levels) {
        if (pressOutside) levels.press = 1;
        const DuziTickingPieces& ticks = c.state.pieceTicks();
        const std::size_t asked = ticks.asked();
        DuziHub::Parts parts = DuziHub::hubParts(c, d, g, levels);
        // A piece inside that moves by the clock (chrome's living light) changes the hub at every tick:
        // kept as one picture, the hub would be drawn again whole into a new one each time, where left
        // open a tick draws the piece again over the hub's own kept pictures. A hub that casts a shadow
        // stays one picture, so that frames between ticks do not blur the shadow again.
        const bool ticking = !shadow && ticks.asked() > asked &&
                             DuziRedrawSchedule::pieces(ticks.soonest(), c.frame.environment).has_value();
        // Keyed so that its shadow is blurred once, not on every frame.
        const std::string name = key + levels.tag + (c.look.hubHovered ? "|over" : "|away") +
                                 (DuziHub::holdsBootRing(c, d, levels.consoleLit) ? "|ring" : "");
        GroupLayer hub;
        hub.shadow = shadow;
        if (!parts.halo) {
            GroupLayer body;
            body.children = std::move(parts.layers);
            hub.children.push_back(std::move(body));
            if (shade && !pressOutside) hub.children.push_back(*shade);
            if (!ticking) hub.key = name;
            return hub;
        }
        // The console's halo pulses by the clock, and a picture with it inside would be one more for
        // every tick of a pulse: what lies under and over it is kept, and at a tick only the halo is
        // drawn again, between them, with the shadow the three cast.
        const auto halo = static_cast<std::ptrdiff_t>(*parts.halo);
        GroupLayer under;
        under.children.assign(std::make_move_iterator(parts.layers.begin()), std::make_move_iterator(parts.layers.begin() + halo));
        under.key = name + "|under";
        GroupLayer over;
        over.children.assign(std::make_move_iterator(parts.layers.begin() + halo + 1), std::make_move_iterator(parts.layers.end()));
        if (shade && !pressOutside) over.children.push_back(*shade);
        over.key = name + "|upper";
        if (!under.children.empty()) hub.children.push_back(std::move(under));
        hub.children.push_back(std::move(parts.layers[static_cast<std::size_t>(halo)]));
        hub.children.push_back(std::move(over));
        return hub;
    };

    const DuziHub::Levels rest = DuziHub::settledLevels(c, false);
    const DuziHub::Levels lit = DuziHub::settledLevels(c, true);
    const std::optional<double> p = (pressOutside || std::abs(live.press - 1) <= sameLevel) ? progress(live, rest, lit) : std::nullopt;
    Layer kept;
    if (!p) {
        DuziHub::Levels now = live;
        now.press = pressOutside ? 1 : live.press;
        now.tag = "|live";
        kept = picture(now);
    } else {
        // The hover is drawn at one of `steps` pictures between rest and lit: each step moves a level by
        // at most a level or two of a channel, and once a hover has passed through them all, the next
        // hovers only composite.
        const int steps = stepsFor(c.look);
        const int step = static_cast<int>(std::lround(*p * steps));
        const double q = static_cast<double>(step) / steps;
        DuziHub::Levels at = rest;
        const auto between = [q](double from, double to) { return from + (to - from) * q; };
        at.rim = between(rest.rim, lit.rim);
        at.sheen = between(rest.sheen, lit.sheen);
        at.obsidianGlow = between(rest.obsidianGlow, lit.obsidianGlow);
        at.pressShade = between(rest.pressShade, lit.pressShade);
        at.consoleLit = between(rest.consoleLit, lit.consoleLit);
        at.tag = "|step" + std::to_string(step);
        kept = picture(at);
    }
    // An unpressed hub keeps no transform: even one a hair off identity would have its picture resampled.
    if (!pressOutside || std::abs(live.press - 1) <= 1e-9) {
        if (!pressOutside || !shade) return kept;
        GroupLayer withShade;
        withShade.children = movedLayers({std::move(kept), *shade});
        return withShade;
    }
    GroupLayer pressed;
    pressed.transform = AffineTransform::scalingAbout(centre, live.press);
    pressed.children.push_back(std::move(kept));
    if (!shade) return pressed;
    GroupLayer withShade;
    withShade.children = movedLayers({Layer(std::move(pressed)), *shade});
    return withShade;
}

} // namespace vorn
