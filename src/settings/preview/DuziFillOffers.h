#pragma once
// What the preview tells about app rings that still lack the edited ring: over the main rings, an
// offer counting the apps whose copy of the selected ring is missing, empty or partly empty; over an
// app ring shown for a main ring other than the first, a note saying what its copy lacks. Both are
// worked out again on every read; nothing is kept.

#include "base/Uuid.h"
#include "model/DuziAppProfileSet.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vorn {

class DuziSettingsView;

struct DuziFillOffer {
    Uuid duziID;
    std::string name;
    std::int64_t count = 0;

    // "1 app to fill", "3 apps to fill".
    std::string countText() const;
    std::string help() const;
    friend bool operator==(const DuziFillOffer&, const DuziFillOffer&) = default;
};

struct DuziAppRingFillNote {
    std::string text;
    std::string help;
    Uuid profileID;
    std::string appName;
    friend bool operator==(const DuziAppRingFillNote&, const DuziAppRingFillNote&) = default;
};

struct DuziFillOffers {
    static constexpr const char* kFillButtonTitle = "Fill app rings…";
    static constexpr const char* kNoteButtonTitle = "Fill…";
    // The hint stands 70 points into the card; an offer goes under it while it shows.
    static constexpr double kHintTop = 70;
    static double offerTop(bool hintVisible) { return hintVisible ? 100 : 70; }

    // None while an app ring is edited, while app rings are off, or when every copy is complete
    // or cannot be filled.
    static std::optional<DuziFillOffer> offer(const DuziSettingsView& view, const DuziAppProfileSet& set);
    // None unless an app ring is edited and shown for a main ring after the first whose copy needs
    // filling.
    static std::optional<DuziAppRingFillNote> note(const DuziSettingsView& view, const DuziAppProfileSet& set);
};

} // namespace vorn
