#pragma once
// How large the settings preview draws the edited ring: the scale that fits the ring into its square
// (held to the ring geometry's least scale of 0.8, the rest made up by a zoom), the extra shrink that
// lets an open fan fit inside the card, and the return to full size a moment after the fan closed
// (so a fan opened right after another does not bounce the ring).

#include "base/TimerHandle.h"
#include "model/DuziConfiguration.h"
#include "model/DuziGroup.h"
#include "toolkit/layer/Box.h"

#include <functional>
#include <optional>

namespace vorn {

class Scheduler;

struct DuziPreviewScale {
    double drawingScale = 1; // the configuration's scale the ring is drawn at (0.8 or more)
    double zoom = 1;         // what the card scales the drawn ring by
    friend bool operator==(const DuziPreviewScale&, const DuziPreviewScale&) = default;
};

struct DuziPreviewFit {
    static constexpr double kPreviewSize = 309;
    static constexpr double kFanMargin = 42;
    static constexpr double kLeastDrawingScale = 0.8;

    static double cardWidth(double previewSize = kPreviewSize) { return previewSize + 24; }
    static double cardHeight(double previewSize = kPreviewSize, double fanMargin = kFanMargin)
    {
        return previewSize + 64 + fanMargin;
    }
    // The counters row along the card's top: its width less 14 points on each side.
    static double countsWidth(double previewSize = kPreviewSize) { return cardWidth(previewSize) - 28; }

    // The ring's radius at scale 1 with its look.
    static double ringRadius(const DuziGroup& ring, const DuziConfiguration& configuration,
                             const DuziAppearance& look);
    // The side of the square the ring view draws in, for the configuration as given (its scale the
    // drawing scale).
    static double frameSide(const DuziGroup& ring, const DuziConfiguration& configuration);
    // The scale for a ring of `layers` layers and radius `radius` at scale 1.
    static DuziPreviewScale scale(double radius, std::size_t layers, double configurationScale, bool solaris,
                                  double previewSize = kPreviewSize);
    // The largest factor (at most 1) by which the zoomed reach fits inside the card with 14 points
    // to spare on every side: first held to at least 0.5, then as computed.
    static std::pair<double, double> fanFit(const std::optional<Box>& reach, double zoom, double width, double height);
    // The room below the ring the caption may use, in the ring's own points.
    static double roomBelow(double zoomTimesFan, double previewSize = kPreviewSize, double fanMargin = kFanMargin);
};

// The fan fit as the preview keeps it: follows the open fan's reach at once, and goes back to 1
// only 0.28 s after the fan closed.
class DuziPreviewFanFit {
public:
    static constexpr double kReleaseSeconds = 0.28;

    DuziPreviewFanFit(Scheduler& scheduler, std::function<void()> changed);
    ~DuziPreviewFanFit() { release_.cancel(); }

    double value() const { return value_; }
    // The view reports a new reach of its open fan; none when the fan closed.
    void reached(const std::optional<Box>& reach, double zoom, double width = DuziPreviewFit::cardWidth(),
                 double height = DuziPreviewFit::cardHeight());

private:
    void set(double value);

    Scheduler& scheduler_;
    std::function<void()> changed_;
    double value_ = 1;
    TimerHandle release_;
};

} // namespace vorn
