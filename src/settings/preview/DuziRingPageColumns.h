#pragma once
// The rings page below its header, by sub-tab: a full-width page (Shortcut, Mouse, Apps) or the
// preview card with, beside it, the slot card (on the side of the ring where the slot lies, kept
// near 12 and 6 o'clock) or the look controls; the preview's captions; and where a slot sits as a
// clock time.

#include "model/DuziAppearance.h"
#include "model/DuziConfiguration.h"
#include "model/DuziGroup.h"
#include "model/DuziSlotIndex.h"

#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct DuziRingPageLayout {
    enum class Whole { none, shortcut, mouse, apps };
    Whole whole = Whole::none;     // a full-width page instead of the columns
    bool cardLeft = false;         // the slot card before the preview
    bool cardRight = false;        // the slot card after the preview
    bool centred = false;          // flexible spaces either side of the preview
    bool lookControls = false;     // the look controls after the preview (section subTab - 1)
    std::optional<std::string> caption;
    std::string secondCaption;
    friend bool operator==(const DuziRingPageLayout&, const DuziRingPageLayout&) = default;
};

// The captions drawn in the preview card, under its counters: none for a ring of two or three
// layers.
struct DuziPreviewCaptions {
    std::optional<std::string> caption;
    std::optional<std::string> second;
    bool shown() const { return caption || second; }
    friend bool operator==(const DuziPreviewCaptions&, const DuziPreviewCaptions&) = default;
};

class DuziRingPageColumns {
public:
    static constexpr double kCardWidth = 333;
    static constexpr double kCardHeight = 415;
    static constexpr double kCardRadius = 36;
    static constexpr double kSpacing = 24;

    // The layout for the sub-tab; `editedSlot` is a selected slot that still holds an action.
    DuziRingPageLayout layout(int subTab, bool slotSelected, bool editedSlot, double slotSine,
                              const std::vector<std::string>& subTabTitles) const;
    // What the card shows of a layout's captions: the second caption only without a selected slot,
    // and only its last line under a first caption.
    static DuziPreviewCaptions previewCaptions(const std::optional<std::string>& caption,
                                               const std::string& secondCaption, bool slotSelected, std::size_t layers);
    // The selection changed: the side the card keeps for slots near the top and bottom.
    void selectionChanged(std::optional<double> slotSine);
    bool lastCardOnLeft() const { return lastCardOnLeft_; }

    // The slot's angle in degrees clockwise from 12 o'clock (solaris: its moon's place at the
    // clock's start); 0 for a layer the ring does not have.
    static double slotAngle(const DuziGroup& ring, const DuziConfiguration& configuration,
                            const DuziAppearance& look, DuziSlotIndex slot);
    // "layer 2, 3 o’clock", or "Slot" for a layer the ring does not have.
    static std::string clockPosition(const DuziGroup& ring, double angle, DuziSlotIndex slot);

private:
    bool lastCardOnLeft_ = false;
};

} // namespace vorn
