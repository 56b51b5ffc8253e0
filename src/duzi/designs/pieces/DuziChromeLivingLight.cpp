#include "duzi/designs/pieces/DuziChromeLivingLight.h"

#include "duzi/designs/pieces/DuziChromeShapes.h"

#include <cmath>
#include <numbers>

namespace vorn {

namespace {

constexpr double kPi = std::numbers::pi;

struct LivingLightPose {
    double t = 0;
    bool drawn = false;
};

} // namespace

std::vector<GradientStop> livingLightStops(double width, double brightness)
{
    std::vector<GradientStop> stops;
    stops.reserve(19);
    stops.push_back({0, Rgba{1, 1, 1, 0}});
    for (int k = 0; k <= 16; ++k) {
        const double alpha = brightness * (0.5 - 0.5 * std::cos(2 * kPi * k / 16));
        stops.push_back({0.5 - width / 2 + width * k / 16, Rgba{1, 1, 1, alpha}});
    }
    stops.push_back({1, Rgba{1, 1, 1, 0}});
    return stops;
}

Layer livingLightArcs(double side, double t)
{
    GroupLayer arcs;
    const Vec2 centre{side / 2, side / 2};
    const Path square = Path::rect({0, 0, side, side});
    for (int i = 0; i < 6; ++i) {
        const double w = 0.19 + 0.05 * std::sin(0.5 * t + 0.8 * i);
        const double b = 0.55 + 0.45 * std::sin(0.75 * t + 1.05 * i);
        const double degrees = livingLightAngles[static_cast<std::size_t>(i)] + 7 * std::sin(0.35 * t + 1.7 * i) - 270;
        const double start = degrees * kPi / 180;
        arcs.children.push_back(ShapeLayer{square, Fill(AngularGradient{livingLightStops(w, b), centre, start, start + 2 * kPi}),
                                           std::nullopt});
    }
    return arcs;
}

DuziDesignDrawing duziChromeLivingLight(double side, const DuziDesignFrame& frame)
{
    const DuziDesignEnvironment& environment = frame.environment;
    if (environment.reduceMotion || !std::isfinite(side) || side <= 0) return {};
    double t = environment.date;
    const bool hidden = environment.duziPreviewHidden;
    if (frame.store) {
        LivingLightPose& pose = frame.store->entry<LivingLightPose>("chromeLivingLight");
        if (hidden && pose.drawn) t = pose.t;
        else pose = {t, true};
    }
    if (!std::isfinite(t)) t = 0;

    GroupLayer blurred;
    blurred.blurRadius = 0.02 * side;
    blurred.rasterScale = 0.5; // soft light: fewer pixels look the same
    blurred.children.push_back(livingLightArcs(side, t));

    GroupLayer mask;
    mask.key = "chromeLivingLightMask";
    mask.children.push_back(ShapeLayer{duziChromeBandPath({0, 0, side, side}), Fill(Rgba{1, 1, 1, 1}), std::nullopt});

    GroupLayer light;
    light.key = "chromeLivingLight"; // redrawn only when its tick moves the arcs
    light.mask = std::make_shared<const Layer>(std::move(mask));
    light.blendMode = BlendMode::plusLighter;
    light.opacity = 0.62;
    light.children.push_back(std::move(blurred));

    DuziDesignDrawing drawing;
    drawing.layer = std::move(light);
    if (!hidden) drawing.tickInterval = 1.0 / 30.0;
    return drawing;
}

} // namespace vorn
