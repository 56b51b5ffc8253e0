/*
 * Lays out a label and its control side by side, side by side with a wrapped label, or with the
 * control below the label. arrangement makes that choice from the widths; size and place each ask
 * it again, so the reported height fits the placement only when both are given the same width. The
 * label is measured anew for each width it may get, and nothing is cached.
 */
#include "kit/DuziRowLayout.h"

#include <algorithm>

namespace vorn {

RowSize DuziRowLayout::labelSize(const RowSubviews& views) const
{
    RowSize label = views.label(std::nullopt);
    // The label is measured without a limit first, so a short one keeps its natural width and only
    // a longer one is measured again at the limit.
    if (wordsLimit && label.width > *wordsLimit) label = views.label(*wordsLimit);
    return label;
}

DuziRowArrangement DuziRowLayout::arrangement(const RowSubviews& views, double width) const
{
    if (forcesInline) return DuziRowArrangement::inline_;
    const double lw = labelSize(views).width;
    const double cw = views.control.width;
    if (lw + gap + kInlineSlack + cw <= width) return DuziRowArrangement::inline_;
    // Wrapping is chosen only if enough width remains for the words. With a gap of 10, a row of
    // 300 and a control of 120 leave 170; a minWrappedWords above 170 stacks the row instead.
    return width - cw - gap < minWrappedWords ? DuziRowArrangement::stacked : DuziRowArrangement::wrapped;
}

RowSize DuziRowLayout::size(const RowSubviews& views, std::optional<double> width) const
{
    const RowSize label = labelSize(views);
    const RowSize control = views.control;
    // With no width offered this is the one-line size. It is the same sum arrangement compares, so
    // a row given exactly this width stays inline.
    if (!width) return {label.width + gap + kInlineSlack + control.width, std::max(label.height, control.height)};
    const double W = *width;
    switch (arrangement(views, W)) {
    case DuziRowArrangement::inline_: return {W, std::max(label.height, control.height)};
    case DuziRowArrangement::wrapped: {
        const double h = views.label(W - control.width - gap).height;
        // The extra 12 leaves 6 above and 6 below the wrapped label when the label decides the
        // height, because place centres it.
        return {W, std::max(control.height, h + 12)};
    }
    case DuziRowArrangement::stacked: {
        const double h = views.label(W).height;
        return {W, h + stackGap + control.height + 2 * stackedPadding};
    }
    }
    return {};
}

RowPlacement DuziRowLayout::place(const RowSubviews& views, const Box& bounds) const
{
    const RowSize control = views.control;
    const double midY = bounds.y + bounds.height / 2;
    const double maxX = bounds.x + bounds.width;
    switch (arrangement(views, bounds.width)) {
    case DuziRowArrangement::inline_: {
        const RowSize label = labelSize(views);
        // The room can't go below zero, even if the label alone is wider than the row.
        const double room = std::max(0.0, bounds.width - label.width - gap);
        // Only a forced inline row squeezes its control. With a width of 300, a label of 200 and a
        // gap of 10, a control of 120 shrinks to 90 and still ends at the right edge.
        const double cw = forcesInline && room < control.width ? room : control.width;
        return {{bounds.x, midY - label.height / 2, label.width, label.height},
                {maxX - cw, midY - control.height / 2, cw, control.height}};
    }
    case DuziRowArrangement::wrapped: {
        // This must stay the width that size measured the wrapped label with, or the label's
        // height would differ from the one reserved.
        const double lw = bounds.width - control.width - gap;
        const double lh = views.label(lw).height;
        return {{bounds.x, midY - lh / 2, lw, lh},
                {maxX - control.width, midY - control.height / 2, control.width, control.height}};
    }
    case DuziRowArrangement::stacked: {
        const double lh = views.label(bounds.width).height;
        // A control wider than the row is cut to the row's width; a narrower one keeps its width
        // and sits at the right.
        const double cw = std::min(bounds.width, control.width);
        // Padding, label, gap and control follow in the order size adds them up, which leaves the
        // second stackedPadding below the control.
        const double controlTop = bounds.y + stackedPadding + lh + stackGap;
        return {{bounds.x, bounds.y + stackedPadding, bounds.width, lh}, {maxX - cw, controlTop, cw, control.height}};
    }
    }
    return {};
}

} // namespace vorn
