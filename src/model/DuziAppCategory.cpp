/*
 * Turns a category into its display title and back; the way back tries every category through the
 * forward function, so both directions share one set of titles.
 */
#include "model/DuziAppCategory.h"

namespace vorn {

std::string_view duziAppCategoryTitle(DuziAppCategory category)
{
    switch (category) {
    case DuziAppCategory::office: return "Office & productivity";
    case DuziAppCategory::communication: return "Communication & collaboration";
    case DuziAppCategory::design: return "Design, photo & video";
    case DuziAppCategory::development: return "Development";
    case DuziAppCategory::production: return "Music production & audio editing";
    case DuziAppCategory::playback: return "Music playback";
    case DuziAppCategory::dj: return "DJ software";
    }
    return {};
}

std::optional<DuziAppCategory> duziAppCategoryFromTitle(std::string_view title)
{
    // Compared byte for byte, so "Development" is found and "development" is not.
    for (const auto category : allDuziAppCategories)
        if (duziAppCategoryTitle(category) == title) return category;
    return std::nullopt;
}

} // namespace vorn
