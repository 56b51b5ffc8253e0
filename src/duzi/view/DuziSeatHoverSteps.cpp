#include "duzi/view/DuziSeatHoverSteps.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace vorn {

namespace {

// How far from `anchor` the farthest corner of `bounds` lies.
double reachOf(const Box& bounds, Vec2 anchor)
{
    const double dx = std::max(std::abs(bounds.x - anchor.x), std::abs(bounds.x + bounds.width - anchor.x));
    const double dy = std::max(std::abs(bounds.y - anchor.y), std::abs(bounds.y + bounds.height - anchor.y));
    return std::hypot(dx, dy);
}

// Two levels closer than this draw the same 8-bit pixels.
constexpr double sameLevel = 0.5 / 255;

struct Pieces {
    std::string glow;
    std::string rims[2];
};

Pieces piecesOf(const DuziWedgeView& w)
{
    return {w.pieceKey("originalGlow"), {w.pieceKey("lightRim|0"), w.pieceKey("lightRim|1")}};
}

bool isRim(const Pieces& p, const std::string& key) { return key == p.rims[0] || key == p.rims[1]; }

// The opacity of the light rim among `layers` (searched through plain groups); none when not drawn.
std::optional<double> rimOpacity(const std::vector<Layer>& layers, const Pieces& p)
{
    for (const Layer& layer : layers)
        if (const GroupLayer* group = layer.group()) {
            if (isRim(p, group->key)) return group->opacity;
            if (group->key.empty())
                if (auto found = rimOpacity(group->children, p)) return found;
        }
    return std::nullopt;
}

// Sets the rim and the glow among `layers` to the levels of `step`. At step 0 the glow is left out, as
// the seat draws it once it has faded out, so that the picture there is the same however it was reached.
void setLevels(std::vector<Layer>& layers, const Pieces& p, int step)
{
    const double glow = static_cast<double>(step) / DuziSeatHoverSteps::steps;
    for (Layer& layer : layers)
        if (auto* group = std::get_if<GroupLayer>(&layer.node)) {
            if (group->key == p.glow) {
                if (step == 0) layer = Layer{};
                else group->opacity = glow;
            } else if (isRim(p, group->key)) {
                group->opacity = DuziSeatHoverSteps::rimLevel(glow);
            } else if (group->key.empty()) {
                setLevels(group->children, p, step);
            }
        }
}

bool moving(const DuziSeatFrame& f, const std::string& key)
{
    const Animated<double>* found = f.find(key);
    return found && found->isAnimating(f.t);
}

// Where a seat's looks are something this picture holds: the original glow with no selection rim (which
// fades inside the face) and no metal edge (which changes with the clock).
bool folds(const DuziWedgeView& w)
{
    return w.originalGlow() && !w.selectionShown() && w.appearance.palette != DuziPalette::metalV2 && !w.cacheKey.empty();
}

// `looks` become one kept picture of the seat at `step` (the rim and the glow at its levels).
void keepWith(const DuziWedgeView& w, int step, std::vector<Layer>& looks, const Pieces& pieces)
{
    setLevels(looks, pieces, step);
    GroupLayer kept;
    kept.key = w.pieceKey(std::string("hoverStep|") + (w.isSelected ? '1' : '0') + (w.isDragging ? '1' : '0') + '|' +
                          std::to_string(step));
    kept.children = std::move(looks);
    looks.clear();
    looks.push_back(std::move(kept));
}

} // namespace

std::optional<int> DuziSeatHoverSteps::stepOf(double glow, std::optional<double> rim)
{
    if (!std::isfinite(glow) || glow < -sameLevel || glow > 1 + sameLevel) return std::nullopt;
    if (rim && !(std::abs(*rim - rimLevel(glow)) <= sameLevel)) return std::nullopt;
    return static_cast<int>(std::lround(std::clamp(glow, 0.0, 1.0) * steps));
}

double DuziSeatHoverSteps::shownShrink(double shrink, const Box& bounds, Vec2 anchor)
{
    if (!std::isfinite(shrink)) return 1;
    const double reach = reachOf(bounds, anchor);
    if (!std::isfinite(reach)) return shrink;
    return std::abs(1 - shrink) * reach < shrinkSnap ? 1 : shrink;
}

DuziSeatHoverSteps::SteppedShrink DuziSeatHoverSteps::steppedShrink(double shrink, const Box& bounds, Vec2 anchor, double step)
{
    const double reach = reachOf(bounds, anchor);
    if (!std::isfinite(shrink) || !std::isfinite(reach) || !(reach > 0) || !(step > 0))
        return {0, std::isfinite(shrink) ? shrink : 1};
    // The grid ends far beyond any hover's shrink, so that the index always fits.
    const double steps = std::clamp((1 - shrink) * reach / step, -1e6, 1e6);
    const long index = std::lround(steps);
    return {index, 1 - static_cast<double>(index) * step / reach};
}

bool DuziSeatHoverSteps::keepShrunk(const DuziWedgeView& w, double shrink, const Box& bounds, Vec2 anchor, std::vector<Layer>& looks)
{
    if (looks.size() != 1) return false;
    const GroupLayer* step = looks.front().group();
    if (!step || w.cacheKey.empty() || !step->key.starts_with("seatPiece|hoverStep|")) return false;
    GroupLayer shrunk;
    if (!w.isFan) {
        if (w.seatGlassDrawn()) return false;
        shrunk.transform = AffineTransform::scalingAbout(anchor, steppedShrink(shrink, bounds, anchor, ringShrinkStep).shrink);
        shrunk.children.push_back(std::move(looks.front()));
        looks.front() = Layer(std::move(shrunk));
        return true;
    }
    const SteppedShrink stepped = steppedShrink(shrink, bounds, anchor);
    shrunk.transform = AffineTransform::scalingAbout(anchor, stepped.shrink);
    GroupLayer kept;
    kept.key = step->key + "|shrink|" + std::to_string(stepped.index);
    shrunk.children.push_back(std::move(looks.front()));
    kept.children.push_back(Layer(std::move(shrunk)));
    looks.clear();
    looks.push_back(Layer(std::move(kept)));
    return true;
}

namespace {

// The step picture a ring seat's grid shrink holds: an unnamed group of that one picture.
const GroupLayer* shrunkStep(const GroupLayer& group)
{
    if (!group.key.empty() || group.children.size() != 1) return nullptr;
    const GroupLayer* step = group.children.front().group();
    return step && step->key.starts_with("seatPiece|hoverStep|") ? step : nullptr;
}

} // namespace

Layer* DuziSeatHoverSteps::ringShrunk(Layer& seat)
{
    GroupLayer* group = std::get_if<GroupLayer>(&seat.node);
    if (!group || !group->key.empty()) return nullptr;
    if (shrunkStep(*group) && !(group->transform == AffineTransform::identity())) return &seat;
    for (Layer& child : group->children)
        if (Layer* found = ringShrunk(child)) return found;
    return nullptr;
}

std::string DuziSeatHoverSteps::ringShrunkKey(const Layer& shrunk)
{
    const GroupLayer* group = shrunk.group();
    const GroupLayer* step = group ? shrunkStep(*group) : nullptr;
    if (!step) return {};
    // The shrink is a grid point about the seat's icon point: its scale and offset name it, for this
    // seat and step.
    std::string key = step->key + "|ringShrink";
    for (const double value : {group->transform.a, group->transform.tx, group->transform.ty}) {
        char text[32];
        const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 12);
        key += '|';
        key.append(text, written.ec == std::errc() ? written.ptr : text);
    }
    return key;
}

void DuziSeatHoverSteps::keepRingShrunk(Layer& shrunk, std::string key)
{
    GroupLayer kept;
    kept.key = std::move(key);
    kept.children.push_back(std::move(shrunk));
    shrunk = Layer(std::move(kept));
}

void DuziSeatHoverSteps::keep(const DuziWedgeView& w, DuziSeatFrame& f, std::vector<Layer>& looks)
{
    if (!folds(w)) return;
    const Animated<double>* glow = f.find(glowLevelKey(w));
    if (!glow) return;
    // At rest the seat is kept whole by its ring; a picture per step pays only while the hover moves.
    if (!glow->isAnimating(f.t) && !moving(f, rimLevelKey(w)) && !moving(f, w.identity + "|shrink")) return;
    // The pieces' names are made once for both the search and the setting (each is a seat's long key).
    const Pieces pieces = piecesOf(w);
    const std::optional<int> step = stepOf(glow->value(f.t), rimOpacity(looks, pieces));
    if (!step) return;
    keepWith(w, *step, looks, pieces);
}

void DuziSeatHoverSteps::keepAt(const DuziWedgeView& w, int step, std::vector<Layer>& looks)
{
    if (!folds(w) || step < 0 || step > steps) return;
    keepWith(w, step, looks, piecesOf(w));
}

} // namespace vorn
