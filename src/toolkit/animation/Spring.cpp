#include "toolkit/animation/Spring.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorn {

namespace {

constexpr double twoPi = 2 * std::numbers::pi;
// Within this distance of 1 the damping counts as critical; the underdamped and overdamped
// formulas divide by a quantity that vanishes there.
constexpr double criticalBand = 1e-6;

} // namespace

double Spring::stiffness() const
{
    const double omega = twoPi / response;
    return omega * omega;
}

double Spring::damping() const
{
    return 2 * twoPi * dampingFraction / response;
}

SpringState Spring::evolve(SpringState start, double time) const
{
    if (time <= 0)
        return start;
    if (!(response > 0))
        return {0, 0}; // a spring without a period is already at rest
    const double omega = twoPi / response;
    const double zeta = std::max(dampingFraction, 0.0);
    const double x0 = start.displacement;
    const double v0 = start.velocity;
    if (zeta < 1 - criticalBand) {
        const double omegaD = omega * std::sqrt(1 - zeta * zeta);
        const double decay = std::exp(-zeta * omega * time);
        const double c = std::cos(omegaD * time);
        const double s = std::sin(omegaD * time);
        const double b = (v0 + zeta * omega * x0) / omegaD;
        return {decay * (x0 * c + b * s),
                decay * (v0 * c - (zeta * omega * v0 + omega * omega * x0) / omegaD * s)};
    }
    if (zeta <= 1 + criticalBand) {
        const double decay = std::exp(-omega * time);
        const double b = v0 + omega * x0;
        return {(x0 + b * time) * decay, (v0 - omega * time * b) * decay};
    }
    const double root = std::sqrt(zeta * zeta - 1);
    const double r1 = -omega * (zeta - root); // the slow root
    const double r2 = -omega * (zeta + root);
    const double a = (v0 - r2 * x0) / (r1 - r2);
    const double b = x0 - a;
    const double e1 = std::exp(r1 * time);
    const double e2 = std::exp(r2 * time);
    return {a * e1 + b * e2, r1 * a * e1 + r2 * b * e2};
}

SpringState Spring::evolveBlended(const Spring& from, SpringState start, double time) const
{
    if (!(blendDuration > 0) || time <= 0 || !(response > 0) || !(from.response > 0) ||
        (from.response == response && from.dampingFraction == dampingFraction))
        return evolve(start, time);
    const double blendTime = std::min(time, blendDuration);
    auto acceleration = [&](double t, double x, double v) {
        const double share = std::clamp(t / blendDuration, 0.0, 1.0);
        const double r = from.response + (response - from.response) * share;
        const double zeta = from.dampingFraction + (dampingFraction - from.dampingFraction) * share;
        const double omega = twoPi / r;
        return -omega * omega * x - 2 * zeta * omega * v;
    };
    // Classic Runge-Kutta with steps well below the shorter period.
    const double longestStep = std::min(1e-3, std::min(response, from.response) / 200);
    const int steps = std::max(1, static_cast<int>(std::ceil(blendTime / longestStep)));
    const double dt = blendTime / steps;
    double x = start.displacement;
    double v = start.velocity;
    for (int i = 0; i < steps; ++i) {
        const double t = i * dt;
        const double k1x = v, k1v = acceleration(t, x, v);
        const double k2x = v + dt / 2 * k1v, k2v = acceleration(t + dt / 2, x + dt / 2 * k1x, v + dt / 2 * k1v);
        const double k3x = v + dt / 2 * k2v, k3v = acceleration(t + dt / 2, x + dt / 2 * k2x, v + dt / 2 * k2v);
        const double k4x = v + dt * k3v, k4v = acceleration(t + dt, x + dt * k3x, v + dt * k3v);
        x += dt / 6 * (k1x + 2 * k2x + 2 * k3x + k4x);
        v += dt / 6 * (k1v + 2 * k2v + 2 * k3v + k4v);
    }
    if (time > blendDuration)
        return evolve({x, v}, time - blendDuration);
    return {x, v};
}

double Spring::step(double time) const
{
    if (time <= 0)
        return 0;
    return 1 - evolve({1, 0}, time).displacement;
}

double Spring::settlingDuration(SpringState start, double tolerance) const
{
    if (!(response > 0) || !(tolerance > 0))
        return 0;
    const double omega = twoPi / response;
    const double zeta = std::max(dampingFraction, 0.0);
    auto outside = [&](double t) { return std::abs(evolve(start, t).displacement) >= tolerance; };

    // An upper bound from the envelope of the motion: past it the displacement cannot reach the
    // tolerance again. Then walk back from the bound to the last time it was reached.
    double bound = 0;
    if (zeta < 1 - criticalBand) {
        if (zeta <= 0)
            return INFINITY; // an undamped spring never settles
        const double omegaD = omega * std::sqrt(1 - zeta * zeta);
        const double b = (start.velocity + zeta * omega * start.displacement) / omegaD;
        const double amplitude = std::hypot(start.displacement, b);
        if (amplitude < tolerance)
            return 0;
        bound = std::log(amplitude / tolerance) / (zeta * omega);
    } else {
        // A decaying exponential (times a linear term when critical) bounds the motion: double the
        // time until the bound is below the tolerance.
        const double x0 = start.displacement;
        const double v0 = start.velocity;
        double rate = omega;
        double constant = std::abs(x0);
        double linear = 0;
        if (zeta <= 1 + criticalBand) {
            linear = std::abs(v0 + omega * x0);
        } else {
            const double root = std::sqrt(zeta * zeta - 1);
            const double r1 = -omega * (zeta - root);
            const double r2 = -omega * (zeta + root);
            const double a = (v0 - r2 * x0) / (r1 - r2);
            constant = std::abs(a) + std::abs(x0 - a);
            rate = -r1;
        }
        auto envelope = [&](double t) { return (constant + linear * t) * std::exp(-rate * t); };
        bound = response / 16;
        while (envelope(bound) >= tolerance && bound < 1e6)
            bound *= 2;
    }
    // The first time within tolerance after `low` (outside) and by `high` (inside).
    auto boundary = [&](double low, double high) {
        for (int i = 0; i < 60; ++i) {
            const double middle = (low + high) / 2;
            if (!(middle > low && middle < high))
                break; // as close as doubles get
            if (outside(middle))
                low = middle;
            else
                high = middle;
        }
        return high;
    };
    if (zeta >= 1 - criticalBand) {
        // Without oscillation the motion turns at most once, and only after any crossing of rest:
        // from its turn on it falls towards rest without reaching it, and before its turn it runs one
        // way. So the time spent outside is one stretch, found by halving alone, where a walk back in
        // small steps costs a hundred samples of the motion at every change of target.
        // Past `bound` it stays inside, so a later turn is as good as none.
        const double turned = turningTime(start);
        const double turn = std::isfinite(turned) ? std::clamp(turned, 0.0, bound) : 0;
        if (outside(turn))
            return boundary(turn, bound);
        return outside(0) ? boundary(0, turn) : 0;
    }
    // Oscillating, the motion runs one way between turns half a period apart, so past its last turn
    // outside the tolerance it only comes nearer rest, or crosses it and stays inside. The turns are
    // walked back from the bound (a few, where steps of a 64th of the period cost a hundred samples)
    // and the stretch after the last one outside is halved.
    const double omegaD = omega * std::sqrt(1 - zeta * zeta);
    const double halfPeriod = std::numbers::pi / omegaD;
    const double x0 = start.displacement, v0 = start.velocity;
    // The velocity is e^{-ζωt} (v0 cos ω_d t − (ζω v0 + ω² x0) / ω_d sin ω_d t): 0 at these phases.
    double first = std::atan2(v0 * omegaD, zeta * omega * v0 + omega * omega * x0) / omegaD;
    if (first < 0)
        first += halfPeriod;
    if (!(first <= bound))
        return outside(0) ? boundary(0, bound) : 0;
    double turn = first + std::floor((bound - first) / halfPeriod) * halfPeriod;
    while (turn >= 0 && !outside(turn))
        turn -= halfPeriod;
    if (turn < 0)
        return outside(0) ? boundary(0, first) : 0;
    return boundary(turn, std::min(turn + halfPeriod, bound));
}

double Spring::turningTime(SpringState start) const
{
    if (!(response > 0))
        return 0;
    const double omega = twoPi / response;
    const double zeta = std::max(dampingFraction, 0.0);
    const double x0 = start.displacement;
    const double v0 = start.velocity;
    if (zeta < 1 - criticalBand)
        return 0;
    if (zeta <= 1 + criticalBand) {
        // x = (x0 + b t) e^{-ωt} turns where b = ω (x0 + b t).
        const double b = v0 + omega * x0;
        return b == 0 ? 0 : 1 / omega - x0 / b;
    }
    // x = a e^{r1 t} + c e^{r2 t} turns where r1 a e^{r1 t} = −r2 c e^{r2 t}.
    const double root = std::sqrt(zeta * zeta - 1);
    const double r1 = -omega * (zeta - root);
    const double r2 = -omega * (zeta + root);
    const double a = (v0 - r2 * x0) / (r1 - r2);
    const double c = x0 - a;
    const double ratio = a == 0 ? 0 : -(r2 * c) / (r1 * a);
    return ratio > 0 ? std::log(ratio) / (r1 - r2) : 0;
}

} // namespace vorn

std::size_t std::hash<vorn::Spring>::operator()(const vorn::Spring& spring) const noexcept
{
    std::size_t h = std::hash<double>()(spring.response);
    h = h * 1099511628211ull ^ std::hash<double>()(spring.dampingFraction);
    return h * 1099511628211ull ^ std::hash<double>()(spring.blendDuration);
}
