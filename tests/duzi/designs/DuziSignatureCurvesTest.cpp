#include "duzi/designs/DuziSignatureCurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vorn;

namespace {

constexpr DuziSignature everyKind[] = {DuziSignature::none, DuziSignature::awaken, DuziSignature::sonar,
                                       DuziSignature::trace, DuziSignature::boot,   DuziSignature::glint};

struct Sample {
    double at;
    double want;
    double tolerance = 1e-9;
};

TEST(DuziSignatureCurves, EasingsHoldTheirStartBeforeZeroAndTheirShape)
{
    // A delayed spring waits at 0 until its delay has passed, then overshoots and settles.
    for (const double tau : {0.0, -0.001, -3.0, -std::numeric_limits<double>::infinity(), std::nan("")})
        EXPECT_EQ(sig::spring(0.4, 0.6, tau), 0) << tau;
    // S[0.4, 0.6]: ζω = 3π, ω_d = 4π.
    const double tau = 0.1;
    EXPECT_NEAR(sig::spring(0.4, 0.6, tau),
                1 - std::exp(-3 * M_PI * tau) * (std::cos(4 * M_PI * tau) + 0.75 * std::sin(4 * M_PI * tau)), 1e-12);
    double peak = 0;
    for (double t = 0; t < 1; t += 0.001) peak = std::max(peak, sig::spring(0.4, 0.6, t));
    EXPECT_GT(peak, 1.05);
    EXPECT_NEAR(sig::spring(0.4, 0.6, 3), 1, 1e-6);

    const Sample expOut[] = {{-1, 0}, {0, 0}, {0.1, 0.5}, {1, 1 - std::exp2(-10)}, {5, 1 - std::exp2(-10)}};
    for (const Sample& s : expOut) EXPECT_NEAR(sig::expOut(s.at), s.want, s.tolerance) << s.at;
    const Sample smooth[] = {{-1, 0}, {0, 0}, {0.5, 0.5}, {0.25, 0.15625}, {1, 1}, {2, 1}};
    for (const Sample& s : smooth) EXPECT_NEAR(sig::smooth(s.at), s.want, s.tolerance) << s.at;
    const Sample power[] = {{-1, 0}, {0, 0}, {0.5, 0.875}, {1, 1}, {4, 1}};
    for (const Sample& s : power) EXPECT_NEAR(sig::powerOut(3, s.at), s.want, s.tolerance) << s.at;
}

TEST(DuziSignatureCurves, AwakenHubFlashesThenSettles)
{
    const Sample samples[] = {
        {0, 0.92},                  // 0.8 plus the 0.12 flash
        {3, 1, 1e-6},
    };
    for (const Sample& s : samples) EXPECT_NEAR(hubScale(DuziSignature::awaken, s.at, 0), s.want, s.tolerance) << s.at;
    // Closing pulls it to 0.8 whatever t is; the opacity never moves.
    EXPECT_NEAR(hubScale(DuziSignature::awaken, 0.3, 1), 0.8, 1e-12);
    EXPECT_NEAR(hubScale(DuziSignature::awaken, 1.7, 2), 0.8, 1e-12); // c beyond 1 counts as 1
    EXPECT_EQ(hubOpacity(DuziSignature::awaken, 0.3, 0.5), 1);
}

TEST(DuziSignatureCurves, HubTableByKind)
{
    struct Row {
        DuziSignature kind;
        double t, c, scale, opacity;
    };
    const Row rows[] = {
        {DuziSignature::none, 0, 0, 1, 1},
        {DuziSignature::boot, 0.2, 0.5, 1, 1},
        {DuziSignature::sonar, 0, 0, 0.6, 1},
        {DuziSignature::sonar, 0.5, 1, 0.6, 1},
        {DuziSignature::trace, 0.15, 0, 0.6, 0},    // the spring has not started: the hub is hidden
        {DuziSignature::trace, 0.1, 0, 0.6, 0},
        {DuziSignature::trace, 1.7, 1, 0.6, 0},     // closed
        {DuziSignature::glint, 0.3, 0, 0.96, 0},    // the glint hub appears after 0.3 s
        {DuziSignature::glint, 0.35, 0, 0.98, 0.5},
        {DuziSignature::glint, 0.35, 1, 0.98, 0},   // c is ignored by the scale only
    };
    for (const Row& r : rows) {
        EXPECT_NEAR(hubScale(r.kind, r.t, r.c), r.scale, 1e-9) << static_cast<int>(r.kind) << " t " << r.t << " c " << r.c;
        EXPECT_NEAR(hubOpacity(r.kind, r.t, r.c), r.opacity, 1e-9) << static_cast<int>(r.kind) << " t " << r.t;
    }
    // The trace hub reaches full opacity early (three times the spring, capped).
    EXPECT_EQ(hubOpacity(DuziSignature::trace, 0.6, 0), 1);
}

TEST(DuziSignatureCurves, FinishedHubRestsExactlyAtOne)
{
    // The curves themselves only come close (the glint's ease stops at 1 − 2⁻¹⁰) ...
    EXPECT_LT(hubOpacity(DuziSignature::glint, 1.7, 0), 1);
    EXPECT_LT(hubScale(DuziSignature::glint, 1.7, 0), 1);
    // ... but once the effect is over the hub is exactly at rest, for every kind.
    for (const DuziSignature kind : everyKind)
        for (const double t : {1.7, 2.5}) {
            EXPECT_EQ(settledHubScale(kind, t, 0), 1) << static_cast<int>(kind);
            EXPECT_EQ(settledHubOpacity(kind, t, 0), 1) << static_cast<int>(kind);
        }
    // While closing, or before the end, the curves apply.
    EXPECT_EQ(settledHubOpacity(DuziSignature::glint, 1.7, 0.5), hubOpacity(DuziSignature::glint, 1.7, 0.5));
    // (the scale in the seats' steps, so the hub rests with them)
    EXPECT_NEAR(settledHubScale(DuziSignature::trace, 0.5, 0), hubScale(DuziSignature::trace, 0.5, 0), 0.5 / 2048);
    EXPECT_NE(settledHubScale(DuziSignature::trace, 0.5, 0), 1);
}

TEST(DuziSignatureCurves, SonarSweepOpensAndShrinksBack)
{
    const Sample open[] = {{0, 0}, {-1, 0}, {0.95, 360}, {1.7, 360}};
    for (const Sample& s : open) EXPECT_NEAR(sonarSweep(s.at, 0), s.want, 1e-9) << s.at;
    EXPECT_NEAR(sonarSweep(0.475, 0), (1 - std::pow(0.5, 1.7)) * 360, 1e-9);
    EXPECT_NEAR(sonarSweep(1.7, 0.5), 360 * (1 - 0.125), 1e-9);
    EXPECT_EQ(sonarSweep(1.7, 1), 0);
    EXPECT_EQ(sonarSweep(1.7, 3), 0);
}

TEST(DuziSignatureCurves, GlintHeadRunsOnceRoundAndStopsAt400)
{
    EXPECT_EQ(glintHead(0), 0);
    EXPECT_EQ(glintHead(1.5), 400);
    EXPECT_EQ(glintHead(2), 400);
    // The head passes 360 degrees a little after t = 0.80.
    const double passing = 1.5 * (1 - std::cbrt(0.1));
    EXPECT_NEAR(passing, 0.80, 0.005);
    EXPECT_NEAR(glintHead(passing), 360, 1e-9);
    EXPECT_LT(glintHead(0.8), 360);
    EXPECT_GT(glintHead(0.81), 360);
}

TEST(DuziSignatureCurves, GlintLightFollowsTheHeadAndLightsTwelveTwice)
{
    // Under the head a seat is fully lit; 26 degrees away by 1/e.
    const double t = 0.3;
    const double head = glintHead(t);
    EXPECT_NEAR(glintLight(t, head), 1, 1e-12);
    EXPECT_NEAR(glintLight(t, head + 26), std::exp(-1), 1e-12);
    EXPECT_NEAR(glintLight(t, head - 26), std::exp(-1), 1e-12);
    EXPECT_LT(glintLight(t, head + 180), 1e-9);
    // Seats near twelve: lit at the start, and again as the head comes round past 360 (fading after).
    EXPECT_NEAR(glintLight(0, 0), 1, 1e-12);
    EXPECT_NEAR(glintLight(0, 359), std::exp(-std::pow(1 / 26.0, 2)), 1e-12); // wraps round
    const double passing = 1.5 * (1 - std::cbrt(0.1));
    EXPECT_NEAR(glintLight(passing, 0), 1, 1e-9);
    const double late = glintLight(1.0, 20); // head beyond 360, light fading
    EXPECT_GT(late, 0.05);
    EXPECT_LT(late, 1);
    EXPECT_LT(glintLight(1.5, 40), std::exp(-40 / 12.0) + 1e-12); // head stopped at 400, faded
}

TEST(DuziSignatureCurves, BootDelayIsCappedPerLayer)
{
    const struct {
        int layer, index;
        double want;
    } rows[] = {{0, 0, 0.06}, {0, 1, 0.13}, {1, 0, 0.31}, {0, 10, 0.76}, {0, 11, 0.76}, {0, 40, 0.76}, {2, 12, 1.26}};
    for (const auto& r : rows) EXPECT_NEAR(bootDelay(r.layer, r.index), r.want, 1e-12) << r.layer << "/" << r.index;
}

TEST(DuziSignatureCurves, BootCentreFadesInAndHoldsWhileClosing)
{
    const struct {
        double t, c, want;
    } rows[] = {{0, 0, 0},       {0.02, 0, 0},   {0.09, 0, 0.5},   {0.16, 0, 1}, {1.7, 0, 1},
                {1.7, 0.5, 1},   // 3 × (1 − 0.125) is above 1
                {0, 0.5, 1},     // closing ignores t
                {1.7, std::cbrt(1 - 1 / 6.0), 0.5},
                {1.7, 1, 0},     {1.7, 2, 0}};
    for (const auto& r : rows) EXPECT_NEAR(bootCentreOpacity(r.t, r.c), r.want, 1e-9) << r.t << " " << r.c;
}

} // namespace
