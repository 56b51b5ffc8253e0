#include "icons/qt/DuziSymbolFeatures.h"

#include "icons/DuziIconLibrary.h"
#include "toolkit/layer/KeptMemo.h"
#include "toolkit/render/QtPaint.h"

#include <QPainter>


namespace vorn {

namespace {

constexpr int side = 32;

std::vector<float> smoothedTwice(const QImage& grey)
{
    std::vector<float> values(side * side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) values[y * side + x] = grey.constScanLine(y)[x] / 255.0f;
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<float> next(values.size());
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                float sum = 0;
                int count = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int ny = y + dy, nx = x + dx;
                        if (ny < 0 || nx < 0 || ny >= side || nx >= side) continue;
                        sum += values[ny * side + nx];
                        ++count;
                    }
                next[y * side + x] = sum / float(count);
            }
        values = std::move(next);
    }
    return values;
}

} // namespace

std::optional<QRect> opaqueBounds(const QImage& image)
{
    if (image.isNull()) return std::nullopt;
    const QImage alpha = image.convertToFormat(QImage::Format_Alpha8);
    if (alpha.isNull()) return std::nullopt;
    int left = alpha.width(), top = alpha.height(), right = -1, bottom = -1;
    for (int y = 0; y < alpha.height(); ++y) {
        const uchar* row = alpha.constScanLine(y);
        for (int x = 0; x < alpha.width(); ++x)
            if (row[x] >= 41) left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
    if (right < 0) return std::nullopt;
    return QRect(left, top, right - left + 1, bottom - top + 1);
}

std::optional<std::vector<float>> markFeatures(const QImage& mark)
{
    const auto box = opaqueBounds(mark);
    if (!box) return std::nullopt;
    QImage grey(side, side, QImage::Format_Grayscale8);
    if (grey.isNull()) return std::nullopt;
    grey.fill(0);
    const double scale = 26.0 / std::max(box->width(), box->height());
    const QRectF target((side - box->width() * scale) / 2, (side - box->height() * scale) / 2, box->width() * scale,
                        box->height() * scale);
    {
        QPainter painter(&grey);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setClipRect(target);
        painter.drawImage(target, mark, QRectF(*box));
    }
    return smoothedTwice(grey);
}

std::optional<std::vector<float>> libraryIconFeatures(const std::string& name)
{
    // The suggestions compare a mark with every library icon: all of them fit.
    thread_local KeptMemo<std::string, std::vector<float>> kept(
        "library icon features", 1024, [](const std::string& key, const std::vector<float>& values) {
            return sizeof(key) + key.size() + sizeof(values) + values.size() * sizeof(float);
        });
    if (const auto* found = kept.find(name)) return *found;
    const auto path = DuziIconLibrary::path(name);
    if (!path) return std::nullopt;
    QImage grey(side, side, QImage::Format_Grayscale8);
    grey.fill(0);
    {
        // The 24 units fill the square upright: y already points down in both.
        QPainter painter(&grey);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(4.0 / 3.0, 4.0 / 3.0);
        painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(toQPainterPath(*path));
    }
    return kept.keep(name, smoothedTwice(grey));
}

} // namespace vorn
