#include "model/DuziGroup.h"


#include <cctype>

namespace vorn {

std::string DuziGroup::shortcutID() const
{
    std::string prefix = id.toString().substr(0, 8);
    for (char& c : prefix) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return "duzi-" + prefix;
}

std::size_t DuziGroup::configuredCount() const
{
    std::size_t count = 0;
    for (const DuziLayer& layer : layers)
        for (const DuziAction& slot : layer.slots)
            if (slot.isConfigured()) ++count;
    return count;
}



} // namespace vorn

std::size_t std::hash<vorn::DuziGroup>::operator()(const vorn::DuziGroup& g) const noexcept
{
    return vorn::duziHashOf(g.id, g.name, g.symbol, g.tint, g.tintCustom, g.layers, g.appearanceOverride,
                            g.hasShortcut, g.mouseButton, g.hidButton, g.keystroke, g.globalKeystroke,
                            g.appKeystroke, g.appMouseButton, g.appHidButton, g.globalMouseButton,
                            g.globalHidButton, g.symbolIsUserChosen, g.identityPosition);
}
