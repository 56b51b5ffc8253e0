#pragma once
// What the failure strip shows: a row, centred, of an amber exclamation mark in a filled circle and
// the message in white on one line, 16 points in from each side. A message too long for the row first
// shrinks to 0.85 of its size and only then is cut with an ellipsis.

#include <QPixmap>
#include <QString>

namespace vorn {

struct DuziFailureStrip {
    static constexpr double textSize = 12;
    static constexpr double symbolSize = 13;
    static constexpr double padding = 16;
    static constexpr double spacing = 8;

    struct Fit {
        double size = textSize; // the text's size in pixels
        QString text;           // the message, cut when it does not fit even at the smaller size
    };
    // How the message fits a row `width` wide.
    static Fit fit(const QString& message, double width);
    // The strip's content for a window of `width` × `height` at a device pixel ratio.
    static QPixmap render(const QString& message, int width, int height, double pixelRatio);
};

} // namespace vorn
