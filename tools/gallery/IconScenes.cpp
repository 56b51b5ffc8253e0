#include "IconScenes.h"

#include "SceneRegistry.h"
#include "icons/DuziIconLibrary.h"
#include "icons/DuziIconTrace.h"
#include "icons/qt/DuziLibraryIcon.h"

#include <cmath>
#include <memory>
#include <string>

namespace vorn {

namespace {

const Rgba paper{0.96, 0.96, 0.95, 1}, ink{0.1, 0.11, 0.13, 1}, grey{0.45, 0.46, 0.5, 1};

TextLayer caption(const std::string& text, Vec2 anchor, double size, Rgba colour)
{
    TextLayer layer;
    layer.text = text;
    layer.size = size;
    layer.colour = colour;
    layer.anchor = anchor;
    return layer;
}

// Fixture app icons, 256 pixels, RGBA premultiplied: a dark glyph on a white plate, a coloured glyph
// on a coloured plate, and a shaped icon without a plate.
std::vector<std::uint8_t> fixtureIcon(int kind)
{
    const int n = 256;
    std::vector<std::uint8_t> pixels(n * n * 4, 0);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const double dx = x - 127.5, dy = y - 127.5, r = std::hypot(dx, dy);
            const bool plate = std::abs(dx) < 112 && std::abs(dy) < 112 && std::hypot(std::max(std::abs(dx) - 72, 0.0),
                                                                                         std::max(std::abs(dy) - 72, 0.0)) < 40;
            int red = 0, green = 0, blue = 0, alpha = 0;
            if (kind == 0 && plate) {
                const bool note = (r > 40 && r < 60 && dy > -10) || (dx > 44 && dx < 60 && dy < 10 && dy > -80);
                red = green = blue = note ? 25 : 250;
                alpha = 255;
            } else if (kind == 1 && plate) {
                const bool bolt = std::abs(dx + dy * 0.35) < 18 && std::abs(dy) < 80;
                red = bolt ? 255 : 40, green = bolt ? 210 : 90, blue = bolt ? 40 : 200, alpha = 255;
            } else if (kind == 2) {
                const bool ring = r > 60 && r < 100 && !(dx > 0 && std::abs(dy) < 20);
                if (ring) red = 220, green = 60, blue = 60, alpha = 255;
            }
            std::uint8_t* p = &pixels[4 * (y * n + x)];
            p[0] = std::uint8_t(red * alpha / 255), p[1] = std::uint8_t(green * alpha / 255),
            p[2] = std::uint8_t(blue * alpha / 255), p[3] = std::uint8_t(alpha);
        }
    return pixels;
}

Layer image(std::vector<std::uint8_t> bytes, int size, Box frame, std::uint64_t id)
{
    auto pixels = std::make_shared<PixelBuffer>();
    pixels->width = pixels->height = size;
    pixels->bytes = std::move(bytes);
    return ImageLayer{std::move(pixels), id, frame, true};
}

} // namespace

LayerTree iconContactSheet(double)
{
    const auto& entries = DuziIconLibrary::entries();
    const int columns = 20;
    const double cellW = 76, cellH = 66;
    const int rows = int((entries.size() + columns - 1) / columns);
    const double gridBottom = 20 + rows * cellH;
    LayerTree tree;
    tree.size = {columns * cellW + 40, gridBottom + 480};
    tree.layers.push_back(ShapeLayer{Path::rect({0, 0, tree.size.x, tree.size.y}), Fill(paper), std::nullopt});
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const double x = 20 + double(i % columns) * cellW, y = 20 + double(i / columns) * cellH;
        tree.layers.push_back(libraryIconLayer("lc." + entries[i].name, 2, {x + (cellW - 30) / 2, y + 4, 30, 30}, ink));
        TextLayer name = caption(entries[i].name, {x + cellW / 2, y + 50}, 6.5, grey);
        name.maxWidth = cellW - 4;
        tree.layers.push_back(name);
    }
    // The design glyphs large.
    const auto& designs = DuziIconLibrary::designGlyphNames();
    for (std::size_t i = 0; i < designs.size(); ++i) {
        const double x = 30 + double(i) * 200, y = gridBottom + 30;
        tree.layers.push_back(libraryIconLayer(designs[i], 2, {x, y, 160, 160}, ink));
        tree.layers.push_back(caption(designs[i], {x + 80, y + 178}, 12, ink));
    }
    // Fixture icons and the marks traced from them: colour mark, then the white mark on dark.
    for (int kind = 0; kind < 3; ++kind) {
        const double x = 30 + kind * 500, y = gridBottom + 240;
        const std::vector<std::uint8_t> icon = fixtureIcon(kind);
        tree.layers.push_back(image(icon, 256, {x, y, 150, 150}, 9100 + kind));
        const auto mark = icon_trace::traceIconMark(icon, 256);
        if (!mark) {
            tree.layers.push_back(caption("no mark", {x + 240, y + 75}, 12, ink));
            continue;
        }
        std::vector<std::uint8_t> colour(256 * 256 * 4), white(256 * 256 * 4);
        for (int p = 0; p < 256 * 256; ++p) {
            const float a = mark->alpha[p], t = mark->tone[p];
            for (int c = 0; c < 3; ++c) colour[4 * p + c] = std::uint8_t(mark->rgb[3 * p + c] * a);
            colour[4 * p + 3] = std::uint8_t(a * 255);
            white[4 * p] = white[4 * p + 1] = white[4 * p + 2] = white[4 * p + 3] = std::uint8_t(t * 255);
        }
        tree.layers.push_back(image(std::move(colour), 256, {x + 160, y, 150, 150}, 9200 + kind));
        tree.layers.push_back(ShapeLayer{Path::roundedRect({x + 320, y, 150, 150}, 20), Fill(ink), std::nullopt});
        tree.layers.push_back(image(std::move(white), 256, {x + 320, y, 150, 150}, 9300 + kind));
        static const char* grades[] = {"poor", "fair", "good"};
        tree.layers.push_back(caption(std::string("traced: ") + grades[int(mark->quality)] + ", coverage " +
                                          std::to_string(int(std::lround(mark->coverage * 100))) + " %",
                                      {x + 240, y + 172}, 12, ink));
    }
    return tree;
}

void addIconScenes(SceneRegistry& registry)
{
    registry.add({"icons", "every library icon by name, the design glyphs large, traced fixture marks", 1, 0,
                  iconContactSheet});
}

} // namespace vorn
