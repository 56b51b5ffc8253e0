#pragma once
// Which rows of the Layout sub-tab show and which can be moved, for a look.

#include "model/DuziAppearance.h"

namespace vorn {

struct DuziLayoutRules {
    // Designs that can put a name on every slot (not Obsidian, Halo or Solaris).
    static bool isNamingDesign(DuziThemeKind design) { return hasNamesOption(design); }
    // "Name every slot": shown on naming designs; reads on only when set and on there.
    static bool showsNameEverySlot(const DuziAppearance& look) { return isNamingDesign(look.theme); }
    static bool nameEverySlotOn(const DuziAppearance& look) { return look.namesEverySlot(); }
    // "Name size": only where names show on every slot.
    static bool showsNameSize(const DuziAppearance& look) { return look.namesEverySlot(); }
    // "Group glass" is moot while a group is drawn in the ring's own glass.
    static bool groupGlassEnabled(const DuziAppearance& look) { return !look.groupMatchesDuzi; }
    static bool showsMiddleGlass(const DuziAppearance& look) { return look.showsCentreGlass(); }
};

} // namespace vorn
