/*
 * Maps history depth and text focus to a button's look and a key's route; at depth 0 with text
 * focus the button is enabled yet still drawn at half opacity.
 */
#include "settings/preview/DuziHistoryKeys.h"

namespace vorn {

DuziHistoryButtonLook DuziHistoryKeys::look(std::size_t depth, bool textFocused)
{
    return {depth > 0 || textFocused, depth > 0, depth < 1 ? 0.5 : 1.0};
}

DuziHistoryKeys::Route DuziHistoryKeys::route(std::size_t depth, bool textFocused)
{
    if (textFocused) return Route::text;
    return depth > 0 ? Route::history : Route::nothing;
}

} // namespace vorn
