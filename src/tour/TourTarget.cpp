#include "tour/TourTarget.h"

#include "base/EnumCases.h"

#include <array>
#include <utility>

namespace vorn {

namespace {

using K = TourTarget::Kind;

constexpr std::pair<std::string_view, K> kNames[] = {
    {"exportButton", K::exportButton},
    {"importButton", K::importButton},
    {"duziCard", K::duziCard},
    {"opensCard", K::opensCard},
    {"themeCard", K::themeCard},
    {"surfaceCard", K::surfaceCard},
    {"mouseCard", K::mouseCard},
    {"search", K::search},
    {"showDuzi", K::showDuzi},
    {"layoutCard", K::layoutCard},
    {"lightCard", K::lightCard},
    {"duziAnimationCard", K::duziAnimationCard},
    {"appsCard", K::appsCard},
    {"behaviourCard", K::behaviourCard},
    {"motionCard", K::motionCard},
    {"interfaceCard", K::interfaceCard},
    {"profilesCard", K::profilesCard},
    {"permissionsCard", K::permissionsCard},
    {"loginRow", K::loginRow},
    {"soundCard", K::soundCard},
    {"reportCard", K::reportCard},
};

constexpr std::string_view kSidebarPrefix = "sidebar.";

} // namespace

std::string TourTarget::name() const
{
    if (kind == Kind::sidebar) {
        for (const auto& entry : kDuziSettingsPageNames)
            if (entry.value == page) return std::string(kSidebarPrefix) + std::string(entry.name);
        return std::string(kSidebarPrefix);
    }
    for (const auto& [text, value] : kNames)
        if (value == kind) return std::string(text);
    return {};
}

std::optional<TourTarget> TourTarget::named(std::string_view text)
{
    if (text.starts_with(kSidebarPrefix)) {
        const std::string_view rest = text.substr(kSidebarPrefix.size());
        for (const auto& entry : kDuziSettingsPageNames)
            if (entry.name == rest) return sidebar(entry.value);
        return std::nullopt;
    }
    for (const auto& [name, value] : kNames)
        if (name == text) return of(value);
    return std::nullopt;
}

double TourTarget::reportedRadius() const
{
    switch (kind) {
    case Kind::sidebar:
    case Kind::exportButton:
    case Kind::importButton:
    case Kind::search:
    case Kind::showDuzi: return kTourCapsule;
    case Kind::duziCard: return 36;
    case Kind::reportCard: return 28;
    default: return 24;
    }
}

} // namespace vorn
