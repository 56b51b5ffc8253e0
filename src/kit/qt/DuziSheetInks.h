#pragma once
// The greys the help sheets write in, by scheme: primary, secondary and caption text.

#include <QColor>
#include <QFont>

namespace vorn {

inline QColor sheetPrimaryInk(bool dark) { return dark ? QColor(246, 246, 246) : QColor(30, 30, 30); }
inline QColor sheetSecondaryInk(bool dark) { return dark ? QColor(178, 178, 178) : QColor(106, 106, 106); }
inline QColor sheetCaptionInk(bool dark) { return dark ? QColor(203, 203, 203) : QColor(53, 53, 53); }

// A font of `pixels` pixels (sizes written over the window's 1.12 content scale come in divided).
inline QFont sheetFont(double pixels, QFont::Weight weight = QFont::Normal)
{
    QFont font;
    font.setPixelSize(qMax(1, qRound(pixels)));
    font.setWeight(weight);
    return font;
}

} // namespace vorn
