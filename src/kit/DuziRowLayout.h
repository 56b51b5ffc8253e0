#pragma once
// How a settings row arranges its label (title and caption) and its control for the width it gets:
// side by side; side by side with the label wrapping in the room the control leaves; or, when even
// that is narrower than minWrappedWords, the label above and the control below at the trailing edge.
// Lengths are settings-content units. The label is measured through a callback (ideal size for no
// width, or its height wrapped in a given width).

#include "toolkit/layer/Box.h"

#include <functional>
#include <optional>

namespace vorn {

enum class DuziRowArrangement { inline_, wrapped, stacked };

struct RowSize {
    double width = 0;
    double height = 0;
    friend bool operator==(const RowSize&, const RowSize&) = default;
};

struct RowSubviews {
    // The label's size when offered a width (none: its ideal, one-line size).
    std::function<RowSize(std::optional<double> width)> label;
    RowSize control; // the control's ideal size
};

// Where the two subviews go and the size each is offered.
struct RowPlacement {
    Box label;
    Box control;
    friend bool operator==(const RowPlacement&, const RowPlacement&) = default;
};

struct DuziRowLayout {
    bool forcesInline = false;
    double gap = 14;
    double stackGap = 8;
    double stackedPadding = 10;
    double minWrappedWords = 240;
    std::optional<double> wordsLimit;

    // 12 of free room are required beside the gap to stay side by side.
    static constexpr double kInlineSlack = 12;

    DuziRowArrangement arrangement(const RowSubviews& views, double width) const;
    RowSize size(const RowSubviews& views, std::optional<double> width) const;
    RowPlacement place(const RowSubviews& views, const Box& bounds) const;

    // The label's size as the layout measures it: its ideal size, or wrapped at wordsLimit when wider.
    RowSize labelSize(const RowSubviews& views) const;
};

} // namespace vorn
