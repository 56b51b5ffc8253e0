#pragma once
// What a ring's body is made of, as the Material sub-tab offers it. Not stored: read from and written
// to the look's glass flags and Solaris's sunlit surface.

#include "model/DuziAppearance.h"

#include <string_view>
#include <vector>

namespace vorn {

enum class DuziMaterialChoice { gilded, plain, frost, liquid, metal };

std::string_view materialLabel(DuziMaterialChoice choice);
// The picker's options for a look: "Sunlit" first on Solaris only; never Metal.
std::vector<DuziMaterialChoice> materialOptions(const DuziAppearance& look);
// What the look is made of now. A glass body wins over Solaris's sunlit surface.
DuziMaterialChoice readMaterial(const DuziAppearance& look);
// Sets the glass kind and the sunlit flag for a choice (any choice but Sunlit clears the flag).
void writeMaterial(DuziAppearance& look, DuziMaterialChoice choice);

// The transparency slider of a glass body: its title, field and range.
struct DuziMaterialTransparency {
    bool shown = false;
    std::string_view title;
    double DuziAppearance::*field = nullptr;
    double upper = 1;
};
DuziMaterialTransparency materialTransparency(const DuziAppearance& look);

} // namespace vorn
