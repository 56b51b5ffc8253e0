/*
 * Cross-fades two kept pictures from one level that runs from 0 to 1: the arriving one takes the
 * level as its opacity, the leaving one what remains. When the id changes, the old picture is
 * moved aside and the level reset before the level is read, so the new picture starts at nothing.
 */
#include "duzi/view/DuziOverlayFade.h"

#include "duzi/view/DuziViewLevels.h"

#include <algorithm>

namespace vorn {

namespace {

struct Kept {
    std::string id;
    std::optional<Layer> shown;
    Vec2 pivot;
    std::optional<Layer> leaving;
    Vec2 leavingPivot;
};

} // namespace

std::optional<Layer> DuziOverlayFade::show(const DuziViewContext& c, const std::string& shownId, std::optional<Layer> layer,
                                           Vec2 pivot) const
{
    // An absent layer counts as the empty id, so hiding the overlay is a change like any other and
    // starts a fade.
    const std::string id = layer ? shownId : std::string();
    Kept& kept = c.state.designStore().entry<Kept>("overlayFade|" + role);
    const std::string level = "overlayFade." + role;
    if (id != kept.id) {
        // The last picture starts leaving from where it stood, the new one from nothing.
        if (kept.shown) {
            kept.leaving = std::move(kept.shown);
            kept.leavingPivot = kept.pivot;
        }
        kept.id = id;
        c.state.levels.insert_or_assign(level, Animated<double>(0));
    }
    kept.shown = layer;
    kept.pivot = pivot;
    const double k = DuziViewLevels::level(c, level, 1, animation);
    if (k >= 1) kept.leaving.reset();

    // A spring may overshoot: the opacity stops at 1, the scale may pass it a little.
    const auto faded = [this](Layer content, double at, Vec2 about) {
        GroupLayer g;
        g.opacity = std::clamp(at, 0.0, 1.0);
        // With fromScale 0.8, a level of 0.5 scales by 0.9 and an overshoot to 1.2 by 1.04.
        if (fromScale != 1) g.transform = AffineTransform::scalingAbout(about, fromScale + (1 - fromScale) * std::clamp(at, 0.0, 1.2));
        g.children.push_back(std::move(content));
        return Layer(std::move(g));
    };
    GroupLayer both;
    // The leaving picture is copied, not moved, because later frames of the fade still need it.
    if (kept.leaving && k < 1) both.children.push_back(faded(*kept.leaving, 1 - k, kept.leavingPivot));
    if (layer) both.children.push_back(faded(std::move(*layer), k, pivot));
    if (both.children.empty()) return std::nullopt;
    if (both.children.size() == 1) return std::move(both.children.front());
    return Layer(std::move(both));
}

} // namespace vorn
