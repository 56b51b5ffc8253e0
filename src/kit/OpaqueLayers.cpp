/*
 * Walks the stack once from back to front, carrying a solid colour until a gradient arrives and
 * that gradient's stops from then on. compositeOver does the arithmetic for both cases. The first
 * layer that cannot be folded ends the walk with nullopt, so a caller has to keep the original
 * layers to paint instead.
 */
#include "kit/OpaqueLayers.h"

#include <algorithm>

namespace vorn {

// The colours are not premultiplied: each channel is weighted by its alpha, then divided by the
// combined alpha. A channel of 1 at alpha 0.5 over an opaque 0 gives alpha 0.5 + 1 × 0.5 = 1 and
// channel 0.5.
Rgba compositeOver(const Rgba& over, const Rgba& under)
{
    const double a = std::clamp(over.alpha, 0.0, 1.0);
    const double b = std::clamp(under.alpha, 0.0, 1.0);
    const double alpha = a + b * (1 - a);
    // With both alphas 0 the division below would be 0 / 0.
    if (alpha <= 0) return {0, 0, 0, 0};
    auto channel = [&](double top, double bottom) { return (top * a + bottom * b * (1 - a)) / alpha; };
    return {channel(over.red, under.red), channel(over.green, under.green), channel(over.blue, under.blue), alpha};
}

namespace {

bool sharesOneColour(const std::vector<GradientStop>& stops)
{
    // An empty list passes, since front() is read just while visiting a stop; the caller tests for
    // emptiness itself.
    return std::all_of(stops.begin(), stops.end(), [&](const GradientStop& stop) {
        const Rgba& c = stop.colour;
        const Rgba& first = stops.front().colour;
        return c.red == first.red && c.green == first.green && c.blue == first.blue;
    });
}

} // namespace

std::optional<KitFill> flattenOpaque(const std::vector<KitLayer>& layers, bool dark)
{
    if (layers.empty() || layers.front().plusLighter) return std::nullopt;
    Rgba base;
    if (const auto* colour = std::get_if<Rgba>(&layers.front().fill)) base = *colour;
    else if (std::holds_alternative<MaterialLayer>(layers.front().fill)) base = materialBase(dark);
    else if (layers.size() == 1) return layers.front().fill; // one layer needs no folding
    else return std::nullopt;
    // Over an opaque base the alpha formula gives a + (1 - a) = 1, so the folds below keep the
    // result opaque.
    if (base.alpha < 1) return std::nullopt;

    std::optional<UnitLinearGradient> gradient;
    for (std::size_t i = 1; i < layers.size(); ++i) {
        const KitLayer& layer = layers[i];
        if (layer.plusLighter) return std::nullopt;
        if (const auto* colour = std::get_if<Rgba>(&layer.fill)) {
            // The stops already contain the base once a gradient is set, so a later colour goes
            // over each stop and `base` is no longer read.
            if (gradient)
                for (GradientStop& stop : gradient->stops) stop.colour = compositeOver(*colour, stop.colour);
            else
                base = compositeOver(*colour, base);
        } else if (const auto* linear = std::get_if<UnitLinearGradient>(&layer.fill)) {
            // With one colour, the blend depends linearly on the opacity alone. Stops of channel 1
            // at opacities 0.2 and 0 over a base of 0 become 0.2 and 0, and halfway both ways of
            // painting give 0.1.
            if (gradient || linear->stops.empty() || !sharesOneColour(linear->stops)) return std::nullopt;
            gradient = *linear;
            for (GradientStop& stop : gradient->stops) stop.colour = compositeOver(stop.colour, base);
        } else {
            return std::nullopt;
        }
    }
    if (gradient) return *gradient;
    return base;
}

} // namespace vorn
