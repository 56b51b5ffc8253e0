#pragma once
// Lays text out once and keeps the outline: text is laid out at a fixed reference size and scaled,
// so it looks the same at every scale and on every device, and is drawn as a filled path. Both the
// renderer and the measurer use it, so measurements match the drawing exactly.

#include "toolkit/layer/TextLayer.h"
#include "toolkit/layer/TextMeasurer.h"

#include <QPainterPath>
#include <QString>

#include <cstddef>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vorn {

struct ShapedText {
    // Outline placed about the origin: the origin is the box's left edge, centre or right edge
    // (by alignment) and its vertical centre.
    QPainterPath path;
    TextMeasure measure;
};

class TextShaper {
public:
    // The shaped text; the reference stays valid until the next call.
    const ShapedText& shape(const TextLayer& text);
    void clear();

private:
    struct Entry {
        TextLayer layout; // anchor and colour cleared
        ShapedText shaped;
    };
    std::unordered_map<std::size_t, std::vector<Entry>> texts_;
    std::size_t textCount_ = 0;
    std::map<std::pair<QString, quint32>, QPainterPath> glyphs_; // outlines at the reference size
};

} // namespace vorn
