// Fuzz entry for the key bindings other apps publish for their menu items: any bytes must read as a
// binding or as none, never crash, and a binding has a key and only the four mask bits.

#include "apprings/menus/DuziMenuKeyCodes.h"
#include "platform/MenuKeyBinding.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto binding = vorn::parseMenuKeyBinding(text);
    if (!binding) return 0;
    if (binding->key.empty() || (binding->modifiers & ~std::int64_t{15}) != 0) {
        std::fprintf(stderr, "broken promise: a binding has a key and a four-bit mask\n");
        std::abort();
    }
    (void)vorn::menuShortcutCharacter(binding->key);
    (void)vorn::menuModifierFlags(binding->modifiers);
    return 0;
}
