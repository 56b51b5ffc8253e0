#include "model/DuziRunSpec.h"

#include "base/Base64.h"
#include "model/DuziText.h"

namespace vorn {

std::string_view title(DuziRunSpec::Show show)
{
    switch (show) {
    case DuziRunSpec::Show::background: return "In the background";
    case DuziRunSpec::Show::terminal: return "In Terminal";
    case DuziRunSpec::Show::iterm: return "In iTerm";
    case DuziRunSpec::Show::warp: return "In Warp";
    }
    return {};
}

std::optional<std::string_view> appName(DuziRunSpec::Show show)
{
    switch (show) {
    case DuziRunSpec::Show::background: return std::nullopt;
    case DuziRunSpec::Show::terminal: return "Terminal";
    case DuziRunSpec::Show::iterm: return "iTerm";
    case DuziRunSpec::Show::warp: return "Warp";
    }
    return std::nullopt;
}

std::string DuziRunSpec::summary() const
{
    const auto trimmedText = duzi_text::trimmed(text, true);
    if (trimmedText.empty()) {
        switch (engine) {
        case Engine::shortcut: return "Choose a shortcut";
        case Engine::quickAction: return "Choose a file manager action";
        case Engine::command: return "Add a command";
        }
    }
    if (engine == Engine::command) {
        const auto lines = duzi_text::nonEmptyLines(trimmedText);
        if (!lines.empty()) return std::string(lines.front());
    }
    return std::string(trimmedText);
}

} // namespace vorn
