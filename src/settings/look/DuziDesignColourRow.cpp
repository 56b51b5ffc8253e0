#include "settings/look/DuziDesignColourRow.h"

#include <algorithm>
#include <cctype>

namespace vorn {

std::vector<DuziDesignColourRow> DuziDesignColourRow::rowsFor(DuziThemeKind design)
{
    switch (design) {
    case DuziThemeKind::solaris:
        return {{"Sun colour", "The middle of the ring.", &DuziAppearance::solarisSun, DuziAppearance::defaultSolarisSun},
                {"Sun light", "The light the sun throws.", &DuziAppearance::solarisLight, DuziAppearance::defaultSolarisLight}};
    case DuziThemeKind::console:
        return {{"Console light", "Console's own colour: the glow round the middle and the slot light.",
                 &DuziAppearance::consoleLight, DuziAppearance::defaultConsoleLight}};
    case DuziThemeKind::dial:
        return {{"Marker colour", "Dial's own colour: the triangle and the slot light.", &DuziAppearance::dialMarker,
                 DuziAppearance::defaultDialMarker}};
    default: return {};
    }
}

bool DuziDesignColourRow::atDesignColour(const DuziAppearance& look) const
{
    const std::string& stored = look.*field;
    return std::equal(stored.begin(), stored.end(), designColour.begin(), designColour.end(), [](char a, char b) {
        return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
    });
}

} // namespace vorn
