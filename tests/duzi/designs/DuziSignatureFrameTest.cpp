#include "duzi/designs/DuziSignatureCurves.h"
#include "duzi/designs/DuziSignatureFrame.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>

using namespace vorn;

namespace {

constexpr DuziSignature signatureKinds[] = {DuziSignature::awaken, DuziSignature::sonar, DuziSignature::trace,
                                            DuziSignature::boot, DuziSignature::glint};

std::array<double, 12> fields(const DuziSignatureFrame& f)
{
    return {f.seatScale, f.seatOpacity,     f.seatLight, f.glyphScale, f.glyphOpacity, f.traceProgress,
            f.traceOpacity, f.lampFlash, f.arcOpacity, f.glyphBrightness, f.glyphLift, f.glyphBlur};
}
const char* fieldNames[] = {"seatScale",    "seatOpacity", "seatLight",  "glyphScale",      "glyphOpacity", "traceProgress",
                            "traceOpacity", "lampFlash",   "arcOpacity", "glyphBrightness", "glyphLift",    "glyphBlur"};

TEST(DuziSignatureFrame, IdentityChangesNothing)
{
    const DuziSignatureFrame f = DuziSignatureFrame::identity();
    EXPECT_EQ(fields(f), (std::array<double, 12>{1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0}));
}

TEST(DuziSignatureFrame, RingPartsAreIdentityOnceFinished)
{
    for (const DuziSignature kind : signatureKinds)
        for (const double t : {1.7, 2.0})
            for (int layer = 0; layer < 3; ++layer)
                for (const double angle : {0.0, 90.0, 359.0}) {
                    EXPECT_EQ(DuziSignatureFrame::ringSeat(kind, t, 0, layer / 3.0, angle, layer, 11), DuziSignatureFrame::identity());
                    EXPECT_EQ(DuziSignatureFrame::ringGlyph(kind, t, 0, layer / 3.0, angle, layer, 11), DuziSignatureFrame::identity());
                }
    for (const DuziSignature kind : signatureKinds) EXPECT_EQ(DuziSignatureFrame::ringPlate(kind, 1.7, 0), DuziSignatureFrame::identity());
    // A fan's effect is over at 1.2.
    for (const DuziSignature kind : signatureKinds)
        for (int i = 0; i < 6; ++i) EXPECT_EQ(DuziSignatureFrame::fan(kind, i, 6, 1.2, 0), DuziSignatureFrame::identity());
}

TEST(DuziSignatureFrame, SonarRevealsBySweepAndClosesInReverse)
{
    // The seat at twelve is reached at once; one at 359 degrees waits for the sweep.
    EXPECT_GT(DuziSignatureFrame::sonar(0, 0, 0).seatOpacity, 0.1);
    EXPECT_EQ(DuziSignatureFrame::sonar(0.3, 0, 359).seatOpacity, 0);
    EXPECT_EQ(DuziSignatureFrame::sonar(0.3, 0, 359).seatScale, 0.8);
    EXPECT_EQ(DuziSignatureFrame::sonar(0.3, 0, 359).glyphScale, 0.45);
    double reached = -1;
    for (double t = 0; t <= 1.7 && reached < 0; t += 0.001)
        if (DuziSignatureFrame::sonar(t, 0, 359).seatOpacity > 0) reached = t;
    EXPECT_GT(reached, 0.5);
    EXPECT_NEAR(sonarSweep(reached, 0), 358, 0.5); // within the degree of grace before the seat
    // A seat just reached starts at 0.15 and flashes bright.
    const DuziSignatureFrame at = DuziSignatureFrame::sonar(0, 0, 0);
    EXPECT_NEAR(at.seatOpacity, 0.15, 1e-12);
    EXPECT_NEAR(at.seatLight, 2.3, 1e-12);
    // Closing: seats vanish from the far end as the sweep shrinks back.
    const double c = 0.6;
    const double sweep = sonarSweep(1.7, c);
    EXPECT_EQ(DuziSignatureFrame::sonar(1.7, c, sweep - 1).seatOpacity, 1);
    EXPECT_EQ(DuziSignatureFrame::sonar(1.7, c, sweep + 1).seatOpacity, 0);
    EXPECT_EQ(DuziSignatureFrame::sonar(1.7, c, sweep + 1).glyphOpacity, 0);
    EXPECT_EQ(DuziSignatureFrame::sonar(1.7, c, sweep + 1).seatScale, 1);
}

TEST(DuziSignatureFrame, GlintWakesSeatsAsTheHeadPasses)
{
    const DuziSignatureFrame atStart = DuziSignatureFrame::glint(0, 0, 0);
    EXPECT_EQ(atStart.seatOpacity, 0);      // waking at t = 0 ...
    EXPECT_NEAR(atStart.glyphBlur, 3, 1e-12);
    EXPECT_NEAR(atStart.glyphLift, 2.5 - 4, 1e-12); // ... lit, sunk and blurred
    EXPECT_NEAR(DuziSignatureFrame::glint(0.1, 0, 0).seatOpacity, 1 - std::exp2(-2), 1e-12);
    // A seat at 180 degrees wakes when the head gets there.
    const double passing = 1.5 * (1 - std::cbrt(1 - 180 / 400.0));
    EXPECT_EQ(DuziSignatureFrame::glint(passing, 0, 180).seatOpacity, 0);
    EXPECT_NEAR(DuziSignatureFrame::glint(passing, 0, 180).glyphBrightness, 0.16, 1e-9);
    EXPECT_GT(DuziSignatureFrame::glint(passing + 0.2, 0, 180).seatOpacity, 0.9);
    // Closing fades by c².
    EXPECT_NEAR(DuziSignatureFrame::glint(1.69, 0.5, 90).seatOpacity, 0.75 * (1 - std::exp2(-10)), 1e-9);
}

TEST(DuziSignatureFrame, TraceProgressAndOpacity)
{
    const struct {
        double t, c, progress, opacity;
    } rows[] = {{0, 0, 0, 1},
                {0.275, 0, 0.875, 1},
                {0.55, 0, 1, 1 - 0.05 / 0.45},
                {0.725, 0, 1, 0.5},
                {0.95, 0, 1, 0},
                {1.7, 0.5, 0.875, 1},   // closing: d = 1 − c³, opacity 3d capped
                {1.7, std::cbrt(0.9), 0.1, 0.3},
                {1.7, 1, 0, 0}};
    for (const auto& r : rows) {
        const DuziSignatureFrame f = DuziSignatureFrame::trace(r.t, r.c);
        EXPECT_NEAR(f.traceProgress, r.progress, 1e-9) << r.t << " " << r.c;
        EXPECT_NEAR(f.traceOpacity, r.opacity, 1e-9) << r.t << " " << r.c;
    }
    EXPECT_EQ(DuziSignatureFrame::trace(0.2, 0).seatOpacity, 0); // seats appear after 0.22 s
    EXPECT_EQ(DuziSignatureFrame::trace(0.48, 0).glyphOpacity, 0);
}

TEST(DuziSignatureFrame, BootSwitchesOnAfterItsDelay)
{
    // Layer 2, index 12 starts at 0.5 + 0.06 + 0.7 = 1.26 s.
    EXPECT_EQ(DuziSignatureFrame::ringSeat(DuziSignature::boot, 1.259, 0, 0.9, 0, 2, 12).seatOpacity, 0);
    EXPECT_EQ(DuziSignatureFrame::ringSeat(DuziSignature::boot, 1.259, 0, 0.9, 0, 2, 12).lampFlash, 0);
    EXPECT_NEAR(DuziSignatureFrame::ringSeat(DuziSignature::boot, 1.26, 0, 0.9, 0, 2, 12).lampFlash, 0.5, 1e-9);
    EXPECT_NEAR(DuziSignatureFrame::ringSeat(DuziSignature::boot, 1.26, 0, 0.9, 0, 2, 12).arcOpacity, 0.2, 1e-9);
    // The arc is at 0.2 until the seat is half on, then full, and fades out from 0.18 s.
    EXPECT_NEAR(DuziSignatureFrame::boot(0.069).arcOpacity, 0.2, 1e-9);
    EXPECT_NEAR(DuziSignatureFrame::boot(0.071).arcOpacity, 1, 1e-9);
    EXPECT_NEAR(DuziSignatureFrame::boot(0.38).arcOpacity, 0.5, 1e-9);
    EXPECT_NEAR(DuziSignatureFrame::boot(0.58).arcOpacity, 0, 1e-12);
    // The plate comes on after 0.06 s; closing fades seat, plate and icon by their own rule.
    EXPECT_EQ(DuziSignatureFrame::ringPlate(DuziSignature::boot, 0.06, 0).seatOpacity, 0);
    EXPECT_NEAR(DuziSignatureFrame::ringPlate(DuziSignature::boot, 0.2, 0).seatOpacity, 1, 1e-12);
    const double c = 0.7, k = 1 - c * c * c;
    EXPECT_NEAR(DuziSignatureFrame::ringSeat(DuziSignature::boot, 1.7, c, 0.5, 0, 0, 0).seatOpacity, sig::smooth(1.3 * k), 1e-12);
    EXPECT_NEAR(DuziSignatureFrame::ringPlate(DuziSignature::boot, 1.7, c).seatOpacity, sig::smooth(1.3 * k), 1e-12);
    EXPECT_NEAR(DuziSignatureFrame::ringGlyph(DuziSignature::boot, 1.7, c, 0.5, 0, 0, 0).glyphOpacity,
                sig::smooth(2 * k) * sig::smooth(1.3 * k), 1e-12);
    EXPECT_EQ(DuziSignatureFrame::ringSeat(DuziSignature::boot, 1.7, c, 0.5, 0, 0, 0).lampFlash, 0);
}

TEST(DuziSignatureFrame, AwakenRunsOutwardAndClosesFromTheRim)
{
    // At the start nothing is visible; inner seats arrive before outer ones.
    EXPECT_EQ(DuziSignatureFrame::awaken(0, 0, 0.3).seatOpacity, 0);
    double inner = -1, outer = -1;
    for (double t = 0; t < 1.7; t += 0.001) {
        if (inner < 0 && DuziSignatureFrame::awaken(t, 0, 0.2).seatOpacity > 0.5) inner = t;
        if (outer < 0 && DuziSignatureFrame::awaken(t, 0, 0.9).seatOpacity > 0.5) outer = t;
    }
    EXPECT_GT(inner, 0);
    EXPECT_GT(outer, inner + 0.1);
    // Closing: the rim's seats start first and go to their resting targets.
    EXPECT_LT(DuziSignatureFrame::awaken(1.7, 0.3, 1).seatOpacity, DuziSignatureFrame::awaken(1.7, 0.3, 0.2).seatOpacity);
    const DuziSignatureFrame closed = DuziSignatureFrame::awaken(1.7, 1, 0.5);
    EXPECT_NEAR(closed.seatScale, 0.96, 1e-9);
    EXPECT_NEAR(closed.seatOpacity, 0.28, 1e-9);
    EXPECT_NEAR(closed.seatLight, 0.5, 1e-9);
    EXPECT_NEAR(closed.glyphOpacity, 0, 1e-9);
}

TEST(DuziSignatureFrame, FanItemsTable)
{
    // Sonar fans close from the last item: item i starts once 0.3 w exceeds 0.02 (n − i − 1).
    const int n = 5;
    EXPECT_LT(DuziSignatureFrame::fan(DuziSignature::sonar, 4, n, 1.2, 0.1).seatScale, 1);
    EXPECT_EQ(DuziSignatureFrame::fan(DuziSignature::sonar, 0, n, 1.2, 0.1).seatScale, 1);
    EXPECT_EQ(DuziSignatureFrame::fan(DuziSignature::sonar, 0, n, 1.2, 0.26).seatScale, 1);  // 0.078 < 0.08
    EXPECT_LT(DuziSignatureFrame::fan(DuziSignature::sonar, 0, n, 1.2, 0.28).seatScale, 1);    // 0.084 > 0.08
    for (int i = 0; i < n; ++i) EXPECT_EQ(DuziSignatureFrame::fan(DuziSignature::sonar, i, n, 1.2, 1).seatOpacity, 0) << i;
    // Items stagger in when opening.
    EXPECT_EQ(DuziSignatureFrame::fan(DuziSignature::sonar, 2, n, 0.1, 0).seatOpacity, 0);
    EXPECT_EQ(DuziSignatureFrame::fan(DuziSignature::sonar, 2, n, 0.1, 0).seatScale, 0.78);
    EXPECT_NEAR(DuziSignatureFrame::fan(DuziSignature::boot, 2, n, 0.14, 0).lampFlash, 0.5, 1e-12);
    EXPECT_EQ(DuziSignatureFrame::fan(DuziSignature::boot, 2, n, 0.3, 0).glyphScale, 1);
    EXPECT_EQ(DuziSignatureFrame::fan(DuziSignature::boot, 2, n, 0.3, 0).glyphOpacity,
              DuziSignatureFrame::fan(DuziSignature::boot, 2, n, 0.3, 0).seatOpacity);
    EXPECT_NEAR(DuziSignatureFrame::fan(DuziSignature::trace, 0, n, 0.225, 0).traceProgress, 0.875, 1e-12);
    EXPECT_EQ(DuziSignatureFrame::fan(DuziSignature::awaken, 0, n, 0, 0).seatOpacity, 0.28);
    EXPECT_NEAR(DuziSignatureFrame::fan(DuziSignature::awaken, 0, n, 1, 1).seatOpacity, 0.28, 1e-12);
    EXPECT_NEAR(DuziSignatureFrame::fan(DuziSignature::glint, 0, n, 0.14, 0).glyphBrightness, 0.16, 1e-12);
    EXPECT_EQ(DuziSignatureFrame::fan(DuziSignature::none, 3, n, 0.1, 0.5), DuziSignatureFrame::identity());
    // Only trace fans draw a trace.
    for (const DuziSignature kind : signatureKinds)
        if (kind != DuziSignature::trace) {
            for (const double t : {0.0, 0.3, 0.9}) EXPECT_EQ(DuziSignatureFrame::fan(kind, 1, n, t, 0).traceOpacity, 0);
        }
}

// Samples a frame function over its clock in 1 ms steps: every field stays finite and no field jumps
// by more than a bound between steps, except where the curves switch on purpose.
struct Sweep {
    std::string name;
    std::function<DuziSignatureFrame(double)> frame;
    double from = 0, to = 1.7;
    std::vector<double> switches{}; // moments where a jump is allowed
};

void expectSmooth(const Sweep& s)
{
    constexpr double step = 0.001;
    // Generous for springs and fast fades (the icon's lift and blur, in units, move fastest), far
    // below the jump of a mistyped constant.
    constexpr double bound = 0.08;
    DuziSignatureFrame previous = s.frame(s.from);
    for (double x = s.from + step; x <= s.to + 1e-9; x += step) {
        const DuziSignatureFrame f = s.frame(x);
        const auto now = fields(f), before = fields(previous);
        bool atSwitch = false;
        for (const double sw : s.switches) atSwitch = atSwitch || std::abs(x - sw) <= 1.5 * step;
        for (std::size_t i = 0; i < now.size(); ++i) {
            ASSERT_TRUE(std::isfinite(now[i])) << s.name << " " << fieldNames[i] << " at " << x;
            if (!atSwitch) {
                EXPECT_LT(std::abs(now[i] - before[i]), bound) << s.name << " " << fieldNames[i] << " at " << x;
            }
        }
        previous = f;
    }
}

double sonarReach(double angle)
{
    for (double t = 0; t < 1.7; t += 0.0001)
        if (sonarSweep(t, 0) >= angle - 1) return t;
    return 1.7;
}

TEST(DuziSignatureFrame, EveryKindMovesSmoothlyOverItsClock)
{
    std::vector<Sweep> sweeps;
    for (const double radius : {0.0, 0.4, 1.0})
        sweeps.push_back({"awaken open r" + std::to_string(radius), [=](double t) { return DuziSignatureFrame::awaken(t, 0, radius); }});
    for (const double radius : {0.0, 0.4, 1.0})
        sweeps.push_back({"awaken closing", [=](double c) { return DuziSignatureFrame::awaken(1.7, c, radius); }, 0, 1});
    for (const double angle : {0.0, 120.0, 359.0})
        sweeps.push_back({"sonar open a" + std::to_string(angle), [=](double t) { return DuziSignatureFrame::sonar(t, 0, angle); }, 0,
                          1.7, {0, sonarReach(angle)}});
    sweeps.push_back({"trace open", [](double t) { return DuziSignatureFrame::trace(t, 0); }});
    sweeps.push_back({"trace closing", [](double c) { return DuziSignatureFrame::trace(1.7, c); }, 0.001, 1});
    for (const int index : {0, 5, 12})
        sweeps.push_back({"boot open", [=](double t) { return DuziSignatureFrame::ringSeat(DuziSignature::boot, t, 0, 0.5, 0, 1, index); },
                          0, 1.699, {bootDelay(1, index), bootDelay(1, index) + 0.07}}); // lamp on; its arc 0.2 → 1
    sweeps.push_back({"boot closing", [](double c) { return DuziSignatureFrame::ringGlyph(DuziSignature::boot, 1.7, c, 0.5, 0, 1, 3); }, 0.001, 1});
    for (const double angle : {0.0, 180.0, 350.0})
        sweeps.push_back({"glint open", [=](double t) { return DuziSignatureFrame::glint(t, 0, angle); }});
    sweeps.push_back({"glint closing", [](double c) { return DuziSignatureFrame::glint(1.7, c, 90); }, 0, 1});
    for (const DuziSignature kind : signatureKinds) {
        sweeps.push_back({"fan open " + std::to_string(static_cast<int>(kind)),
                          [=](double t) { return DuziSignatureFrame::fan(kind, 2, 6, t, 0); }, 0, 1.199,
                          {0.07 * 2, 0.07 * 2 + 0.07, 0.06 * 2}}); // boot lamp on, its arc up; sonar item reached
        sweeps.push_back({"fan closing " + std::to_string(static_cast<int>(kind)),
                          [=](double c) { return DuziSignatureFrame::fan(kind, 2, 6, 1.2, c); }, 0.001, 1});
    }
    for (const Sweep& s : sweeps) expectSmooth(s);
}

TEST(DuziSignatureFrame, MistypedConstantIsCaught)
{
    // The sweep check itself: a curve with a jump in the middle fails it.
    const Sweep broken{"broken", [](double t) {
                           DuziSignatureFrame f;
                           f.seatOpacity = t < 0.5 ? 0.2 : 0.9;
                           return f;
                       }};
    ::testing::TestPartResultArray failures;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                                                             &failures);
        expectSmooth(broken);
    }
    EXPECT_EQ(failures.size(), 1);
}

} // namespace
