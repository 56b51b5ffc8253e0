/*
 * Supplies the colour row's choices, titles, captions and height, and writes a picked mode into
 * the slot through the caller's edit; it keeps no state of its own.
 */
#include "icons/DuziIconColourRow.h"

namespace vorn {

const std::vector<DuziIconColourRow::Choice>& DuziIconColourRow::colourChoices()
{
    static const std::vector<Choice> choices{std::nullopt, DuziIconColour::original, DuziIconColour::onHover,
                                             DuziIconColour::monochrome};
    return choices;
}

std::string DuziIconColourRow::colourChoiceTitle(const Choice& choice)
{
    // "Ring default" matches the caption of the same choice, which speaks of the ring's default.
    if (!choice) return "Ring default";
    return std::string(title(*choice));
}

std::string DuziIconColourRow::caption(const Choice& slotMode, DuziIconColour configurationMode)
{
    // An empty slot mode quotes the title of the configuration's mode, so the user sees what the
    // default currently means.
    if (!slotMode) return "Follows the ring\u2019s default, \u201C" + std::string(title(configurationMode)) + "\u201D.";
    switch (*slotMode) {
    case DuziIconColour::original: return "Always shows the icon in its own colours.";
    case DuziIconColour::onHover: return "Grey until the pointer is over it, then full colour.";
    case DuziIconColour::monochrome: return "Always grey, even under the pointer.";
    }
    return {};
}

void DuziIconColourRow::choose(const Edit& edit, const Choice& choice)
{
    // An empty choice is stored too and clears the slot's own mode. The choice is captured by
    // reference, so edit must run the function before returning.
    edit([&choice](DuziAction& action) { action.iconColour = choice; });
}

int DuziIconColourRow::minimumHeight(int densityIndex)
{
    static constexpr int heights[] = {42, 62, 74};
    return heights[densityIndex < 0 ? 0 : densityIndex > 2 ? 2 : densityIndex];
}

} // namespace vorn
