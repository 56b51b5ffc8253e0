#include "duzi/view/DuziCloseGlyph.h"

#include <cmath>
#include <numbers>

namespace vorn {

namespace {

Animation spring(double response, double damping) { return Animation::spring(response, damping); }

} // namespace

DuziCloseGlyph::Look DuziCloseGlyph::look(DuziThemeKind design)
{
    Look l;
    switch (design) {
    case DuziThemeKind::original:
    case DuziThemeKind::solaris:
        l.cap = LineCap::round;
        l.draws = true;
        l.revealRotation = -180;
        l.hoverRotation = 45;
        l.closeRotation = 180;
        l.revealScale = 0.5;
        l.hoverScale = 1.0;
        l.closeScale = 0.55;
        l.reveal = spring(0.46, 1.0);
        l.close = spring(0.3, 1.0);
        l.hover = spring(0.36, 1.0);
        break;
    case DuziThemeKind::chrome:
        l.cap = LineCap::butt;
        l.revealScale = 0.8;
        l.closeScale = 0.75;
        l.hoverRedraw = true;
        l.revealDelays = {0, 0.07, 0, 0.07};
        l.closeDelays = {0.07, 0, 0.07, 0};
        l.hoverDelays = {0, 0.08, 0, 0.08};
        l.reveal = spring(0.26, 0.85);
        l.close = spring(0.2, 0.85);
        l.hover = spring(0.2, 0.85);
        break;
    case DuziThemeKind::obsidian:
        l.draws = false;
        l.revealScale = 0.5;
        l.closeScale = 0.4;
        l.hoverWeight = 1.9;
        l.closeWeight = 0.3;
        l.restOpacity = 0.72;
        l.hiddenOpacity = 0;
        l.reveal = spring(0.55, 1.0);
        l.close = spring(0.36, 1.0);
        l.hover = spring(0.45, 1.0);
        break;
    case DuziThemeKind::ceramic:
        l.draws = false;
        l.revealScale = 1.4;
        l.hoverScale = 0.86;
        l.closeScale = 0.55;
        l.hoverWeight = 1.2;
        l.hiddenOpacity = 0;
        l.reveal = spring(0.28, 0.85);
        l.close = spring(0.22, 0.85);
        l.hover = spring(0.3, 0.65);
        break;
    case DuziThemeKind::halo:
        l.revealRotation = 45;
        l.closeRotation = -45;
        l.revealScale = 0.85;
        l.hoverScale = 1.12;
        l.closeScale = 1.2;
        l.hoverWeight = 0.5;
        l.hoverReachA = 1.4;
        l.hoverReachB = 1.4;
        l.restOpacity = 0.8;
        l.revealDelays = {0, 0.1, 0, 0.1};
        l.closeDelays = {0, 0.08, 0, 0.08};
        l.reveal = spring(0.46, 1.0);
        l.close = spring(0.32, 1.0);
        l.hover = spring(0.4, 1.0);
        break;
    case DuziThemeKind::console:
        l.cap = LineCap::butt;
        l.hoverRotation = 90;
        l.revealScale = 1.0;
        l.hoverScale = 1.15;
        l.closeScale = 1.0;
        l.hoverWeight = 1.3;
        l.restOpacity = 0.85;
        l.revealDelays = {0, 0.05, 0.1, 0.15};
        l.closeDelays = {0.15, 0.1, 0.05, 0};
        l.reveal = Animation::linear(0.05);
        l.close = Animation::linear(0.05);
        l.hover = spring(0.42, 1.0);
        break;
    case DuziThemeKind::dial:
        l.cap = LineCap::butt;
        l.revealRotation = -90;
        l.hoverRotation = 45;
        l.closeRotation = -180;
        l.revealScale = 0.8;
        l.hoverScale = 1.08;
        l.closeScale = 0.75;
        l.hoverWeight = 1.18;
        l.reveal = spring(0.26, 0.85);
        l.close = spring(0.24, 0.85);
        l.hover = Animation::timingCurve(0.22, 0, 0.1, 1, 0.38);
        break;
    }
    return l;
}

DuziCloseGlyph::Pose DuziCloseGlyph::pose() const
{
    const Look l = look(design);
    Pose p;
    if (!arrived || closing) {
        p.rotation = closing ? l.closeRotation : l.revealRotation;
        p.scale = closing ? l.closeScale : l.revealScale;
        p.weight = lineWidth;
        p.opacity = l.hiddenOpacity;
        if (isHovered) {
            p.rotation += l.hoverRotation;
            p.scale *= l.hoverScale;
            p.weight *= l.hoverWeight;
        }
        if (closing) p.weight *= l.closeWeight;
    } else if (isHovered) {
        p.rotation = l.hoverRotation;
        p.scale = l.hoverScale;
        p.weight = lineWidth * l.hoverWeight;
        p.opacity = l.hoverOpacity;
    } else {
        p.rotation = 0;
        p.scale = 1;
        p.weight = lineWidth;
        p.opacity = l.restOpacity;
    }
    p.trim = (l.draws && (!arrived || closing)) ? 0 : (isHovered ? l.hoverTrim : l.restTrim);
    return p;
}

DuziCloseGlyph::ArmPose DuziCloseGlyph::arm(int i) const
{
    const Look l = look(design);
    const bool even = i % 2 == 0;
    ArmPose a;
    a.reachFactor = isHovered ? (even ? l.hoverReachA : l.hoverReachB) : 1;
    a.shear = isHovered ? (even ? -1 : 1) * l.hoverShear * reach : 0;
    a.split = isHovered ? (even ? 1 : -1) * l.hoverSplit : 0;
    a.opacity = (isHovered && !even) ? l.hoverDimB : 1;
    return a;
}

double DuziCloseGlyph::redraw(int i, double elapsed) const
{
    const Look l = look(design);
    if (!(l.hoverRedraw && isHovered)) return 1;
    const double hold = l.hoverDelays[static_cast<std::size_t>(i & 3)] + 0.001;
    if (elapsed <= hold) return 1;
    const auto smooth = [](double x) { return x * x * (3 - 2 * x); };
    if (elapsed <= hold + 0.1) return 1 + (0.02 - 1) * smooth((elapsed - hold) / 0.1);
    if (elapsed <= hold + 0.34) return 0.02 + (1 - 0.02) * smooth((elapsed - hold - 0.1) / 0.24);
    return 1;
}

Layer DuziCloseGlyph::layer(Vec2 centre, const std::array<Pose, 4>& poses, const std::array<ArmPose, 4>& arms,
                            const std::array<double, 4>& redraws) const
{
    const Look l = look(design);
    GroupLayer stack;
    for (int i = 0; i < 4; ++i) {
        const Pose& p = poses[static_cast<std::size_t>(i)];
        const ArmPose& a = arms[static_cast<std::size_t>(i)];
        const double drawn = std::clamp(p.trim, 0.0, 1.0) * std::clamp(redraws[static_cast<std::size_t>(i)], 0.0, 1.0);
        const double opacity = std::clamp(p.opacity * a.opacity, 0.0, 1.0);
        if (drawn <= 0.0005 || opacity <= 0 || p.weight <= 0) continue;
        const double theta = i * std::numbers::pi / 2 + std::numbers::pi / 4;
        const double length = reach * drawn * a.reachFactor;
        Path line;
        line.moveTo({0, 0}).lineTo({length * std::cos(theta), length * std::sin(theta)});
        Stroke stroke{Fill(ink), p.weight, l.cap};
        GroupLayer armGroup;
        armGroup.opacity = opacity;
        // The arm turns by its split and moves by its shear; then the whole glyph turns, scales and squashes.
        const double squashX = isHovered ? l.hoverSquash.x : 1, squashY = isHovered ? l.hoverSquash.y : 1;
        const double sink = isHovered ? l.hoverSink * reach : 0;
        armGroup.transform = AffineTransform::rotation(a.split * std::numbers::pi / 180)
                                 .then(AffineTransform::translation(0, a.shear + sink))
                                 .then(AffineTransform::rotation(p.rotation * std::numbers::pi / 180))
                                 .then(AffineTransform::scaling(p.scale * squashX, p.scale * squashY))
                                 .then(AffineTransform::translation(centre.x, centre.y));
        armGroup.children.push_back(ShapeLayer{line, std::nullopt, stroke});
        stack.children.push_back(std::move(armGroup));
    }
    const bool flips = isHovered && l.hoverSink > 0;
    stack.shadow = Shadow{Rgba{edge.red, edge.green, edge.blue, edge.alpha * 0.35}, 0.8, {0, flips ? -0.5 : 0.4}};
    return stack;
}

Layer DuziCloseGlyph::layer(Vec2 centre) const
{
    const Pose p = pose();
    std::array<Pose, 4> poses{p, p, p, p};
    std::array<ArmPose, 4> arms{arm(0), arm(1), arm(2), arm(3)};
    return layer(centre, poses, arms, {1, 1, 1, 1});
}

} // namespace vorn
