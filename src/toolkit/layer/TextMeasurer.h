#pragma once
// Measures text as the renderer will draw it, so that views (plain C++) can lay out labels: fit
// or truncate them, or set a caption along an arc one character at a time. The renderer's
// implementation is QtTextMeasurer (toolkit/render).

#include "toolkit/layer/TextLayer.h"

#include <vector>

namespace vorn {

struct TextMeasure {
    double width = 0;   // the widest line, points
    double height = 0;  // all lines, points
    double ascent = 0;  // of the font at the text's size
    double descent = 0;
    int lines = 0;
    // The advance of each user-perceived character (grapheme cluster) in text order, points.
    std::vector<double> advances{};
};

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Measures `text` (its text, font, size, weight, alignment and maximum width; anchor and colour
    // do not matter).
    virtual TextMeasure measure(const TextLayer& text) const = 0;
};

} // namespace vorn
