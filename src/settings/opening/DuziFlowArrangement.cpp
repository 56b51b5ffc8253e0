/*
 * Places items in two passes. The first walks the sizes once, fixing each x and noting where lines
 * break and how tall they are; the second sets y, which has to wait because centring needs the
 * height of the finished line.
 */
#include "settings/opening/DuziFlowArrangement.h"

#include <algorithm>
#include <cstddef>

namespace vorn {

DuziFlowArrangement DuziFlowArrangement::arrangeRows(const std::vector<Vec2>& sizes, double maxWidth, double spacing,
                                                     double lineSpacing)
{
    struct Line {
        std::size_t begin = 0;
        std::size_t end = 0;
        double height = 0;
    };
    DuziFlowArrangement result;
    result.frames.reserve(sizes.size());
    std::vector<Line> lines;
    double x = 0;
    double lineHeight = 0;
    double widest = 0;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const double w = sizes[i].x;
        const double h = sizes[i].y;
        // With x at 0 an item never wraps, so one that is too wide leaves no empty line before it.
        // Widths 40, 40, 40 with spacing 10 and maxWidth 95: the third would end at 140 and wraps.
        if (x > 0 && maxWidth < x + w) {
            lines.push_back({lineStart, i, lineHeight});
            x = 0;
            lineHeight = 0;
            lineStart = i;
        }
        result.frames.push_back(Box{x, 0, w, h});
        x += w + spacing;
        widest = std::max(widest, x - spacing);
        lineHeight = std::max(lineHeight, h);
    }
    // The last line has no wrap to close it. Empty input also lands here, as one line of height 0.
    lines.push_back({lineStart, sizes.size(), lineHeight});

    double y = 0;
    for (const Line& line : lines) {
        for (std::size_t i = line.begin; i < line.end; ++i)
            result.frames[i].y = y + (line.height - result.frames[i].height) / 2;
        y += line.height + lineSpacing;
    }
    result.width = widest;
    // Takes off the gap added after the last line.
    result.height = std::max(0.0, y - lineSpacing);
    return result;
}

} // namespace vorn
