// The update button's face as numbers: the two motions (a streak circling the border once every 3
// seconds, a dot grid drifting 5 points every 2.4 seconds) taken from absolute time so every face
// moves in step, the looks that follow the hover amount, the colours of each scheme and the size.
// The widget draws what these say.
#pragma once

#include <array>

namespace vorn {

struct VornUpdateFacePhases {
    double spinDegrees = 0; // clockwise from the right-hand side, 0 up to 360
    double drift = 0;       // points, 0 up to 5
};

// `secondsSinceReference` is the frame's time; under reduced motion the face stands at time 0.
VornUpdateFacePhases updateFacePhases(double secondsSinceReference, bool reduceMotion);

struct VornUpdateFaceHoverLook {
    double washOpacity = 0;
    double underGlowOpacity = 0;
    double dotOpacity = 0.32;
    double rimOpacity = 0.22;
    double streakSpacing = 0.1;
    double shadowOpacity = 0.22;
    double shadowRadius = 5;
};

// Every hover-dependent quantity, linear between rest (0) and full hover (1); hover is clamped to 0…1.
VornUpdateFaceHoverLook updateFaceHoverLook(double hover);

// Grey levels (0…1) of the face's inks.
struct VornUpdateFaceInks {
    double title, bodyTop, bodyBottom, dot, streakTone, streakPeak, shadow;
};
VornUpdateFaceInks updateFaceInks(bool dark);

// One stop of the streak's angular gradient: where it sits in the turn, the ink and its opacity.
struct VornUpdateStreakStop {
    double location;
    bool peak; // the peak ink, else the tone
    double opacity;
};
std::array<VornUpdateStreakStop, 6> updateStreakStops(double spacing);

struct VornUpdateFaceSize {
    double width, height;
};
// The title's natural width plus 18 on each side, 28 high; the title is never cut.
VornUpdateFaceSize updateFaceSize(double titleWidth);

} // namespace vorn
