#include "settings/apprings/qt/DuziAppRingsInks.h"

namespace vorn {

QColor appRingsInk(bool dark) { return dark ? QColor(246, 246, 246) : QColor(30, 30, 30); }
QColor appRingsBrightGrey(bool dark) { return dark ? QColor(203, 203, 203) : QColor(53, 53, 53); }
QColor appRingsGrey(bool dark) { return dark ? QColor(178, 178, 178) : QColor(106, 106, 106); }
QColor appRingsAccent(bool dark) { return dark ? QColor(10, 132, 255) : QColor(0, 122, 255); }
QColor appRingsOrange(bool dark) { return dark ? QColor(255, 159, 10) : QColor(255, 149, 0); }

QColor badgeColour(DuziTileBadgeColour colour, bool dark)
{
    switch (colour) {
    case DuziTileBadgeColour::grey: return dark ? QColor(152, 152, 157) : QColor(142, 142, 147);
    case DuziTileBadgeColour::orange: return appRingsOrange(dark);
    case DuziTileBadgeColour::red: return dark ? QColor(255, 69, 58) : QColor(255, 59, 48);
    case DuziTileBadgeColour::accent: return appRingsAccent(dark);
    }
    return appRingsGrey(dark);
}

} // namespace vorn
