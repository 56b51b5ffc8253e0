/*
 * Supplies the shared menu separator, built on the first call and kept afterwards.
 */
#include "kit/DuziGlassMenuItem.h"

namespace vorn {

const DuziGlassMenuItem& DuziGlassMenuItem::separator()
{
    static const DuziGlassMenuItem shared{Uuid::random(), "", std::nullopt, false, false, true, true, [] {}};
    return shared;
}

} // namespace vorn
