#include "duzi/view/DuziSlotGlyph.h"

#include "base/Graphemes.h"
#include "base/HexColour.h"
#include "duzi/view/DuziBackdrop.h"
#include "duzi/view/DuziViewLook.h"
#include "model/DuziGlowColour.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>

namespace vorn {

namespace {

constexpr Rgba fallbackGlowBlue{0.36, 0.55, 1.0, 1};
constexpr Rgba lightSeatBlue{0, 71.0 / 255.0, 1, 1};

Rgba withAlpha(Rgba c, double a) { return {c.red, c.green, c.blue, a}; }

DuziIconColour colourMode(const DuziSlotGlyph& g) { return g.action.iconColour.value_or(g.config.iconColour); }

bool endsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string trimmedSpacesAndTabs(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

// The pieces of a text between line breaks (LF, VT, FF, CR, NEL, LS, PS), empty pieces dropped.
std::vector<std::string> lines(std::string_view text)
{
    std::vector<std::string> out;
    std::string current;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t breakLength = 0;
        if (c == '\n' || c == '\v' || c == '\f' || c == '\r') breakLength = 1;
        else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x85) breakLength = 2;
        else if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                 (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9))
            breakLength = 3;
        if (breakLength > 0) {
            if (!current.empty()) out.push_back(std::move(current));
            current.clear();
            i += breakLength;
        } else {
            current += text[i];
            ++i;
        }
    }
    if (!current.empty()) out.push_back(std::move(current));
    return out;
}

Layer placed(Layer layer, Vec2 by)
{
    GroupLayer group;
    group.transform = AffineTransform::translation(by.x, by.y);
    group.children.push_back(std::move(layer));
    return group;
}

// A square of `ink` shown through `mask` (both about the origin).
Layer tinted(Rgba ink, Layer mask, double side)
{
    GroupLayer group;
    group.children.push_back(ShapeLayer{Path::rect(Box::centred({0, 0}, side, side)), Fill(ink), std::nullopt});
    group.mask = std::make_shared<const Layer>(std::move(mask));
    return group;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Pixels

PixelBuffer resampled(const PixelBuffer& image, int width, int height)
{
    PixelBuffer out{std::max(width, 1), std::max(height, 1), {}};
    out.bytes.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4, 0);
    if (!image.isValid()) return out;
    const double sx = double(image.width) / out.width;
    const double sy = double(image.height) / out.height;
    for (int y = 0; y < out.height; ++y) {
        const int y0 = std::min(static_cast<int>(std::floor(y * sy)), image.height - 1);
        const int y1 = std::clamp(static_cast<int>(std::ceil((y + 1) * sy)), y0 + 1, image.height);
        for (int x = 0; x < out.width; ++x) {
            const int x0 = std::min(static_cast<int>(std::floor(x * sx)), image.width - 1);
            const int x1 = std::clamp(static_cast<int>(std::ceil((x + 1) * sx)), x0 + 1, image.width);
            unsigned sum[4] = {0, 0, 0, 0};
            for (int v = y0; v < y1; ++v)
                for (int u = x0; u < x1; ++u) {
                    const std::size_t at = 4 * (static_cast<std::size_t>(v) * static_cast<std::size_t>(image.width) +
                                                static_cast<std::size_t>(u));
                    for (int k = 0; k < 4; ++k) sum[k] += image.bytes[at + static_cast<std::size_t>(k)];
                }
            const unsigned count = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            const std::size_t to = 4 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) +
                                        static_cast<std::size_t>(x));
            for (int k = 0; k < 4; ++k)
                out.bytes[to + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>((sum[k] + count / 2) / count);
        }
    }
    return out;
}

double opticalScale(const PixelBuffer& image)
{
    if (!image.isValid()) return 1;
    const double a = std::max(image.width, image.height);
    const int w = std::max(1, static_cast<int>(std::ceil(128.0 / a * image.width)));
    const int h = std::max(1, static_cast<int>(std::ceil(128.0 / a * image.height)));
    const PixelBuffer bitmap = (w == image.width && h == image.height) ? image : resampled(image, w, h);
    int minX = w, minY = h, maxX = -1, maxY = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (bitmap.bytes[4 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) + 3] >= 26) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    if (maxX < 0) return 1;
    const double filled = double(std::max(maxX - minX + 1, maxY - minY + 1)) / double(std::max(w, h));
    return std::clamp(filled, 0.3, 1.0);
}

double cachedOpticalScale(const DuziIconImage& image, const std::string& key, DuziIconCaches& caches)
{
    return caches.opticalScales.get(key, [&] { return image.pixels ? opticalScale(*image.pixels) : 1.0; });
}

PixelBuffer greyed(const PixelBuffer& image)
{
    PixelBuffer out = resampled(image, 64, 64);
    for (std::size_t i = 0; i + 3 < out.bytes.size(); i += 4) {
        const unsigned a = out.bytes[i + 3];
        if (a == 0) {
            out.bytes[i] = out.bytes[i + 1] = out.bytes[i + 2] = 0;
            continue;
        }
        // Grey the colour itself, not its premultiplied form, so transparent pixels stay transparent.
        const double r = std::min(out.bytes[i] * 255.0 / a, 255.0);
        const double g = std::min(out.bytes[i + 1] * 255.0 / a, 255.0);
        const double b = std::min(out.bytes[i + 2] * 255.0 / a, 255.0);
        const double grey = std::floor(std::min(0.299 * r + 0.587 * g + 0.114 * b + 14, 255.0));
        const auto v = static_cast<std::uint8_t>(std::floor(grey * a / 255.0 + 0.5));
        out.bytes[i] = out.bytes[i + 1] = out.bytes[i + 2] = v;
    }
    return out;
}

DuziIconImage greyedIcon(const DuziIconImage& image, const std::string& key, DuziIconCaches& caches)
{
    if (const DuziIconImage* kept = caches.greyIcons.find(key)) return *kept;
    if (!image.pixels || !image.pixels->isValid()) return image;
    return caches.greyIcons.keep(key, DuziIconImage::make(greyed(*image.pixels), image.pointSize));
}

std::string pictureKey(const std::vector<std::uint8_t>& data)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
    return "img:" + std::to_string(data.size()) + ":" + std::to_string(std::hash<std::string_view>{}(bytes));
}

std::optional<DuziIconImage> pictureThumbnail(const std::vector<std::uint8_t>& data, DuziIconCaches& caches)
{
    const std::string key = pictureKey(data);
    if (const auto* kept = caches.pictureThumbnails.find(key)) return *kept;
    if (!caches.source()) return std::nullopt;
    auto pixels = caches.source()->pictureThumbnail(data, 128);
    if (!pixels || !pixels->isValid() || pixels->width > 128 || pixels->height > 128)
        return caches.pictureThumbnails.keep(key, std::nullopt); // undecodable: not decoded again
    return caches.pictureThumbnails.keep(key, DuziIconImage::make(std::move(*pixels)));
}

double symbolOpticalScale(const std::string& name, DuziIconCaches& caches)
{
    return caches.symbolScales.get(name, [&] {
        const auto image = caches.pieces().systemSymbolImage(name);
        return image && image->isValid() ? opticalScale(*image) * std::max(image->width, image->height) / 100.0 : 0.9;
    });
}

double markOpticalScale(const std::string& key, DuziIconCaches&) { return DuziIconCaches::markScale(key); }

// ---------------------------------------------------------------------------------------------
// Text

std::string wrapSnippet(const std::string& text, std::size_t width)
{
    if (width == 0) return text;
    std::vector<std::string> out;
    std::string current;
    std::size_t currentLength = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        std::string word = text.substr(start, end - start);
        start = end + 1;
        if (word.empty()) {
            if (end >= text.size()) break;
            continue;
        }
        std::size_t length = graphemeCount(word);
        while (length > width) {
            if (!current.empty()) out.push_back(std::move(current));
            current.clear();
            currentLength = 0;
            const std::string head = graphemePrefix(word, width);
            out.push_back(head);
            word = word.substr(head.size());
            length -= width;
        }
        if (!current.empty() && currentLength + 1 + length <= width) {
            current += ' ';
            current += word;
            currentLength += 1 + length;
        } else {
            if (!current.empty()) out.push_back(std::move(current));
            current = word;
            currentLength = length;
        }
        if (end >= text.size()) break;
    }
    if (!current.empty()) out.push_back(std::move(current));
    std::string joined;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i) joined += '\n';
        joined += out[i];
    }
    return joined;
}

DuziSnippetStyle snippetStyle(const std::string& snippet)
{
    const std::size_t n = graphemeCount(snippet);
    const bool space = snippet.find(' ') != std::string::npos;
    DuziSnippetStyle style;
    style.tracking = n < 5 ? 0.2 : -0.1;
    if (n <= 10) {
        style.text = snippet;
        style.lineSpacing = -1;
        style.box = {34, 24};
        if (space) {
            style.fontSize = 8.5;
            style.lineLimit = 2;
        } else {
            style.fontSize = n <= 4 ? 12.5 : n == 5 ? 10.5 : n == 6 ? 9.5 : n <= 8 ? 8.5 : 7.5;
            style.lineLimit = 1;
        }
        return style;
    }
    style.lineSpacing = 0;
    if (n <= 24) {
        style.fontSize = n <= 14 ? 8 : n <= 19 ? 7.5 : 7;
        style.text = wrapSnippet(snippet, 9);
        style.lineLimit = 3;
        style.box = {40, 32};
    } else {
        style.fontSize = 7;
        style.text = wrapSnippet(snippet, 11);
        style.lineLimit = 4;
        style.box = {46, 36};
    }
    return style;
}

// ---------------------------------------------------------------------------------------------
// Shadows

std::vector<Shadow> glyphOutline(bool light, double s, bool hovered, bool plain)
{
    const double k = plain ? 0 : 1;
    return {
        Shadow{Rgba{0, 0, 0, (light ? 0.95 : 0.75) * k}, (light ? 0.6 : 1.6) * s, {0, 0}},
        Shadow{Rgba{0, 0, 0, (light ? 0.9 : 0.0) * k}, 0.6 * s, {0, 0}},
        Shadow{Rgba{0, 0, 0, 0.35 * k}, 2.4 * s, {0, 1}},
        Shadow{Rgba{1, 1, 1, (hovered && !light) ? 0.55 * k : 0}, 3 * s, {0, 0}},
    };
}

Layer withShadows(Layer content, const std::vector<Shadow>& shadows)
{
    for (const Shadow& shadow : shadows) {
        if (!(shadow.colour.alpha > 0)) continue;
        GroupLayer group;
        group.shadow = shadow;
        group.children.push_back(std::move(content));
        content = std::move(group);
    }
    return content;
}

// ---------------------------------------------------------------------------------------------
// The glyph

bool DuziSlotGlyph::showsColour() const
{
    switch (colourMode(*this)) {
    case DuziIconColour::original: return true;
    case DuziIconColour::onHover: return isHovered;
    case DuziIconColour::monochrome: return false;
    }
    return true;
}

bool DuziSlotGlyph::usesDarkInk() const
{
    return darkInk || (themedAtRest && !isHovered) || (themedAtRest && keepsInk && isHovered);
}

bool DuziSlotGlyph::onLightSeat() const
{
    if (!std::isfinite(ink.red) || !std::isfinite(ink.green) || !std::isfinite(ink.blue)) return false;
    return std::max({ink.red, ink.green, ink.blue}) < 0.5;
}

double DuziSlotGlyph::iconSide() const
{
    return 13.6 * scale * std::clamp(config.appearance.symbolScale, 0.6, 1.6);
}

Rgba DuziSlotGlyph::inkTint() const
{
    if (action.tint == DuziTint::custom) return colourFromHex(action.tintCustom);
    const auto own = color(action.tint);
    if (usesDarkInk()) {
        if (action.tint == DuziTint::white || !own) return Rgba{0, 0, 0, 0.8};
        return *own;
    }
    return own.value_or(Rgba{1, 1, 1, 1});
}

Rgba DuziSlotGlyph::glowTint() const
{
    const DuziAppearance& a = config.appearance;
    if (a.glowColour == DuziGlowColour::custom) return colourFromHex(a.glowCustom);
    if (const auto own = designGlowColour(a, a.glowColour)) return *own;
    const bool lightish = onLightSeat() || darkInk;
    if (a.glowColour == DuziGlowColour::blue && lightish) return lightSeatBlue;
    if (const auto t = tint(a.glowColour)) return color(*t).value_or(Rgba{1, 1, 1, 1});
    return lightish ? lightSeatBlue : fallbackGlowBlue;
}

std::optional<std::string> DuziSlotGlyph::revealedText() const
{
    if (!revealsText || action.kind != DuziActionKind::text) return std::nullopt;
    const auto pieces = lines(action.target);
    if (pieces.empty()) return std::nullopt;
    std::string first = trimmedSpacesAndTabs(pieces.front());
    const std::size_t n = graphemeCount(first);
    if (n < 1 || n > 30) return std::nullopt;
    return first;
}

DuziSlotGlyph::Choice DuziSlotGlyph::choose(DuziIconCaches& caches) const
{
    Choice choice;
    if (action.kind == DuziActionKind::empty) {
        choice.source = Source::dot;
        return choice;
    }
    const bool colour = showsColour();
    if (const auto data = action.icon.imageData()) {
        if (auto thumbnail = pictureThumbnail(*data, caches)) {
            const std::string key = pictureKey(*data);
            choice.source = Source::picture;
            choice.image = colour ? *thumbnail : greyedIcon(*thumbnail, key, caches);
            choice.scaleKey = key;
            return choice;
        }
    }
    if (const auto path = action.icon.flatPath()) {
        if (colour) {
            caches.cachedPathIcon(*path);
            const bool light = onLightSeat() || darkInk;
            const auto luma = caches.markLuma(*path);
            const bool fits = !luma || (light ? *luma < 0.78f : *luma > 0.22f);
            if (fits)
                if (auto mark = caches.cachedPathIconMark(*path)) {
                    choice.source = Source::colourMark;
                    choice.image = *mark;
                    choice.scaleKey = "flatcolour:" + *path;
                    return choice;
                }
        }
        if (auto mark = caches.cachedPathIcon(*path)) {
            choice.source = Source::whiteMark;
            choice.image = *mark;
            choice.scaleKey = "flat:" + *path;
            return choice;
        }
    }
    if (const auto path = action.icon.filePath(); path && !(action.kind == DuziActionKind::app && !config.usesAppIcons)) {
        if (auto icon = caches.smallAppIcon(*path)) {
            choice.source = Source::appIcon;
            choice.image = colour ? *icon : greyedIcon(*icon, *path, caches);
            choice.scaleKey = "app:" + *path;
            return choice;
        }
    }
    choice.source = Source::symbol;
    std::string name = action.icon.symbolName().value_or("");
    if (!action.icon.symbolName()) name = std::string(defaultIconSymbol(action.kind));
    choice.symbol = caches.pieces().replacementName(name);
    return choice;
}

double DuziSlotGlyph::liftScale() const
{
    const bool prism = config.appearance.hoverLook == DuziHoverLook::prism;
    return (prism ? 1.05 : 1.0) * (lifts ? (pressed ? 0.93 : 1.14) : 1.0);
}

double DuziSlotGlyph::liftDrop() const { return pressed ? 1.6 * scale : 0; }

Layer DuziSlotGlyph::content(DuziIconCaches& caches, DuziDesignPieces& pieces) const
{
    const double s = scale;
    const bool light = onLightSeat();
    const auto outline = glyphOutline(light, s, isHovered, plain());
    if (action.kind == DuziActionKind::empty) {
        const double r = 2.5 * s;
        return ShapeLayer{Path::circle({0, 0}, r), Fill(withAlpha(ink, ink.alpha * (isHovered ? 0.3 : 0.13))), std::nullopt};
    }

    const Choice choice = choose(caches);
    const double side = iconSide();
    Layer icon;
    switch (choice.source) {
    case Source::dot: break;
    case Source::picture:
    case Source::colourMark:
    case Source::appIcon: {
        const double optical = cachedOpticalScale(*choice.image, choice.scaleKey, caches);
        const double frame = side / optical;
        const Vec2 size = choice.image->pointSize;
        const double fit = std::min(frame / std::max(size.x, 1e-9), frame / std::max(size.y, 1e-9));
        const double w = choice.source == Source::picture ? size.x * fit : frame;
        const double h = choice.source == Source::picture ? size.y * fit : frame;
        GroupLayer group;
        group.children.push_back(choice.image->layer(Box::centred({0, 0}, w, h)));
        if (choice.source == Source::appIcon)
            group.clip = Path::roundedRect(Box::centred({0, 0}, frame, frame), 0.2237 * frame);
        if ((choice.source == Source::picture || choice.source == Source::appIcon) && !showsColour()) group.opacity = 0.94;
        icon = std::move(group);
        break;
    }
    case Source::whiteMark: {
        const double frame = side / cachedOpticalScale(*choice.image, choice.scaleKey, caches);
        icon = tinted(inkTint(), choice.image->layer(Box::centred({0, 0}, frame, frame)), frame);
        break;
    }
    case Source::symbol: {
        const double box = 36 * s;
        const Rgba tint = inkTint();
        const std::string& name = choice.symbol;
        if (name == "circle.grid.cross.fill" || name == "adobe.mark") {
            const bool ours = name == "circle.grid.cross.fill";
            const double frame = side / markOpticalScale(ours ? "mark:vorn" : "mark:adobe", caches);
            DuziDesignDrawing drawing = ours ? pieces.draw(VornMarkGlyph{{frame, frame}}, {})
                                             : pieces.draw(AdobeMarkGlyph{{frame, frame}}, {});
            icon = tinted(tint, placed(std::move(drawing.layer), {-frame / 2, -frame / 2}), box);
        } else if (name == "vorn.zarariruz") {
            const double frame = side / markOpticalScale(name, caches);
            icon = caches.pieces().keyboardLockMark(Box::centred({0, 0}, frame, frame), tint);
        } else if (name.rfind("lc.", 0) == 0) {
            const double frame = side / 0.83;
            icon = caches.pieces().libraryIcon(name, 2, Box::centred({0, 0}, frame, frame), tint);
        } else {
            const double size = side / symbolOpticalScale(name, caches);
            icon = caches.systemSymbol(name, size, Box::centred({0, 0}, box, box), tint).value_or(Layer{});
        }
        break;
    }
    }
    icon = withShadows(std::move(icon), outline);

    Layer shown = std::move(icon);
    if (const auto snippet = revealedText()) {
        const DuziSnippetStyle style = snippetStyle(*snippet);
        TextLayer text;
        text.text = style.text;
        text.size = style.fontSize * s;
        text.weight = 600;
        text.colour = inkTint();
        text.alignment = TextAlignment::centre;
        text.anchor = {0, 0};
        const double p = progress();
        GroupLayer iconPart;
        iconPart.opacity = 1 - p;
        iconPart.transform = AffineTransform::scaling(1 - 0.15 * p);
        iconPart.children.push_back(std::move(shown));
        GroupLayer textPart;
        textPart.opacity = p;
        textPart.transform = AffineTransform::scaling(0.85 + 0.15 * p);
        textPart.children.push_back(withShadows(Layer(std::move(text)), outline));
        GroupLayer reveal;
        if (iconPart.opacity > 0) reveal.children.push_back(std::move(iconPart));
        if (textPart.opacity > 0) reveal.children.push_back(std::move(textPart));
        shown = std::move(reveal);
    }

    // The hover looks: edge light, prism fringes, focus glow.
    const DuziAppearance& a = config.appearance;
    const double k = std::max(a.hoverGloss, 0.0) / 0.6;
    std::vector<Shadow> looks;
    if (edgeLit) {
        looks.push_back(Shadow{Rgba{1, 1, 1, std::min(0.6 * k, 1.0)}, 1.4 * s, {0, 0}});
        looks.push_back(Shadow{Rgba{1, 1, 1, std::min(0.38 * k, 1.0)}, 3.6 * s, {0, 0}});
        looks.push_back(Shadow{Rgba{1, 1, 1, std::min(0.2 * k, 1.0)}, 8 * s, {0, 0}});
    }
    if (isHovered && a.hoverLook == DuziHoverLook::prism) {
        const auto [p1, p2] = prismColours(a, glowTint());
        const double shift = (1.1 * k + 0.5) * s;
        looks.push_back(Shadow{withAlpha(p1, p1.alpha * std::min(0.8 * k, 1.0)), 0, {-shift, 0}});
        looks.push_back(Shadow{withAlpha(p2, p2.alpha * std::min(0.8 * k, 1.0)), 0, {shift, 0}});
    }
    if (isHovered && (a.hoverLook == DuziHoverLook::focus || a.hoverLook == DuziHoverLook::magnet)) {
        const Rgba glow = glowTint();
        const double g = std::min(a.hoverGloss, 1.0);
        const bool floor = a.hoverGloss < 0.05;
        looks.push_back(Shadow{withAlpha(glow, floor ? 0.0425 : g * 0.85), 5 * s, {0, 0}});
        looks.push_back(Shadow{withAlpha(glow, floor ? 0.0225 : g * 0.45), 11 * s, {0, 0}});
    }
    shown = withShadows(std::move(shown), looks);
    shown = DuziBackdrop::lightBackdropContrast(std::move(shown), lightBackdrop);
    if (endsWith(action.title, ", not available")) {
        GroupLayer dim;
        dim.opacity = 0.34;
        dim.children.push_back(std::move(shown));
        shown = std::move(dim);
    }
    return shown;
}

Layer DuziSlotGlyph::layer(Vec2 centre, DuziIconCaches& caches, DuziDesignPieces& pieces) const
{
    const double p = action.kind == DuziActionKind::empty ? 0 : progress();
    const double lift = 1 + (liftScale() - 1) * p;
    GroupLayer group;
    group.transform =
        AffineTransform::scaling(lift).then(AffineTransform::translation(centre.x, centre.y + liftDrop() * p));
    group.children.push_back(content(caches, pieces));
    return group;
}

} // namespace vorn
