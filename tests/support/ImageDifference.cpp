#include "ImageDifference.h"

#include <QRgb>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace vorn::test {

namespace {

// The largest difference of one channel between two 32-bit pixels.
int channelApart(QRgb p, QRgb q)
{
    return std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q)),
                     std::abs(qAlpha(p) - qAlpha(q))});
}

} // namespace

// Most rows of the drawings compared are equal: those are passed over whole.
int largestChannelDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 256;
    const QImage left = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const std::size_t rowBytes = static_cast<std::size_t>(left.width()) * sizeof(QRgb);
    int largest = 0;
    for (int y = 0; y < left.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(left.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(right.constScanLine(y));
        if (std::memcmp(p, q, rowBytes) == 0)
            continue;
        for (int x = 0; x < left.width(); ++x)
            if (p[x] != q[x])
                largest = std::max(largest, channelApart(p[x], q[x]));
    }
    return largest;
}

double differingShare(const QImage& a, const QImage& b, int levels)
{
    std::int64_t covered = 0;
    std::int64_t differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (qAlpha(p[x]) == 0 && qAlpha(q[x]) == 0)
                continue;
            ++covered;
            if (p[x] != q[x] && channelApart(p[x], q[x]) > levels)
                ++differing;
        }
    }
    return covered == 0 ? 0 : double(differing) / double(covered);
}

QRect coveredPixels(const QImage& image)
{
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int first = 0;
        while (first < image.width() && row[first] == 0) ++first;
        if (first == image.width())
            continue;
        int last = image.width() - 1;
        while (row[last] == 0) --last;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

std::vector<QPoint> differingPixels(const QImage& a, const QImage& b)
{
    std::vector<QPoint> differing;
    const std::size_t rowBytes = static_cast<std::size_t>(a.width()) * sizeof(QRgb);
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        if (std::memcmp(p, q, rowBytes) == 0) continue;
        for (int x = 0; x < a.width(); ++x)
            if (p[x] != q[x]) differing.emplace_back(x, y);
    }
    return differing;
}

} // namespace vorn::test
