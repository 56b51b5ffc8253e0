#include "duzi/panel/DuziDisplayChoice.h"

namespace vorn::DuziDisplayChoice {

std::optional<int> index(DuziPoint p, std::span<const DuziRect> frames)
{
    if (frames.empty()) return std::nullopt;
    for (std::size_t i = 0; i < frames.size(); ++i)
        if (frames[i].contains(p)) return static_cast<int>(i);
    std::size_t nearest = 0;
    double best = frames[0].distance(p);
    for (std::size_t i = 1; i < frames.size(); ++i) {
        const double d = frames[i].distance(p);
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    return static_cast<int>(nearest);
}

std::optional<int> menuBarDisplay(std::optional<MenuInvocation> invocation, std::optional<DuziPoint> pointerAtOpen,
                                  std::optional<int> buttonDisplay, std::optional<int> main,
                                  std::span<const DuziRect> frames)
{
    const int n = static_cast<int>(frames.size());
    if (n == 0) return std::nullopt;
    if (invocation == MenuInvocation::mouse && pointerAtOpen && pointerAtOpen->isFinite())
        if (auto found = index(*pointerAtOpen, frames)) return found;
    const auto valid = [n](std::optional<int> i) { return i && *i >= 0 && *i < n; };
    if (valid(buttonDisplay)) return *buttonDisplay;
    if (valid(main)) return *main;
    return 0;
}

} // namespace vorn::DuziDisplayChoice
