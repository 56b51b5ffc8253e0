#pragma once
// Which ring a trigger opens: `automatic` the app's own ring when it has a usable one, else the
// triggered ring; `global` always the triggered ring of the main configuration; `appOnly` only the
// app's own ring, nothing otherwise.

#include <string_view>

namespace vorn {

enum class DuziOpenScope { automatic, global, appOnly };

constexpr std::string_view caseName(DuziOpenScope scope)
{
    switch (scope) {
    case DuziOpenScope::automatic: return "automatic";
    case DuziOpenScope::global: return "global";
    case DuziOpenScope::appOnly: return "appOnly";
    }
    return "automatic";
}

} // namespace vorn
