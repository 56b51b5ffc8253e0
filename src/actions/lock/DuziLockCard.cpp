/*
 * Turns card state, measured text heights and the colour scheme into plain values for the windows
 * to paint. Both layouts run a cursor y down from the top margin, placing each element and then
 * adding its height and the gap below it, so a taller text pushes down whatever follows and makes
 * the card grow.
 */
#include "actions/lock/DuziLockCard.h"

#include "model/DuziBrand.h"

#include <algorithm>
#include <cmath>

namespace vorn {

double duziLockCardOpenness(const DuziLockCardState& state)
{
    if (state.unlocking || !state.settled || state.unlockHovered) return 1;
    return 0;
}

bool duziUnlockCapsuleContains(double x, double y)
{
    constexpr double width = DuziLockCardLayout::kPillWidth, height = DuziLockCardLayout::kPillHeight;
    // Written as a negated "inside" test so that a NaN coordinate is rejected too.
    if (!(x >= 0 && x <= width && y >= 0 && y <= height)) return false;
    const double radius = height / 2;
    // Clamping x to 20…188 picks the nearest point on the capsule's middle line, so one circle
    // test covers both ends and the straight part. The corner (0, 0) gives 400 + 400 > 400 and
    // misses; (100, 0) gives 0 + 400 and hits.
    const double centreX = std::clamp(x, radius, width - radius);
    const double dx = x - centreX, dy = y - radius;
    return dx * dx + dy * dy <= radius * radius;
}

std::string DuziLockCardTexts::permissionExplanation()
{
    return DuziBrand::name + " cannot take the keyboard from the other programs right now. Nothing was locked.";
}

namespace {

constexpr double kInnerWidth = DuziLockCardLayout::kCardWidth - 60; // 30 points each side

DuziLockRect centred(double top, double width, double height)
{
    // x is in view coordinates, shadow margin included: the 286-wide keyboard starts at 110 + (420
    // - 286) / 2 = 177.
    return {DuziLockCardLayout::kMargin + (DuziLockCardLayout::kCardWidth - width) / 2, top, width, height};
}

} // namespace

DuziLockCardLayout DuziLockCardLayout::lockCard(const DuziLockCardTextHeights& heights)
{
    DuziLockCardLayout layout;
    const DuziKeyboardPicture picture;
    double y = kMargin + 34;
    layout.keyboard = centred(y, picture.width(), picture.height());
    y += picture.height() + kSpacing;
    layout.title = centred(y, kInnerWidth, heights.title);
    y += heights.title + 6;
    layout.subtitle = centred(y, kInnerWidth, heights.subtitle);
    y += heights.subtitle + kSpacing + 6;
    layout.primaryButton = centred(y, kPillWidth, kPillHeight);
    y += kPillHeight + kSpacing;
    layout.footnote = centred(y, kInnerWidth - 40, heights.footnote);
    y += heights.footnote + 30;
    // y now includes the bottom padding but still counts from the view's top, so the margin comes
    // off for the card's height. With the default text heights y ends at 470.5: the card is 360.5
    // high and the view 580.5.
    layout.card = {kMargin, kMargin, kCardWidth, y - kMargin};
    layout.viewWidth = kCardWidth + 2 * kMargin;
    layout.viewHeight = y + kMargin;
    return layout;
}

DuziLockCardLayout DuziLockCardLayout::permissionCard(const DuziLockCardTextHeights& heights, double tryAgainWidth,
                                                      double notNowWidth)
{
    DuziLockCardLayout layout;
    const DuziKeyboardPicture picture;
    double y = kMargin + 36;
    layout.keyboard = centred(y, picture.width(), picture.height());
    y += picture.height() + kSpacing;
    layout.title = centred(y, kInnerWidth, heights.title);
    y += heights.title + kSpacing;
    layout.subtitle = centred(y, kInnerWidth - 20, heights.subtitle);
    y += heights.subtitle + kSpacing + 4;
    layout.primaryButton = centred(y, tryAgainWidth, kPillHeight);
    y += kPillHeight + 12;
    layout.secondaryButton = centred(y, notNowWidth, 32);
    // The first 32 is the height of the secondary button, the second the padding below it.
    y += 32 + 32;
    layout.card = {kMargin, kMargin, kCardWidth, y - kMargin};
    layout.viewWidth = kCardWidth + 2 * kMargin;
    layout.viewHeight = y + kMargin;
    return layout;
}

DuziLockCardColours DuziLockCardColours::forScheme(bool dark)
{
    DuziLockCardColours c;
    if (dark) {
        c.titleTop = {1};
        c.titleBottom = {140 / 255.0};
        c.permissionTop = {246 / 255.0};
        c.permissionGradientTop = {0.86};
        c.permissionGradientBottom = {140 / 255.0};
        c.secondaryText = {203 / 255.0};
        c.pillFill = {1};
        c.pillInk = {0};
        c.keyBase = {0};
        c.keyFaceTop = {59 / 255.0};
        c.keyFaceBottom = {36 / 255.0};
        // The border is white in both schemes and differs only in opacity, the second value; the
        // other greys keep the default opacity of 1.
        c.keyBorder = {1, 0.1};
        c.lockKeyFill = {1};
        c.padlock = {0};
    } else {
        c.titleTop = {0.12};
        c.titleBottom = {0.45};
        c.permissionTop = {30 / 255.0};
        c.permissionGradientTop = {0.3};
        c.permissionGradientBottom = {0.5};
        c.secondaryText = {53 / 255.0};
        c.pillFill = {0};
        c.pillInk = {1};
        c.keyBase = {0.55};
        c.keyFaceTop = {1};
        c.keyFaceBottom = {0.86};
        c.keyBorder = {1, 0.6};
        c.lockKeyFill = {0};
        c.padlock = {1};
    }
    return c;
}

} // namespace vorn
