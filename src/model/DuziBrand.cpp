#include "model/DuziBrand.h"

#include "model/DuziText.h"

namespace vorn {

std::string baseDuziName(std::optional<std::string_view> firstRingName)
{
    if (firstRingName) {
        const auto trimmed = duzi_text::trimmed(*firstRingName, true);
        if (!trimmed.empty()) return std::string(trimmed);
    }
    return DuziBrand::name;
}

} // namespace vorn
