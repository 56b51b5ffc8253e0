#pragma once
// The eight ring designs and the fixed properties each one has.

#include "model/DuziCaseNames.h"
#include "model/DuziSlotShapeKind.h"

#include <string_view>

namespace vorn {

enum class DuziThemeKind { original, chrome, obsidian, ceramic, halo, console, dial, solaris };

template <>
struct DuziCaseNames<DuziThemeKind> {
    static constexpr std::array<std::string_view, 8> names{
        "original", "chrome", "obsidian", "ceramic", "halo", "console", "dial", "solaris"};
};

struct DuziThemeTraits {
    std::string_view title;
    std::string_view summary;
    DuziSlotShapeKind slotShape;
    double glyphScale;
    bool hasDisc;
    bool hasRoomForNames;
    bool hasNamesOption;
};

const DuziThemeTraits& duziThemeTraits(DuziThemeKind design);

inline std::string_view title(DuziThemeKind design) { return duziThemeTraits(design).title; }
inline std::string_view summary(DuziThemeKind design) { return duziThemeTraits(design).summary; }
inline DuziSlotShapeKind slotShape(DuziThemeKind design) { return duziThemeTraits(design).slotShape; }
inline double glyphScale(DuziThemeKind design) { return duziThemeTraits(design).glyphScale; }
inline bool hasDisc(DuziThemeKind design) { return duziThemeTraits(design).hasDisc; }
inline bool hasRoomForNames(DuziThemeKind design) { return duziThemeTraits(design).hasRoomForNames; }
inline bool hasNamesOption(DuziThemeKind design) { return duziThemeTraits(design).hasNamesOption; }
// No design names every slot on its own; the option is the appearance's showsSlotLabels.
inline bool labelsEverySlot(DuziThemeKind) { return false; }

// Designs read from documents are lenient: an unknown name (older documents say "liquid") is the first design.
constexpr DuziThemeKind duziThemeKindLenient(std::string_view name) { return duziCaseLenient<DuziThemeKind>(name); }

} // namespace vorn
