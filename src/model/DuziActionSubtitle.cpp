// The configuration form of a slot's subtitle lives apart from the slot so that the slot's header
// need not include the configuration, which holds slots itself.

#include "model/DuziAction.h"
#include "model/DuziConfiguration.h"

namespace vorn {

std::string DuziAction::subtitle(const DuziConfiguration& configuration) const
{
    return subtitle([&configuration](const Uuid& id) -> std::optional<std::string> {
        for (const auto& ring : configuration.groups)
            if (ring.id == id) return ring.name;
        return std::nullopt;
    });
}

} // namespace vorn
