#pragma once
// The window look in its stored form, one JSON object under "vorn.interface.v1":
// {"scheme":"dark","glass":1,"material":"plain","frostTransparency":1,"liquidTransparency":0.5}.
// "scheme" and "glass" are required; an absent material is plain, an absent transparency is the
// stored glass. Readers ignore keys they do not know.

#include "base/JsonFwd.h"
#include "kit/VornLook.h"

#include <optional>

namespace vorn {

class Defaults;

struct StoredVornLook {
    VornScheme scheme = VornScheme::dark;
    double glass = 1;
    std::optional<VornMaterial> material;
    std::optional<double> frostTransparency;
    std::optional<double> liquidTransparency;
};

std::optional<StoredVornLook> decodeVornLook(const Json& document);
Json encodeVornLook(const VornLook& look);

// The glass amount of the settings window in an older stored configuration ("configuration"), when
// that whole configuration decodes.
std::optional<double> storedConfigurationWindowGlass(const Defaults& defaults);

} // namespace vorn
