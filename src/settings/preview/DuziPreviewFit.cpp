/*
 * Works out how large the ring is drawn in the preview. ringRadius measures the ring at scale 1,
 * scale turns that radius into a zoom for the preview's size, and fanFit gives a further factor
 * that keeps an open fan inside the canvas. DuziPreviewFanFit holds the current fan factor: it
 * takes a new reach at once, but goes back to 1 only after a delay, and reports real changes
 * alone.
 */
#include "settings/preview/DuziPreviewFit.h"

#include "base/Scheduler.h"
#include "duzi/panel/DuziGeometry.h"

#include <algorithm>

namespace vorn {

double DuziPreviewFit::ringRadius(const DuziGroup& ring, const DuziConfiguration& configuration,
                                  const DuziAppearance& look)
{
    const int layers = static_cast<int>(ring.layers.size());
    if (look.theme == DuziThemeKind::dial || look.theme == DuziThemeKind::solaris) {
        // These two measure themselves from the configuration's look (ticks, the solaris rim).
        DuziConfiguration atOne = configuration;
        // The copy is measured at scale 1 because scale() multiplies the configuration's own scale
        // in later; leaving it here would count it twice.
        atOne.scale = 1;
        atOne.appearance = look;
        return DuziGeometry(layers, atOne).radius();
    }
    return DuziGeometry(layers, 1.0, 1.0).radius();
}

double DuziPreviewFit::frameSide(const DuziGroup& ring, const DuziConfiguration& configuration)
{
    // As the ring panel measures it, so the preview's frame is the one the view draws into.
    return DuziGeometry(static_cast<int>(ring.layers.size()), configuration).frameSize();
}

DuziPreviewScale DuziPreviewFit::scale(double radius, std::size_t layers, double configurationScale, bool solaris,
                                       double previewSize)
{
    // Written as a negation so that a radius that is not a number is turned away too, along with
    // zero and negative ones, before the division.
    if (!(radius > 0)) return {};
    const double k = layers < 2 ? 0.74 : layers == 2 ? 0.88 : 0.9;
    const double s = std::min(configurationScale, 1.1);
    // A preview of 400 with two layers, scale 1 and radius 176 gives 400 * 0.88 * 0.5 / 176 = 1. A
    // configuration scale above 1.1 enlarges the preview no further.
    double fit = previewSize * k * 0.5 * s / radius;
    // Solaris is also capped so that its radius plus 40 stays 16 points inside a frame 24 points
    // larger than the preview.
    if (solaris) fit = std::min(fit, ((previewSize + 24) * 0.5 - 16) / (radius + 40));
    // Below the least drawing scale the ring is still laid out at that scale, and the second value
    // carries the remaining shrink; the product of the two is the wanted fit.
    if (fit < kLeastDrawingScale) return {kLeastDrawingScale, fit / kLeastDrawingScale};
    return {fit, 1};
}

std::pair<double, double> DuziPreviewFit::fanFit(const std::optional<Box>& reach, double zoom, double width,
                                                 double height)
{
    if (!reach) return {1, 1};
    const double minX = reach->x, minY = reach->y;
    const double maxX = reach->x + reach->width, maxY = reach->y + reach->height;
    const double halfH = height / 2 - 14, halfW = width / 2 - 14;
    // The reach is measured from the centre, so a side matters only if the box extends past the
    // centre that way. With height 400 and zoom 1 there are 186 points of room, and a reach of 300
    // upwards gives 0.62.
    const double top = minY < 0 ? halfH / (-minY * zoom) : 1;
    const double left = minX < 0 ? halfW / (-minX * zoom) : 1;
    const double bottom = maxY > 0 ? halfH / (maxY * zoom) : 1;
    const double right = maxX > 0 ? halfW / (maxX * zoom) : 1;
    const double u = std::min({top, left, bottom, right, 1.0});
    // The first value stops at 0.5 while the second is the true fit: a reach that needs 0.4
    // returns 0.5 and 0.4.
    return {std::max(u, 0.5), u};
}

double DuziPreviewFit::roomBelow(double zoomTimesFan, double previewSize, double fanMargin)
{
    // The lower bound of 0.1 keeps a tiny or zero zoom from blowing up the quotient. A preview of
    // 400 without a margin leaves 182 points, which is 364 in ring units at a zoom of 0.5.
    return ((previewSize + 64 + fanMargin) * 0.5 - 50) / std::max(zoomTimesFan, 0.1);
}

DuziPreviewFanFit::DuziPreviewFanFit(Scheduler& scheduler, std::function<void()> changed)
    : scheduler_(scheduler), changed_(std::move(changed))
{
}

void DuziPreviewFanFit::reached(const std::optional<Box>& reach, double zoom, double width, double height)
{
    // A pending release is dropped on every report; otherwise a fan opened again within the delay
    // would be set back to 1 while it is still open.
    release_.cancel();
    release_ = {};
    if (!reach) {
        if (value_ != 1) release_ = scheduler_.postAfter(kReleaseSeconds, [this] { set(1); });
        return;
    }
    set(DuziPreviewFit::fanFit(reach, zoom, width, height).first);
}

void DuziPreviewFanFit::set(double value)
{
    if (value == value_) return;
    // Stored before the callback runs, so a listener that reads the value back gets the new one.
    value_ = value;
    if (changed_) changed_();
}

} // namespace vorn
