#pragma once
// A text measurer for tests: 8 points per character at any size plus 1 point of kerning once a text
// has two characters, installed for the caption code while it lives.
#include "base/Graphemes.h"
#include "duzi/view/DuziCaptionText.h"

namespace vorn::test {

struct FakeMeasurer final : TextMeasurer {
    FakeMeasurer() { DuziCaptionText::setMeasurer(this); }
    ~FakeMeasurer() override { DuziCaptionText::setMeasurer(nullptr); }
    TextMeasure measure(const TextLayer& text) const override
    {
        const std::size_t n = graphemeCount(text.text);
        TextMeasure m;
        m.width = 8.0 * static_cast<double>(n) + (n >= 2 ? 1 : 0);
        m.height = text.size * 1.2;
        m.lines = 1;
        return m;
    }
};

} // namespace vorn::test
