#include "model/DuziArrival.h"

namespace vorn {

std::string_view title(DuziArrival style)
{
    constexpr std::array<std::string_view, 9> titles{"Instant", "Fade", "Scale", "Spring", "Bloom",
                                                     "Rise", "Turn", "Pop", "Drift"};
    return titles[static_cast<std::size_t>(style)];
}

const DuziArrivalPose& startPose(DuziArrival style)
{
    static const DuziArrivalPose poses[] = {
        /* instant */ {1.0, 0, 0, 0},
        /* fade    */ {1.0, 0, 0, 0},
        /* scale   */ {0.93, 0, 0, 0},
        /* spring  */ {0.9, 0, 0, 0},
        /* bloom   */ {0.82, 0, 2, 7},
        /* rise    */ {1.0, 10, 0, 0},
        /* turn    */ {0.93, 0, -8, 0},
        /* pop     */ {0.86, 0, 0, 0},
        /* drift   */ {1.0, 4, 0, 3},
    };
    return poses[static_cast<std::size_t>(style)];
}

DuziTiming timing(DuziArrival style, double duration)
{
    switch (style) {
    case DuziArrival::instant:
        return DuziTiming::linear(0);
    case DuziArrival::fade:
    case DuziArrival::scale:
        return DuziTiming::easeOut(duration);
    case DuziArrival::spring:
        return DuziTiming::spring(1.6 * duration, 0.78);
    case DuziArrival::bloom:
        return DuziTiming::cubicBezier(0.16, 0.9, 0.24, 1.0, 1.25 * duration);
    case DuziArrival::rise:
        return DuziTiming::cubicBezier(0.22, 1.0, 0.3, 1.0, 1.1 * duration);
    case DuziArrival::turn:
        return DuziTiming::cubicBezier(0.3, 0.9, 0.2, 1.0, 1.15 * duration);
    case DuziArrival::pop:
        return DuziTiming::spring(1.25 * duration, 0.58);
    case DuziArrival::drift:
        return DuziTiming::easeInOut(1.8 * duration);
    }
    return DuziTiming::linear(0);
}

} // namespace vorn
