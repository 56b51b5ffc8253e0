#include "duzi/view/DuziBackdrop.h"

#include "toolkit/layer/KeptMemo.h"

#include <cmath>

namespace vorn {

namespace {

// The thumbnails of the last few pictures, under each picture's identity and the thumbnail's width.
struct ThumbInput {
    std::string identity{};
    int width = 0;
    friend bool operator==(const ThumbInput&, const ThumbInput&) = default;
};

KeptMemo<ThumbInput, DuziBackdrop::Thumb>& cache()
{
    thread_local KeptMemo<ThumbInput, DuziBackdrop::Thumb> thumbs(
        "desktop picture thumbnails", 8,
        [](const ThumbInput& in, const DuziBackdrop::Thumb& thumb) { return sizeof in + in.identity.size() + thumb.luma.size() * sizeof(float); });
    return thumbs;
}

} // namespace

std::optional<DuziBackdrop::Thumb> DuziBackdrop::lumaOf(const PixelBuffer& pixels)
{
    if (!pixels.isValid()) return std::nullopt;
    Thumb thumb;
    thumb.width = pixels.width;
    thumb.height = pixels.height;
    thumb.luma.resize(static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height));
    for (std::size_t i = 0; i < thumb.luma.size(); ++i) {
        const float r = pixels.bytes[i * 4], g = pixels.bytes[i * 4 + 1], b = pixels.bytes[i * 4 + 2];
        thumb.luma[i] = (0.2126f * r + 0.7152f * g + 0.0722f * b) / 255.0f;
    }
    return thumb;
}

std::optional<DuziBackdrop::Thumb> DuziBackdrop::sampleLuma(const DuziDesktopPictureSource& source, const DuziDisplay& display)
{
    if (!source.identity || !source.pixels) return std::nullopt;
    const auto identity = source.identity(display);
    if (!identity) return std::nullopt;
    const ThumbInput input{*identity, maximumWidth};
    if (const Thumb* found = cache().find(input)) return *found;
    const auto pixels = source.pixels(display, maximumWidth);
    if (!pixels || pixels->width > maximumWidth) return std::nullopt;
    auto thumb = lumaOf(*pixels);
    if (!thumb) return std::nullopt; // not kept: the picture may be there next time
    return cache().keep(input, std::move(*thumb));
}

bool DuziBackdrop::isLight(const Thumb& thumb, const DuziRect& screen, DuziPoint p)
{
    const int w = thumb.width, h = thumb.height;
    if (w <= 0 || h <= 0 || !(screen.width > 0) || !(screen.height > 0)) return false;
    const double nx = (p.x - screen.x) / screen.width;
    const double ny = 1 - (p.y - screen.y) / screen.height;
    const double a = screen.width / screen.height;
    const double b = static_cast<double>(w) / h;
    double px, py;
    if (a < b) {
        px = ((nx - 0.5) * a / b + 0.5) * w;
        py = ny * h;
    } else {
        px = nx * w;
        py = (b * (ny - 0.5) / a + 0.5) * h;
    }
    if (!std::isfinite(px) || !std::isfinite(py)) return false;
    const int cx = static_cast<int>(px), cy = static_cast<int>(py);
    const int r = windowRadius(w);
    double sum = 0;
    int n = 0;
    for (int row = std::max(cy - r, 0); row <= std::min(cy + r, h - 1); ++row)
        for (int column = std::max(cx - r, 0); column <= std::min(cx + r, w - 1); ++column) {
            sum += thumb.luma[static_cast<std::size_t>(row) * static_cast<std::size_t>(w) + static_cast<std::size_t>(column)];
            ++n;
        }
    return n > 0 && sum / n > 0.72;
}

bool DuziBackdrop::isLightBackdrop(const DuziViewServices& services, DuziPoint point)
{
    if (!services.displays) return false;
    const auto displays = services.displays();
    const DuziDisplay* screen = nullptr;
    for (const auto& d : displays)
        if (point.x >= d.frame.x && point.x <= d.frame.x + d.frame.width && point.y >= d.frame.y &&
            point.y <= d.frame.y + d.frame.height) {
            screen = &d;
            break;
        }
    if (!screen)
        for (const auto& d : displays)
            if (d.isMain) screen = &d;
    if (!screen) return false;
    const auto thumb = sampleLuma(services.desktopPicture, *screen);
    return thumb && isLight(*thumb, screen->frame, point);
}

Layer DuziBackdrop::lightBackdropContrast(Layer content, double light)
{
    if (!(light > 0)) return content;
    GroupLayer group;
    group.brightness = -0.12 * light;
    group.shadow = Shadow{Rgba{0, 0, 0, 0.42 * light}, 0.8 + 0.5 * light, {0, 0.5}};
    group.children.push_back(std::move(content));
    return group;
}

void DuziBackdrop::clearCache() { cache().clear(); }
std::size_t DuziBackdrop::cacheSize() { return cache().size(); }

} // namespace vorn
