#include "duzi/view/DuziCaptionText.h"

#include "base/Graphemes.h"
#include "duzi/view/DuziSlotGlyph.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorn {

namespace {

const TextMeasurer* installed = nullptr;

DuziCaptionText::FaceChooser& faceChooser()
{
    static DuziCaptionText::FaceChooser chooser;
    return chooser;
}

// Splits UTF-8 text into its user-perceived characters.
std::vector<std::string> characters(const std::string& text)
{
    std::vector<std::string> out;
    std::string rest = text;
    while (!rest.empty()) {
        std::string one = graphemePrefix(rest, 1);
        if (one.empty()) break;
        // graphemePrefix writes invalid bytes as U+FFFD: step over the byte itself.
        const std::size_t step = rest.compare(0, one.size(), one) == 0 ? one.size() : 1;
        out.push_back(one);
        rest.erase(0, step);
    }
    return out;
}

} // namespace

TextLayer DuziCaptionText::font(double size, int weight)
{
    TextLayer text;
    text.fontFamily = "DejaVu Sans";
    text.size = size;
    text.weight = weight;
    if (const auto& choose = faceChooser()) {
        Face face = choose(size, weight);
        if (!face.family.empty()) {
            text.fontFamily = std::move(face.family);
            text.weight = face.weight;
        }
    }
    text.alignment = TextAlignment::centre;
    return text;
}

void DuziCaptionText::setFaceChooser(FaceChooser chooser) { faceChooser() = std::move(chooser); }

void DuziCaptionText::setMeasurer(const TextMeasurer* measurer) { installed = measurer; }

double DuziCaptionText::width(const std::string& text, double size, int weight)
{
    if (text.empty()) return 0;
    if (installed) {
        TextLayer layer = font(size, weight);
        layer.text = text;
        return installed->measure(layer).width;
    }
    return 0.6 * size * static_cast<double>(graphemeCount(text));
}

std::vector<DuziCaptionText::Placed> DuziCaptionText::curved(const std::string& text, double size, double radius)
{
    std::vector<Placed> placed;
    const auto chars = characters(text);
    const double total = width(text, size);
    const double divisor = std::max(radius, 1.0);
    std::string prefix;
    double before = 0;
    for (const auto& c : chars) {
        prefix += c;
        const double after = width(prefix, size);
        const double s = (before + after) / 2 - total / 2;
        const double theta = s / divisor;
        placed.push_back({c, {radius * std::sin(theta), radius * (std::cos(theta) - 1)}, -theta});
        before = after;
    }
    return placed;
}

Layer DuziCaptionText::curvedLayer(const std::string& text, double size, double radius, Rgba colour, Vec2 centre)
{
    GroupLayer group;
    for (const Placed& p : curved(text, size, radius)) {
        TextLayer one = font(size);
        one.text = p.character;
        one.colour = colour;
        GroupLayer turned;
        turned.transform = AffineTransform::rotation(p.turn).then(
            AffineTransform::translation(centre.x + p.offset.x, centre.y + p.offset.y));
        turned.children.push_back(std::move(one));
        group.children.push_back(std::move(turned));
    }
    return group;
}

double DuziCaptionText::bandHalfSweep(Box box, double radius)
{
    return std::max(box.width - box.height, 0.0) / (2 * std::max(radius, 1.0));
}

Path DuziCaptionText::curvedBand(Box box, double radius)
{
    const double h = box.height;
    const double phi = bandHalfSweep(box, radius);
    const Vec2 c{box.x + box.width / 2, box.y + box.height / 2 - radius};
    const double a = std::numbers::pi / 2 - phi;
    const double b = std::numbers::pi / 2 + phi;
    const double half = h / 2;
    const Vec2 endB{c.x + radius * std::cos(b), c.y + radius * std::sin(b)};
    const Vec2 endA{c.x + radius * std::cos(a), c.y + radius * std::sin(a)};
    Path path;
    path.addArc(c, radius + half, a, b);
    path.addArc(endB, half, b, b + std::numbers::pi);
    path.addArc(c, std::max(radius - half, 0.0), b, a);
    path.addArc(endA, half, a + std::numbers::pi, a + 2 * std::numbers::pi);
    path.close();
    return path;
}

Layer DuziCaptionText::captionShadow(Layer content, bool enabled, Rgba ink, double scale)
{
    if (!enabled) return content;
    const bool dark = std::isfinite(ink.red) && std::max({ink.red, ink.green, ink.blue}) < 0.5;
    return withShadows(std::move(content), glyphOutline(dark, scale, false, false));
}

} // namespace vorn
