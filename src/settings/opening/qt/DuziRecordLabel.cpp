#include "settings/opening/qt/DuziRecordLabel.h"

#include "kit/ContentScale.h"
#include "kit/qt/KitPainter.h"
#include "kit/qt/VDButton.h"

#include <QFontMetricsF>

#include <algorithm>

namespace vorn {

double DuziRecordLabel::contentWidth(const VDButton& button, const QString& text)
{
    // The face of the quiet and pill buttons: 12.5 points, medium, 14 points of room on each side.
    const QFontMetricsF metrics(kitFont(&button, shownAs(12.5), 500));
    const double room = std::max(metrics.horizontalAdvance(QString::fromUtf8(widest)), metrics.horizontalAdvance(text));
    return std::ceil(room) + 28;
}

void DuziRecordLabel::apply(VDButton& button, const QString& text)
{
    button.setTitle(text);
    button.setFixedContentWidth(contentWidth(button, text));
    button.setAccessibleName(text);
}

} // namespace vorn
