#pragma once
// What a run slot runs: a shortcut, a Quick Action or a shell command, with its input and where it
// shows. Stored inside the slot's link target as a carrier text ("vorn-action:" + Base64 of the
// compact JSON), so older readers see a plain link.

#include "model/DuziCaseNames.h"
#include "model/DuziHash.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

struct DuziRunSpec {
    enum class Engine { shortcut, quickAction, command };
    enum class Context { none, finder };
    enum class Show { background, terminal, iterm, warp };

    static constexpr std::string_view carrierScheme = "vorn-action:";
    // The longest run text, in characters; enforced when a setup is imported.
    static constexpr std::size_t longestText = 2000;

    Engine engine = Engine::shortcut;
    std::string text; // at most kRunTextBytes when read or written
    Context context = Context::none;
    Show show = Show::background;
    bool reviewed = false; // confirmed by the user on this machine

    // A short description: the trimmed text (a command's first non-empty line), or a prompt when empty.
    std::string summary() const;
    DuziRunSpec needingReview() const
    {
        DuziRunSpec copy = *this;
        copy.reviewed = false;
        return copy;
    }

    // All five keys are written; every key is optional when reading.

    friend bool operator==(const DuziRunSpec&, const DuziRunSpec&) = default;
};

template <>
struct DuziCaseNames<DuziRunSpec::Engine> {
    static constexpr std::array<std::string_view, 3> names{"shortcut", "quickAction", "command"};
};
template <>
struct DuziCaseNames<DuziRunSpec::Context> {
    static constexpr std::array<std::string_view, 2> names{"none", "finder"};
};
template <>
struct DuziCaseNames<DuziRunSpec::Show> {
    static constexpr std::array<std::string_view, 4> names{"background", "terminal", "iterm", "warp"};
};

std::string_view title(DuziRunSpec::Show show);
// The app a run shows in; none for the background.
std::optional<std::string_view> appName(DuziRunSpec::Show show);

} // namespace vorn

template <>
struct std::hash<vorn::DuziRunSpec> {
    std::size_t operator()(const vorn::DuziRunSpec& s) const noexcept
    {
        return vorn::duziHashOf(s.engine, s.text, s.context, s.show, s.reviewed);
    }
};
