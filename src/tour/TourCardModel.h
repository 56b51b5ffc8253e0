#pragma once
// What the tour's card shows for the step on show: the counter, the numeral, the kicker, the buttons
// and the progress bars, the entrance of the step's symbol, and the card's colours by scheme.

#include "base/Rgba.h"
#include "toolkit/layer/Vec2.h"
#include "tour/TourStep.h"

#include <string>
#include <vector>

namespace vorn {

struct TourCardModel {
    std::string counterNumber; // "1"
    std::string counterRest;   // " of 22"
    std::string counterAccessible;
    std::string numeral; // "01"
    std::string kicker;
    std::string title;
    std::string body;
    std::string symbol;
    bool backEnabled = false;
    double backOpacity = 0.4;
    bool showsSkip = true;
    std::string nextTitle;
    bool isLast = false;
    std::vector<double> bars;

    // `shownStep` is the step whose content shows, `step` the one being moved to (Back follows it).
    static TourCardModel of(const std::vector<TourStep>& steps, int shownStep, int step);
};

// The kicker above a step's title: where in the settings window it is.
std::string tourKicker(const TourStep& step);

// The step symbol's pose during its entrance, `reveal` running from 0 to 1.
struct TourSymbolPose {
    double rotation = 0; // degrees
    Vec2 offset{0, 0};
    double scale = 1;
    double opacity = 1;
    bool sheen = false;
    double sheenOffset = 0;
};
TourSymbolPose tourSymbolPose(int shownStep, bool isLast, double reveal);

struct TourCardColours {
    Rgba primary;
    Rgba secondary;
    Rgba numeralTop, numeralBottom;
    Rgba tileTop, tileBottom, tileBorder, tileShadow;
    Rgba symbol;
    Rgba backTop, backBottom, backBorder;
    Rgba nextFill, nextTitle, arrowDisc, arrowInk;
    Rgba cardShadow;
    Rgba tailFill, tailBorder;
    Rgba veil;
    Rgba outline;

    static TourCardColours of(bool dark);
};

} // namespace vorn
