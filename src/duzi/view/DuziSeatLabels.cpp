/*
 * Turns the titles of the ring's seats and of the fans' items into one group of text layers.
 * layer() is the entry: it gives up early when the design or appearance shows no labels, then asks
 * seatLabel() or fanItemLabel() for each title's place, width and lit state. Those two work
 * relative to the ring's centre, and layer() adds the view's centre, cuts the text and picks the
 * ink. Nothing is kept between calls. Measuring, placing and cutting must use the same font size,
 * which is why it is worked out once and handed down.
 */
#include "duzi/view/DuziSeatLabels.h"

#include "base/Graphemes.h"
#include "duzi/view/DuziCaptionText.h"
#include "duzi/view/DuziFanLayers.h"
#include "duzi/view/DuziSeatStrokes.h"
#include "duzi/view/DuziViewPlacement.h"
#include "duzi/view/DuziViewStaging.h"
#include "model/DuziSlotTitle.h"

#include <cmath>
#include <numbers>

namespace vorn {

namespace {

constexpr double pi = std::numbers::pi;

// Folds an angle in radians into -pi … pi by whole turns, so that a difference taken across the
// seam reads as the short way round: 350° becomes -10°.
double wrapped(double a)
{
    while (a > pi) a -= 2 * pi;
    while (a < -pi) a += 2 * pi;
    return a;
}

// The text cut with "…" to fit `width`.
std::string fitted(const std::string& text, double size, double width)
{
    // A width of 0 is Label's "unlimited", so the title is returned whole.
    if (width <= 0 || DuziSeatLabels::labelTextWidth(text, size) <= width) return text;
    std::size_t n = graphemeCount(text);
    // One grapheme goes at a time, so a cut never splits a composed character, and the ellipsis is
    // measured along with what is left. The last try is one grapheme and the ellipsis; if that is
    // still too wide the ellipsis stands alone, unmeasured.
    while (n > 1) {
        --n;
        std::string cut = graphemePrefix(text, n) + "\u2026";
        if (DuziSeatLabels::labelTextWidth(cut, size) <= width) return cut;
    }
    return "\u2026";
}

} // namespace

bool DuziSeatLabels::shown(const DuziViewContext& c)
{
    const auto d = c.design();
    return c.look.appearance.showsSlotLabels == true &&
           (d == DuziThemeKind::original || d == DuziThemeKind::chrome || d == DuziThemeKind::ceramic ||
            d == DuziThemeKind::console || d == DuziThemeKind::dial);
}

double DuziSeatLabels::fontSize(const DuziViewContext& c)
{
    const double l = c.look.appearance.labelScale;
    // The label scale is held between 0.6 and 2, and the two branches meet at 2 (2 × 7.4 = 14.8).
    // Before the view's scale, 0.5 gives 4.44, 1 gives 7.4 and 3 gives 14.8.
    return c.scale() * (l < 2 ? std::max(l, 0.6) * 7.4 : 14.8);
}

double DuziSeatLabels::labelTextWidth(const std::string& text, double size)
{
    // The weight must stay the 500 that layer() draws with, or titles would be cut for a width
    // they do not have.
    return std::ceil(DuziCaptionText::width(text, size, 500)) + 1;
}

std::pair<int, int> DuziSeatLabels::room(const DuziViewContext& c, int layer, int count, Vec2 seat, double y0)
{
    const DuziGeometry& g = c.geometry;
    const double s = g.scale;
    const double phi = std::atan2(seat.y, seat.x);
    // Half the angle of one seat: 22.5° for eight seats.
    const double half = pi / std::max(count < 2 ? 1 : count, 1);
    const auto inside = [&](double x) {
        const double r = std::hypot(x, y0);
        if (!(r > g.innerRadius(layer) + 3 * s && r < g.outerRadius(layer) - 3 * s)) return false;
        const double delta = std::abs(wrapped(std::atan2(y0, x) - phi));
        // r · sin(half - delta) is the straight distance from the point to the nearer side edge,
        // so the margin is the same near the ring's centre as at the rim, which a fixed angle
        // would not give.
        return half > delta && r * std::sin(half - delta) >= 4 * s;
    };
    int left = 0, right = 0;
    while (left < 160 && inside(seat.x - (left + 1))) ++left;
    while (right < 160 && inside(seat.x + (right + 1))) ++right;
    return {left, right};
}

std::optional<DuziSeatLabels::Label> DuziSeatLabels::seatLabel(const DuziViewContext& c, int slot, const DuziAction& action,
                                                               int layer, int count, double f, bool outside)
{
    if (action.kind == DuziActionKind::empty) return std::nullopt;
    const DuziGeometry& g = c.geometry;
    const double s = g.scale;
    const DuziPolar polar = g.seatPolar(layer, slot, count, false);
    // Polar degrees count from the top, and y grows downwards: 0° becomes -90° and puts the seat
    // at {0, -radius}.
    const double phi = (polar.degrees - 90) * pi / 180;
    const Vec2 seat{polar.radius * std::cos(phi), polar.radius * std::sin(phi)};
    // The last term raises the label by the same amount that the seat's icon is raised to make
    // room for it, so the two keep their distance.
    const double y0 = seat.y + 0.35 * f + 13 * s - s * DuziViewPlacement::slotLabelSize(c.look);
    Label label;
    label.text = displayTitle(action, c.view.config);
    const double w = labelTextWidth(label.text, f);
    if (!outside) {
        const auto [left, right] = room(c, layer, count, seat, y0);
        // With s = 1, left 20 and right 32, a centred title may be 38 wide. One of 45 is moved
        // right by 6 and kept whole, since the full room is 50; one of 60 is moved as far and cut
        // to 50. The floor of 24 keeps a few letters where the walk found next to no room.
        const double centred = std::max(2.0 * std::min(left, right) - 2 * s, 24 * s);
        if (w <= centred) {
            label.maxWidth = centred;
        } else {
            label.maxWidth = std::min(w, std::max(left + right - 2 * s, 24 * s));
            label.shift = (right - left) / 2.0;
        }
    }
    const DuziSlotIndex index{layer, slot};
    // Selection lights a label in the preview only; in the live ring it takes the pointer.
    label.lit = c.look.hovered == index || c.state.previewHover == index || (c.view.isPreview && c.view.selected == index);
    if (!outside) {
        label.centre = c.design() == DuziThemeKind::solaris ? Vec2{seat.x + label.shift, seat.y + 0.85 * f + 15.75 * s}
                                                            : Vec2{seat.x + label.shift, y0};
    } else {
        const double r = c.design() == DuziThemeKind::obsidian ? polar.radius + 26 * s : g.outerRadius(layer) + 0.9 * f + 7 * s;
        label.centre = {r * std::cos(phi), r * std::sin(phi)};
    }
    return label;
}

std::optional<DuziSeatLabels::Label> DuziSeatLabels::fanItemLabel(const DuziViewContext& c, int index, const DuziAction& action,
                                                                  int n, const DuziExpansion& fan, double f, double b, bool outside)
{
    if (action.kind == DuziActionKind::empty || n < 1) return std::nullopt;
    const DuziGeometry& g = c.geometry;
    const double s = g.scale;
    const auto origin = fan.origin();
    const double w = g.expansionItemWidth(n, origin);
    // Items spread evenly about the fan's centre angle: four items 20° wide stand at -30°, -10°,
    // 10° and 30° from it. The width is in degrees until here.
    const double phi = (fan.centreAngle + (index - (n - 1) / 2.0) * w - 90) * pi / 180;
    const Vec2 item{b * std::cos(phi), b * std::sin(phi)};
    const double y0 = item.y + 0.35 * f + 13 * s - s * DuziViewPlacement::slotLabelSize(c.look);
    Label label;
    label.text = displayTitle(action, c.view.config);
    if (!outside) {
        const double inner = g.expansionInnerRadius() + 3 * s, outer = g.fanOuterRadius(origin) - 3 * s;
        const double half = w / 2 * pi / 180;
        const auto inside = [&](double x) {
            const double r = std::hypot(x, y0);
            if (!(r > inner && r < outer)) return false;
            // phi comes from the fan's angle and may lie beyond ±180°, while atan2 never does:
            // 210° against -150° is the same direction and must count as 0.
            const double delta = std::abs(wrapped(std::atan2(y0, x) - phi));
            return half > delta && r * std::sin(half - delta) >= 4 * s;
        };
        int left = 0, right = 0;
        while (left < 160 && inside(item.x - (left + 1))) ++left;
        while (right < 160 && inside(item.x + (right + 1))) ++right;
        const double width = labelTextWidth(label.text, f);
        const double centred = std::max(2.0 * std::min(left, right) - 2 * s, 24 * s);
        if (width <= centred) {
            label.maxWidth = centred;
        } else {
            label.maxWidth = std::min(width, std::max(left + right - 2 * s, 24 * s));
            label.shift = (right - left) / 2.0;
        }
        label.centre = {item.x + label.shift, y0};
    } else {
        const double r = c.design() == DuziThemeKind::obsidian ? b + 26 * s : g.fanOuterRadius(origin) + 0.9 * f + 7 * s;
        label.centre = {r * std::cos(phi), r * std::sin(phi)};
    }
    label.lit = c.look.hovered == DuziSlotIndex{DuziSlotIndex::expansionLayer, index};
    return label;
}

std::optional<Layer> DuziSeatLabels::layer(const DuziViewContext& c)
{
    if (!shown(c)) return std::nullopt;
    const double f = fontSize(c);
    const Vec2 centre = c.centre();
    const bool shadow = c.look.usesLiquidGlass() && !c.look.lightFrostGlass();
    GroupLayer labels;
    for (int l = 0; l < static_cast<int>(c.view.group.layers.size()); ++l) {
        const auto& slots = c.view.group.layers[static_cast<std::size_t>(l)].slots;
        const int n = static_cast<int>(slots.size());
        for (int s = 0; s < n; ++s) {
            // n counts empty slots too, so the seats that do have labels keep their angles.
            const auto label = seatLabel(c, s, slots[static_cast<std::size_t>(s)], l, n, f, false);
            if (!label) continue;
            TextLayer text = DuziCaptionText::font(f, 500);
            text.text = fitted(label->text, f, label->maxWidth);
            text.colour = label->lit ? c.paint().ink : c.paint().inkDim;
            text.anchor = {centre.x + label->centre.x, centre.y + label->centre.y};
            labels.children.push_back(DuziCaptionText::captionShadow(Layer(std::move(text)), shadow, c.paint().ink, c.scale()));
        }
    }
    // The open fan's items and those of fans still folding, except on the Solaris design.
    const auto fans = c.design() == DuziThemeKind::solaris ? std::vector<DuziFanLayers::LabelledFan>{} : DuziFanLayers::labelledFans(c);
    for (const auto& shownFan : fans) {
        const DuziExpansion& fan = shownFan.fan;
        const auto items = fan.items();
        const int n = static_cast<int>(items.size());
        const double b = c.geometry.fanIconRadius(fan.origin());
        for (int i = 0; i < n; ++i) {
            const auto label = fanItemLabel(c, i, items[static_cast<std::size_t>(i)], n, fan, f, b, false);
            if (!label) continue;
            TextLayer text = DuziCaptionText::font(f, 500);
            text.text = fitted(label->text, f, label->maxWidth);
            // The lit test compares only the item's index, not which fan it belongs to. Without
            // the leaving check, a fan folding away would light the item with the same index as
            // the hovered one.
            text.colour = label->lit && !shownFan.leaving ? c.paint().ink : c.paint().inkDim;
            text.anchor = {centre.x + label->centre.x, centre.y + label->centre.y};
            Layer shown = DuziCaptionText::captionShadow(Layer(std::move(text)), shadow, c.paint().ink, c.scale());
            // A label comes and goes with its item, not before or after it.
            const double arrived = shownFan.itemOpacity[static_cast<std::size_t>(i)];
            // An item that has fully arrived skips the fade, which would change nothing.
            labels.children.push_back(arrived < 1 ? seatdraw::faded(std::move(shown), arrived) : std::move(shown));
        }
    }
    return Layer(std::move(labels));
}

} // namespace vorn
