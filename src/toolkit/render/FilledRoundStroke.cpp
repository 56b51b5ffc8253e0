#include "toolkit/render/FilledRoundStroke.h"

#include "toolkit/layer/CacheRegistry.h"
#include "toolkit/render/AreaCoverageFill.h"
#include "toolkit/render/PixelArithmetic.h"
#include "toolkit/render/QtPaint.h"
#include "toolkit/render/RecentStrokeCoverage.h"
#include "toolkit/render/RoundStrokeOutline.h"

#include <QImage>
#include <QPaintEngine>
#include <QRgba64>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace vorn {

namespace {

using Point = AreaCoverageFill::Point;
// Qt's 8-bit arithmetic, so a pixel blends as Qt would blend it.
using pixel::byteMul;

// How far flattened curves and arcs' chords may stray from the true outline, in pixels: a fiftieth of
// a pixel moves an antialiased edge by at most five levels, and mostly far less.
constexpr double kTolerance = 0.02;

// The path's subpaths as lines in the image's pixels.
std::vector<StrokeLine> flattened(const Path& path, const QTransform& toPixels)
{
    std::vector<StrokeLine> lines;
    const auto map = [&](Vec2 p) { return Point{toPixels.m11() * p.x + toPixels.m21() * p.y + toPixels.dx(),
                                                toPixels.m12() * p.x + toPixels.m22() * p.y + toPixels.dy()}; };
    Point start{}, current{};
    bool open = false;
    const auto lineTo = [&](Point p) {
        if (!open) {
            lines.push_back({{current}, false});
            start = current;
            open = true;
        }
        lines.back().points.push_back(p);
        current = p;
    };
    // Evenly cut into as many pieces as keep each within the tolerance of the curve (a curve's second
    // differences bound how far its chords stray).
    const auto pieces = [](double bend) {
        return std::clamp(static_cast<int>(std::ceil(std::sqrt(bend / kTolerance))), 1, 256);
    };
    for (const PathElement& e : path.elements()) {
        switch (e.verb) {
        case PathElement::Verb::move:
            current = map(e.points[0]);
            open = false;
            break;
        case PathElement::Verb::line: lineTo(map(e.points[0])); break;
        case PathElement::Verb::quad: {
            const Point p0 = current, p1 = map(e.points[0]), p2 = map(e.points[1]);
            const int n = pieces(0.25 * std::hypot(p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y));
            for (int k = 1; k <= n; ++k) {
                const double t = double(k) / n, u = 1 - t;
                lineTo(k == n ? p2 : Point{u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x, u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y});
            }
            break;
        }
        case PathElement::Verb::cubic: {
            const Point p0 = current, p1 = map(e.points[0]), p2 = map(e.points[1]), p3 = map(e.points[2]);
            const double bend = std::max(std::hypot(p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y),
                                         std::hypot(p1.x - 2 * p2.x + p3.x, p1.y - 2 * p2.y + p3.y));
            const int n = pieces(0.75 * bend);
            for (int k = 1; k <= n; ++k) {
                const double t = double(k) / n, u = 1 - t;
                const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
                lineTo(k == n ? p3 : Point{a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
            }
            break;
        }
        case PathElement::Verb::close:
            if (open) {
                lineTo(start);
                lines.back().closed = true;
            }
            current = start;
            open = false;
            break;
        }
    }
    return lines;
}

// A colour at the painter's opacity, premultiplied, in Qt's 16 bits a channel.
QRgba64 premultiplied(const Rgba& colour, int opacity256)
{
    QRgba64 c = toQColor(colour).rgba64();
    c.setAlpha(static_cast<quint16>((c.alpha() * opacity256) >> 8));
    return c.premultiplied();
}

// The stroke's paint as Qt paints it into an ARGB32 image: one colour, or a linear gradient's table of
// 1024 colours indexed along the gradient's axis at each pixel's centre (padded at its ends).
class SpanPaint {
public:
    bool set(const Fill& fill, const QTransform& toPixels, int opacity256)
    {
        if (const auto* colour = std::get_if<Rgba>(&fill)) {
            solid_ = true;
            colour_ = premultiplied(*colour, opacity256).toArgb32();
            return true;
        }
        const auto* linear = std::get_if<LinearGradient>(&fill);
        if (!linear || linear->stops.size() != 2)
            return false;
        GradientStop first = linear->stops[0], second = linear->stops[1];
        first.location = std::clamp(first.location, 0.0, 1.0);
        second.location = std::clamp(second.location, 0.0, 1.0);
        if (second.location < first.location)
            std::swap(first, second);
        if (!(second.location > first.location))
            return false; // a hard edge: Qt moves one stop a hair, left to it
        // A frame strokes dozens of lines in one paint: the table is made again only when it changes.
        const TableKey key{first, second, opacity256};
        if (!(key == tableKey_)) {
            makeTable(premultiplied(first.colour, opacity256), premultiplied(second.colour, opacity256), first.location,
                      second.location);
            tableKey_ = key;
        }
        // The gradient's parameter at a pixel: its axis in the path's coordinates, carried to pixels.
        bool invertible = false;
        const QTransform toPath = toPixels.inverted(&invertible);
        const double ax = linear->end.x - linear->start.x, ay = linear->end.y - linear->start.y;
        const double l2 = ax * ax + ay * ay;
        if (!invertible || !(l2 > 0)) {
            solid_ = true;
            colour_ = table_[0];
            return true;
        }
        solid_ = false;
        // t(path point) = ((p − start) · axis) / |axis|², as a function of the pixel's position.
        const double kx = ax / l2, ky = ay / l2;
        perX_ = (kx * toPath.m11() + ky * toPath.m12()) * 1023;
        perY_ = (kx * toPath.m21() + ky * toPath.m22()) * 1023;
        at0_ = (kx * (toPath.dx() - linear->start.x) + ky * (toPath.dy() - linear->start.y)) * 1023;
        return true;
    }

    // Every pixel of a row one colour: a plain colour, or a gradient along the columns (a seat's line,
    // white at the top to grey at the bottom, upright). A row's colour is then found once, not at
    // every run.
    bool rowsPlain() const { return solid_ || perX_ == 0; }

    // The colour of row y where rowsPlain. For a gradient, the entry each pixel's own sums pick, as
    // adding a zero step along the row changes no sum.
    std::uint32_t rowColour(int y) const
    {
        return solid_ ? colour_ : entryAt(at0_ + perY_ * (y + 0.5) + 0.5);
    }

    // Blends `count` pixels at `out` in `colour` at `coverage`, source over: the colour at the coverage
    // is worked out once for the run.
    [[gnu::always_inline]] static void blendColour(std::uint32_t* out, int count, float coverage, std::uint32_t s)
    {
        const std::uint32_t alpha = std::min(255u, static_cast<std::uint32_t>(coverage * 256));
        if (alpha == 255) {
            if (s >= 0xff000000u) {
                std::fill(out, out + count, s);
                return;
            }
            if (s == 0)
                return;
        } else {
            s = byteMul(s, alpha);
        }
        const std::uint32_t keep = (~s) >> 24;
        for (int i = 0; i < count; ++i)
            out[i] = s + byteMul(out[i], keep);
    }

    // Blends `count` pixels from x on row y at `coverage`, source over, each in its own colour.
    void blend(std::uint32_t* row, int y, int x, int count, float coverage) const
    {
        const std::uint32_t alpha = std::min(255u, static_cast<std::uint32_t>(coverage * 256));
        std::uint32_t* out = row + x;
        const double t = at0_ + perX_ * (x + 0.5) + perY_ * (y + 0.5);
        over(out, count, alpha, [&](int i) { return entryAt(t + perX_ * i + 0.5); });
    }

private:
    // The table's entry nearest a gradient parameter already offset by a half, padded at the ends.
    // Truncation is the floor from 0 on, and std::floor is a library call on a build without SSE4.1,
    // made for every pixel.
    std::uint32_t entryAt(double index) const
    {
        if (!(index >= 0))
            return table_[0];
        return table_[index >= 1023 ? 1023 : static_cast<std::size_t>(static_cast<int>(index))];
    }

    template <class Source>
    static void over(std::uint32_t* out, int count, std::uint32_t alpha, Source source)
    {
        for (int i = 0; i < count; ++i) {
            std::uint32_t s = source(i);
            if (alpha == 255) {
                if (s >= 0xff000000u) {
                    out[i] = s;
                    continue;
                }
                if (s == 0)
                    continue;
            } else {
                s = byteMul(s, alpha);
            }
            out[i] = s + byteMul(out[i], (~s) >> 24);
        }
    }

    // Qt's table for two stops: 16-bit channels stepped evenly between the stops' entries, rounded to
    // 8 bits, the first colour before and the second after.
    void makeTable(QRgba64 first, QRgba64 second, double from, double to)
    {
        const int firstIndex = static_cast<int>(std::lround(from * 1023));
        const int secondIndex = static_cast<int>(std::lround(to * 1023));
        const std::array<std::uint32_t, 4> a{first.red(), first.green(), first.blue(), first.alpha()};
        const std::array<std::uint32_t, 4> b{second.red(), second.green(), second.blue(), second.alpha()};
        int i = 0;
        for (; i <= std::min(1023, firstIndex); ++i)
            table_[static_cast<std::size_t>(i)] = first.toArgb32();
        if (i < secondIndex) {
            const double reciprocal = 1.0 / (secondIndex - firstIndex);
            std::array<std::uint32_t, 4> acc{}, delta{};
            for (std::size_t c = 0; c < 4; ++c) {
                delta[c] = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround((double(b[c] << 16) - double(a[c] << 16)) * reciprocal)));
                acc[c] = (a[c] << 16) + (1u << 15);
            }
            for (; i < std::min(1024, secondIndex); ++i) {
                for (std::size_t c = 0; c < 4; ++c)
                    acc[c] += delta[c];
                table_[static_cast<std::size_t>(i)] =
                    QRgba64::fromRgba64(quint16(acc[0] >> 16), quint16(acc[1] >> 16), quint16(acc[2] >> 16), quint16(acc[3] >> 16)).toArgb32();
            }
        }
        for (; i < 1024; ++i)
            table_[static_cast<std::size_t>(i)] = second.toArgb32();
    }

    struct TableKey {
        GradientStop first, second;
        int opacity256 = -1;
        friend bool operator==(const TableKey&, const TableKey&) = default;
    };
    TableKey tableKey_{};
    bool solid_ = true;
    std::uint32_t colour_ = 0;
    std::array<std::uint32_t, 1024> table_{};
    double perX_ = 0, perY_ = 0, at0_ = 0;
};

// Paints a fill's runs, row by row from the top, cut to the boxes (rectangles that do not overlap):
// a row picks the boxes it crosses, and its colour where the paint's rows are plain, once, and each of
// its runs (a dozen or more, mostly a pixel or two) is cut to those alone.
class RunPainter {
public:
    RunPainter(const SpanPaint& paint, std::uint32_t* bits, qsizetype stride, const std::vector<QRect>& boxes)
        : paint_(paint), bits_(bits), stride_(stride), boxes_(boxes), plain_(paint.rowsPlain())
    {
        spans_.reserve(boxes.size());
    }

    // Paints one run.
    [[gnu::always_inline]] void operator()(int y, int x, int count, float coverage)
    {
        if (y != row_)
            startRow(y);
        // In locals: the pixels written could be any of the members, as far as the compiler knows.
        std::uint32_t* const line = line_;
        const std::uint32_t colour = colour_;
        const bool plain = plain_;
        for (const auto& [left, right] : spans_) {
            const int from = std::max(x, left), to = std::min(x + count, right + 1);
            if (from >= to)
                continue;
            if (plain)
                SpanPaint::blendColour(line + from, to - from, coverage, colour);
            else
                paint_.blend(line, y, from, to - from, coverage);
        }
    }

    // Paints kept runs. A function of its own, small enough that the pixel arithmetic is inlined into
    // it: a run is mostly a pixel or two, and a call for each pixel's product cost more than the product.
    [[gnu::noinline]] void paint(const std::vector<RecentStrokeCoverage::Run>& runs)
    {
        if (plain_ && boxes_.size() == 1) {
            // One box (a stroke drawn whole, or into one damaged rectangle) in one colour a row: the
            // common case, without the walk over each row's boxes.
            const QRect& box = boxes_.front();
            const int left = box.left(), right = box.right() + 1, top = box.top(), bottom = box.bottom();
            int y = std::numeric_limits<int>::min();
            std::uint32_t* line = nullptr;
            std::uint32_t colour = 0;
            for (const RecentStrokeCoverage::Run& run : runs) {
                if (run.y < top || run.y > bottom)
                    continue;
                if (run.y != y) {
                    y = run.y;
                    line = bits_ + y * stride_;
                    colour = paint_.rowColour(y);
                }
                const int from = std::max(run.x, left), to = std::min(run.x + run.count, right);
                if (from < to)
                    SpanPaint::blendColour(line + from, to - from, run.coverage, colour);
            }
            return;
        }
        for (const RecentStrokeCoverage::Run& run : runs)
            (*this)(run.y, run.x, run.count, run.coverage);
    }

private:
    [[gnu::noinline]] void startRow(int y)
    {
        row_ = y;
        line_ = bits_ + y * stride_;
        spans_.clear();
        for (const QRect& box : boxes_)
            if (y >= box.top() && y <= box.bottom())
                spans_.emplace_back(box.left(), box.right());
        if (plain_ && !spans_.empty())
            colour_ = paint_.rowColour(y);
    }

    const SpanPaint& paint_;
    std::uint32_t* const bits_;
    const qsizetype stride_;
    const std::vector<QRect>& boxes_;
    const bool plain_;
    int row_ = std::numeric_limits<int>::min();
    std::uint32_t* line_ = nullptr;
    std::uint32_t colour_ = 0;
    std::vector<std::pair<int, int>> spans_; // [left, right] of the boxes crossing `row_`
};

} // namespace

bool fillRoundStroke(QPainter& painter, const Path& path, const Stroke& stroke, const std::vector<QRect>* painterClip)
{
    if (stroke.cap != LineCap::round || stroke.join != LineJoin::round || !stroke.dash.empty() || !(stroke.width > 0) ||
        !std::isfinite(stroke.width))
        return false;
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image || engine->type() != QPaintEngine::Raster ||
        (painter.hasClipping() && !painterClip) || painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        !painter.testRenderHint(QPainter::Antialiasing))
        return false;
    auto& image = *static_cast<QImage*>(device);
    if (image.format() != QImage::Format_ARGB32_Premultiplied || !image.isDetached())
        return false;
    const QRegion system = engine->systemClip();
    if (!system.isEmpty() && system.rectCount() != 1)
        return false;
    // A uniform scale, turn and move keeps the round pen round.
    const QTransform& toPixels = painter.deviceTransform();
    if (toPixels.type() > QTransform::TxRotate)
        return false;
    const double scale = std::sqrt(std::abs(toPixels.determinant()));
    const double skew = std::abs(toPixels.m11() - toPixels.m22()) + std::abs(toPixels.m12() + toPixels.m21());
    if (!(scale > 0) || !std::isfinite(scale) || skew > 1e-9 * scale)
        return false;
    const double radius = stroke.width * scale / 2;
    if (!(radius > 0.5))
        return false;
    const int opacity256 = static_cast<int>(std::clamp(painter.opacity(), 0.0, 1.0) * 256);
    thread_local SpanPaint paint;
    if (!paint.set(stroke.paint, toPixels, opacity256))
        return false;
    if (opacity256 == 0)
        return true;

    const RoundStrokeOutline outline(radius, kTolerance);
    std::vector<std::vector<Point>> polygons;
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (const StrokeLine& line : flattened(path, toPixels)) {
        auto made = outline.polygons(line);
        if (!made)
            return false; // a fold: Qt's
        for (std::vector<Point>& polygon : *made) {
            for (const Point& p : polygon) {
                left = std::min(left, p.x), right = std::max(right, p.x);
                top = std::min(top, p.y), bottom = std::max(bottom, p.y);
            }
            polygons.push_back(std::move(polygon));
        }
    }
    if (polygons.empty())
        return true;
    if (!(std::isfinite(left) && std::isfinite(top) && std::isfinite(right) && std::isfinite(bottom)))
        return true; // nothing Qt would draw either
    const QRect whole(QPoint(static_cast<int>(std::floor(std::max(left, -1e6))), static_cast<int>(std::floor(std::max(top, -1e6)))),
                      QPoint(static_cast<int>(std::ceil(std::min(right, 1e6))), static_cast<int>(std::ceil(std::min(bottom, 1e6)))));
    const QRect bounds = whole.intersected(system.isEmpty() ? image.rect() : system.boundingRect().intersected(image.rect()));
    if (bounds.isEmpty())
        return true;
    std::vector<QRect> boxes;
    if (painter.hasClipping()) {
        for (const QRect& r : *painterClip)
            if (const QRect cut = r.intersected(bounds); !cut.isEmpty())
                boxes.push_back(cut);
    } else {
        boxes.push_back(bounds);
    }
    if (boxes.empty())
        return true;
    // One fill over all the boxes, its runs cut to each: the outline is walked once, however many
    // rectangles the frame redraws.
    QRect reach;
    for (const QRect& box : boxes)
        reach |= box;
    const AreaCoverageFill::Box fillBox{reach.left(), reach.top(), reach.right() + 1, reach.bottom() + 1};
    // Through a plain reference: a thread-local named inside the run callbacks is looked up again at
    // every run.
    RunPainter paintRun(paint, reinterpret_cast<std::uint32_t*>(image.bits()), image.bytesPerLine() / 4, boxes);
    // Keeping nothing, every stroke is filled from its outline alone.
    if (reach == whole && !CacheRegistry::keepsNothing()) {
        // The whole stroke is drawn, uncut: its runs are the last few strokes' where its outline did
        // not change, so a growing line fills again only the rows its end crosses. (Cut, a row's sum
        // gathers at the cut, and the runs would be those of that cut alone.)
        thread_local RecentStrokeCoverage recent;
        paintRun.paint(recent.runs(polygons, fillBox));
        return true;
    }
    thread_local AreaCoverageFill fill;
    fill.reset(fillBox);
    for (const std::vector<Point>& polygon : polygons)
        fill.addPolygon(polygon);
    fill.runs(paintRun);
    return true;
}

} // namespace vorn
