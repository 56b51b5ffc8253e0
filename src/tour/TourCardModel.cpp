/*
 * Works out what the tour's card displays from plain values: its texts and buttons, its symbol's
 * pose and its colours. The functions keep no state, so the same arguments give the same result
 * and the caller can ask again whenever the step, the reveal or the scheme changes.
 */
#include "tour/TourCardModel.h"

#include "model/DuziBrand.h"

#include <algorithm>
#include <cstdio>

namespace vorn {

namespace {

Rgba grey(double level, double alpha = 1)
{
    return {level, level, level, alpha};
}

Rgba grey255(int level, double alpha = 1)
{
    return grey(level / 255.0, alpha);
}

struct EntranceRow {
    double rotation, dx, dy;
};

// Each step's symbol arrives its own way; the table repeats every twelve steps.
constexpr EntranceRow kEntrance[12] = {
    {-70, 0, 0}, {-60, 0, 0}, {-45, 0, 0}, {-35, 0, 8}, {12, 0, -9}, {-26, -5, 5},
    {90, 0, 0},  {-45, 0, 0}, {0, 0, -8},  {0, 0, 11},  {0, 0, -9},  {45, 0, 0},
};

} // namespace

std::string tourKicker(const TourStep& step)
{
    // A step tied to no settings page has no place to name, so it shows the product name alone.
    if (!step.page) return DuziBrand::name;
    std::string label;
    switch (*step.page) {
    // The rings page is named after the product, as its pill is.
    case DuziSettingsPage::rings: label = DuziBrand::name; break;
    case DuziSettingsPage::appearance: label = "Appearance"; break;
    case DuziSettingsPage::motion: label = "Effects"; break;
    case DuziSettingsPage::general: label = "General"; break;
    case DuziSettingsPage::about: label = "About"; break;
    }
    return "Settings \u00B7 " + label;
}

TourCardModel TourCardModel::of(const std::vector<TourStep>& steps, int shownStep, int step)
{
    TourCardModel model;
    const int count = static_cast<int>(steps.size());
    // Keeps the index within the list, but the list itself must hold at least one step, which the
    // tour's constructor ensures for its own.
    shownStep = std::clamp(shownStep, 0, std::max(0, count - 1));
    const TourStep& shown = steps[static_cast<std::size_t>(shownStep)];
    model.counterNumber = std::to_string(shownStep + 1);
    model.counterRest = " of " + std::to_string(count);
    model.counterAccessible = "Step " + model.counterNumber + model.counterRest;
    char numeral[16];
    std::snprintf(numeral, sizeof numeral, "%02d", shownStep + 1);
    model.numeral = numeral;
    model.kicker = tourKicker(shown);
    model.title = shown.title;
    model.body = shown.body;
    model.symbol = shown.symbol;
    // Follows the step being moved to: going from the second step to the first dims Back at once,
    // while the second step's text still shows.
    model.backEnabled = step >= 1;
    model.backOpacity = step < 1 ? 0.4 : 0.95;
    model.isLast = shownStep + 1 == count;
    model.showsSkip = !model.isLast;
    model.nextTitle = model.isLast ? "Get Started" : "Next";
    // With four steps and the third on show the bars are 0.45, 0.45, 1 and 0.14.
    for (int i = 0; i < count; ++i) model.bars.push_back(i == shownStep ? 1 : i < shownStep ? 0.45 : 0.14);
    return model;
}

TourSymbolPose tourSymbolPose(int shownStep, bool isLast, double reveal)
{
    // Limits a spring that overshoots 1, so the symbol does not swing past its resting pose.
    reveal = std::clamp(reveal, 0.0, 1.0);
    const double c = 1 - reveal;
    // The remainder keeps the sign of a negative index, so 12 is added before the second one: -1
    // becomes row 11.
    const EntranceRow& row = kEntrance[((shownStep % 12) + 12) % 12];
    TourSymbolPose pose;
    // The row's offset and turn fade out as reveal grows; the first step starts at -70 degrees and
    // stands at -35 halfway.
    pose.rotation = row.rotation * c;
    pose.offset = {row.dx * c, row.dy * c};
    pose.scale = isLast ? 0.7 + 0.3 * reveal : 1;
    // Full opacity comes early, at a reveal of about 0.45, while the symbol is still moving.
    pose.opacity = std::min(2.2 * reveal, 1.0);
    // Shown on the first step, each fourth one after it and the last, and gone once the entrance
    // is complete.
    pose.sheen = reveal < 1 && (shownStep % 4 == 0 || isLast);
    pose.sheenOffset = 40 * reveal - 20;
    return pose;
}

TourCardColours TourCardColours::of(bool dark)
{
    TourCardColours c;
    c.primary = dark ? grey255(246) : grey255(30);
    c.secondary = dark ? grey255(203) : grey255(53);
    c.numeralTop = dark ? grey(1, 0.95) : grey(0.16, 0.95);
    c.numeralBottom = dark ? grey255(140, 0.9) : grey(0.55, 0.9);
    c.tileTop = grey(1);
    c.tileBottom = grey(0.807);
    // Zero alpha leaves the tile without a visible border in the dark scheme.
    c.tileBorder = dark ? grey(0, 0) : grey(0, 0.1);
    c.tileShadow = dark ? grey(1, 0.12) : grey(0, 0.12);
    c.symbol = grey(0, 0.82);
    c.backTop = dark ? grey255(59) : grey(1, 0.85);
    c.backBottom = dark ? grey255(36) : grey(0.9, 0.85);
    c.backBorder = dark ? grey(1, 0.1) : grey(0, 0.12);
    c.nextFill = dark ? grey(1) : grey(0);
    c.nextTitle = dark ? grey(0) : grey(1);
    // The disc and its arrow reverse the button's fill and title, so the disc stands out against
    // the button in both schemes.
    c.arrowDisc = dark ? grey(0) : grey(1);
    c.arrowInk = dark ? grey(1) : grey(0);
    c.cardShadow = dark ? grey(0, 0.5) : grey(0, 0.22);
    c.tailFill = dark ? grey(0.083) : grey(0.963);
    c.tailBorder = dark ? grey(1, 0.16) : grey(0, 0.14);
    c.veil = grey(0, dark ? 0.46 : 0.26);
    c.outline = dark ? grey(1, 0.9) : grey(0, 0.9);
    return c;
}

} // namespace vorn
