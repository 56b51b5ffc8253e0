#pragma once
// The two cards' rules, free of drawing: the lock card's padlock openness, the Unlock capsule's hit
// test, both cards' texts, the vertical layout from measured text heights, and the colours per
// scheme. The Qt windows measure the texts and paint what these say.

#include "actions/lock/DuziKeyboardPicture.h"

#include <string>

namespace vorn {

struct DuziLockCardState {
    bool unlockHovered = false;
    bool settled = false;   // set 0.25 s after the card came on screen
    bool unlocking = false; // set when Unlock is pressed
};

// 1 open, 0 closed: the padlock stays open until the card settles, while the pointer is on
// Unlock, and once Unlock is pressed.
double duziLockCardOpenness(const DuziLockCardState& state);

// Inside the 208 × 40 Unlock capsule (round ends), in the pill's own coordinates.
bool duziUnlockCapsuleContains(double x, double y);

struct DuziLockCardTexts {
    static constexpr const char* lockTitle = "Keyboard locked";
    static constexpr const char* lockSubtitle = "Wipe it down, then unlock.";
    static constexpr const char* unlock = "Unlock";
    static constexpr const char* footnote =
        "Every key is off. The mouse and trackpad still work. The power button cannot be blocked.";
    static constexpr const char* permissionTitleTop = "Zarar Iruz needs";
    static constexpr const char* permissionTitleBottom = "the keyboard";
    static constexpr const char* tryAgain = "Try again";
    static constexpr const char* notNow = "Not now";
    static std::string permissionExplanation(); // starts with the brand name
};

// Measured heights of the texts, as the window's fonts lay them out in their widths.
struct DuziLockCardTextHeights {
    double title = 36;       // one 30-point line
    double subtitle = 17;    // the 14-point line(s)
    double footnote = 30;    // the 12-point lines
};

struct DuziLockCardLayout {
    static constexpr double kCardWidth = 420, kMargin = 110, kSpacing = 18;
    static constexpr double kPillWidth = 208, kPillHeight = 40;

    double viewWidth = 0, viewHeight = 0; // the whole view, shadow margin included
    DuziLockRect card;                    // the glass
    DuziLockRect keyboard;
    DuziLockRect title, subtitle;         // lock card: title, subtitle; permission card: title, explanation
    DuziLockRect primaryButton;           // Unlock / Try again
    DuziLockRect secondaryButton;         // permission card: Not now
    DuziLockRect footnote;                // lock card only

    static DuziLockCardLayout lockCard(const DuziLockCardTextHeights& heights);
    // `title` is the two title lines, `subtitle` the explanation; `tryAgainWidth`/`notNowWidth` the pills.
    static DuziLockCardLayout permissionCard(const DuziLockCardTextHeights& heights, double tryAgainWidth,
                                             double notNowWidth);
};

// Grey levels (0 black … 1 white) with an opacity.
struct DuziGrey {
    double level = 0;
    double alpha = 1;
    friend bool operator==(const DuziGrey&, const DuziGrey&) = default;
};

struct DuziLockCardColours {
    DuziGrey titleTop, titleBottom; // the gradient of "Keyboard locked"
    DuziGrey permissionTop, permissionGradientTop, permissionGradientBottom;
    DuziGrey secondaryText;
    DuziGrey pillFill, pillInk;
    DuziGrey keyBase, keyFaceTop, keyFaceBottom, keyBorder;
    DuziGrey lockKeyFill, padlock;

    static DuziLockCardColours forScheme(bool dark);
};

} // namespace vorn
