#include "model/DuziIconColour.h"

namespace vorn {

std::string_view title(DuziIconColour mode)
{
    switch (mode) {
    case DuziIconColour::original: return "Full colour";
    case DuziIconColour::onHover: return "On hover";
    case DuziIconColour::monochrome: return "Greyscale";
    }
    return {};
}

std::string_view detail(DuziIconColour mode)
{
    switch (mode) {
    case DuziIconColour::original: return "Always shows the icon in its own colours.";
    case DuziIconColour::onHover: return "Grey until the pointer is over it, then full colour.";
    case DuziIconColour::monochrome: return "Always grey, even under the pointer.";
    }
    return {};
}

bool showsColour(DuziIconColour mode, bool hovered)
{
    switch (mode) {
    case DuziIconColour::original: return true;
    case DuziIconColour::onHover: return hovered;
    case DuziIconColour::monochrome: return false;
    }
    return false;
}

} // namespace vorn
