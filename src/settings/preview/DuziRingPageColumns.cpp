/*
 * Works out the rings page as plain values, without drawing or editing anything. The one piece of
 * state is the side the slot card last took: selectionChanged updates it and layout reads it, so
 * selection changes have to be reported for the card to hold its side. The static helpers need no
 * such order; slotAngle gives the degrees that clockPosition can turn into words.
 */
#include "settings/preview/DuziRingPageColumns.h"

#include "duzi/panel/DuziGeometry.h"
#include "duzi/panel/SolarisClock.h"
#include "model/DuziBrand.h"

#include <cmath>
#include <numbers>

namespace vorn {

namespace {

// Compared with the sine of the slot's angle; 0.25 is reached about 14.5 degrees off the vertical.
// A slot at 10 degrees (sine 0.17) keeps the last side, one at 30 degrees (0.5) goes right.
constexpr double kSideThreshold = 0.25;

bool validLayer(const DuziGroup& ring, DuziSlotIndex slot)
{
    // The sign is tested first, since a negative layer would turn into a huge index in the cast.
    return slot.layer >= 0 && static_cast<std::size_t>(slot.layer) < ring.layers.size();
}

} // namespace

DuziRingPageLayout DuziRingPageColumns::layout(int subTab, bool slotSelected, bool editedSlot, double slotSine,
                                               const std::vector<std::string>& subTabTitles) const
{
    DuziRingPageLayout out;
    if (subTab == 6) { out.whole = DuziRingPageLayout::Whole::shortcut; return out; }
    if (subTab == 7) { out.whole = DuziRingPageLayout::Whole::mouse; return out; }
    if (subTab == 8) { out.whole = DuziRingPageLayout::Whole::apps; return out; }

    const bool card = subTab == 0 && editedSlot;
    if (card) {
        // A clearly negative sine puts the card left and a clearly positive one right; between the
        // two, the remembered side decides.
        const bool left = slotSine < -kSideThreshold || (slotSine <= kSideThreshold && lastCardOnLeft_);
        out.cardLeft = left;
        out.cardRight = !left;
    }
    out.centred = subTab == 0 && !editedSlot;
    out.lookControls = subTab >= 1 && subTab <= 5;
    if (subTab == 0) {
        if (!slotSelected) out.caption = "Click a slot to set it up, drag to swap";
    } else if (subTab <= 4) {
        const std::string tab = subTabTitles.empty() ? DuziBrand::name : subTabTitles.front();
        out.caption = "Slots are edited on the " + tab + " tab. Theme, opacity, size and edge fade respond live.";
        out.secondCaption = "A preview of the look\nHover the group to open its fan";
    } else {
        out.caption = "Play the opening, the closing and the fan.\nThis ring's own, whatever its layers.";
    }
    return out;
}

DuziPreviewCaptions DuziRingPageColumns::previewCaptions(const std::optional<std::string>& caption,
                                                         const std::string& secondCaption, bool slotSelected,
                                                         std::size_t layers)
{
    const bool withSecond = !slotSelected && !secondCaption.empty();
    // A ring of several layers shows no captions at all, whatever the texts are.
    if ((!caption && !withSecond) || layers > 1) return {};
    DuziPreviewCaptions out;
    out.caption = caption;
    if (!withSecond) return out;
    if (!caption) {
        out.second = secondCaption;
        return out;
    }
    // Under a caption only the last line that says something.
    std::string last;
    std::size_t start = 0;
    // Blank lines are passed over. At the last line `end` is the text's size, so `start` moves one
    // past it and the loop ends.
    while (start <= secondCaption.size()) {
        const std::size_t end = std::min(secondCaption.find('\n', start), secondCaption.size());
        const std::string line = secondCaption.substr(start, end - start);
        if (line.find_first_not_of(" \t\r") != std::string::npos) last = line;
        start = end + 1;
    }
    out.second = last.empty() ? secondCaption : last;
    return out;
}

void DuziRingPageColumns::selectionChanged(std::optional<double> slotSine)
{
    // Without a selection the memory goes back to the right, so the next slot near the top or
    // bottom starts there.
    if (!slotSine) {
        lastCardOnLeft_ = false;
        return;
    }
    if (*slotSine < -kSideThreshold) lastCardOnLeft_ = true;
    else if (*slotSine > kSideThreshold) lastCardOnLeft_ = false;
}

double DuziRingPageColumns::slotAngle(const DuziGroup& ring, const DuziConfiguration& configuration,
                                      const DuziAppearance& look, DuziSlotIndex slot)
{
    if (!validLayer(ring, slot)) return 0;
    std::size_t n = ring.layers[static_cast<std::size_t>(slot.layer)].slots.size();
    // Keeps an empty layer from dividing by zero below.
    if (n <= 1) n = 1;
    // Seats are spread evenly from the top: seat 1 of 4 lies at 90 degrees.
    if (look.theme != DuziThemeKind::solaris) return static_cast<double>(slot.slot) / static_cast<double>(n) * 360.0;
    DuziConfiguration withLook = configuration;
    withLook.appearance = look;
    DuziGeometry geometry(static_cast<int>(ring.layers.size()), withLook);
    SolarisClock fresh; // the moons where they stand when the clock starts, not where they drifted to
    geometry.solarisClock = &fresh;
    return geometry.seatPolar(static_cast<int>(slot.layer), static_cast<int>(slot.slot), static_cast<int>(n), false)
        .degrees;
}

std::string DuziRingPageColumns::clockPosition(const DuziGroup& ring, double angle, DuziSlotIndex slot)
{
    if (!validLayer(ring, slot)) return "Slot";
    // Counted in half hours of 15 degrees: 45 degrees gives 3, read as 1:30, and -30 gives -2,
    // which becomes 22 and reads as 11. An angle of 355 rounds to 24, wraps to 0 and reads as 12.
    const long rounded = std::lround(angle * 24.0 / 360.0);
    // Angles can be negative (the solaris moons), so the remainder is taken into 0…23.
    const long h = ((rounded % 24) + 24) % 24;
    long hour = h / 2;
    if (hour == 0) hour = 12;
    std::string time = std::to_string(hour) + (h % 2 == 1 ? ":30" : "");
    std::string prefix = ring.layers.size() != 1 ? "layer " + std::to_string(slot.layer + 1) + ", " : "";
    return prefix + time + " o\u2019clock";
}

} // namespace vorn
