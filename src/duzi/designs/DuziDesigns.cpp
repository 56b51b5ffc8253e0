/*
 * Maps a design kind to its record through a switch, and builds the list of records from that same
 * lookup, so the two cannot disagree. The records are static objects, so the references and
 * pointers handed out stay valid.
 */
#include "duzi/designs/DuziDesigns.h"

#include "duzi/designs/DuziDesignRecords.h"

namespace vorn {

const DuziDesign& DuziDesigns::of(DuziThemeKind design)
{
    // No default case: a design added to the enumeration without a record is a compiler warning.
    switch (design) {
    case DuziThemeKind::original: return designs::original();
    case DuziThemeKind::chrome: return designs::chrome();
    case DuziThemeKind::obsidian: return designs::obsidian();
    case DuziThemeKind::ceramic: return designs::ceramic();
    case DuziThemeKind::halo: return designs::halo();
    case DuziThemeKind::console: return designs::console();
    case DuziThemeKind::dial: return designs::dial();
    case DuziThemeKind::solaris: return designs::solaris();
    }
    return designs::original();
}

const DuziDesigns::List& DuziDesigns::all()
{
    static const List records = [] {
        List list{};
        // The cast relies on the enumerators running from 0 without gaps; another value would put
        // the original design in that place.
        for (std::size_t i = 0; i < list.size(); ++i) list[i] = &of(static_cast<DuziThemeKind>(i));
        return list;
    }();
    return records;
}

} // namespace vorn
