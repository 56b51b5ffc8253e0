#pragma once
// The App rings page's inks: the kit's greys by scheme, and the desktop-standard badge colours.

#include "settings/apprings/DuziAppTileModel.h"

#include <QColor>

namespace vorn {

QColor appRingsInk(bool dark);        // strong text: 246 / 30
QColor appRingsBrightGrey(bool dark); // headers, disclosure rows: 203 / 53
QColor appRingsGrey(bool dark);       // body text: 178 / 106
QColor appRingsAccent(bool dark);
QColor appRingsOrange(bool dark);
QColor badgeColour(DuziTileBadgeColour colour, bool dark);

} // namespace vorn
