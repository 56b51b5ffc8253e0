// The hue wheel while it is dragged: one drag step (pick the colour, turn it into its code, write it
// through the controller into the ring's own look, with eight rings in the configuration) and one
// repaint of the popover's wheel with its disc already drawn.

#include "FakeSettingsController.h"
#include "WidgetBenchApplication.h"

#include "base/FakeScheduler.h"
#include "base/HexColour.h"
#include "settings/colour/DuziHueWheelMaths.h"
#include "settings/colour/qt/DuziHueWheel.h"
#include "settings/look/DuziHoverLookRules.h"
#include "settings/look/DuziLookEditor.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>

namespace vorn {
namespace {

void BM_WheelDragStep(benchmark::State& state)
{
    test::FakeSettingsController controller;
    DuziConfiguration configuration;
    for (int i = 0; i < 8; ++i) {
        DuziGroup ring = test::ringNamed("Ring " + std::to_string(i), 8);
        ring.appearanceOverride = DuziAppearance::standard();
        configuration.groups.push_back(ring);
    }
    controller.live.set(configuration);
    FakeScheduler scheduler;
    const Uuid edited = configuration.groups[3].id;
    DuziLookEditor editor(DuziLookServices{controller, scheduler, [&] { return controller.live.value().groups[3]; }, {}, {}, {}, {}, {}});
    (void)edited;
    double angle = 0;
    Rgba colour = colourFromHex("#3366CC");
    for (auto _ : state) {
        angle += 0.05;
        colour = DuziHueWheelMaths::pickColour(84 + 60 * std::cos(angle), 84 + 60 * std::sin(angle), 84, colour);
        const std::string code = hexColour(colour);
        for (const auto& change : DuziHoverLookRules::customChosen(editor.effectiveAppearance(), code))
            editor.editDuziAppearance(change);
        benchmark::DoNotOptimize(controller.live.value());
    }
}
BENCHMARK(BM_WheelDragStep)->Unit(benchmark::kMicrosecond);

void BM_WheelPaint(benchmark::State& state)
{
    bench::ensureWidgetApplication();
    Rgba colour = colourFromHex("#3366CC");
    DuziHueWheel wheel(Binding<Rgba>{[&] { return colour; }, [&](Rgba c) { colour = c; }});
    wheel.resize(wheel.sizeHint());
    QImage target(wheel.size(), QImage::Format_ARGB32_Premultiplied);
    wheel.disc(); // drawn once when the popover opens
    double angle = 0;
    for (auto _ : state) {
        angle += 0.05;
        wheel.pickAt(QPointF(84 + 60 * std::cos(angle), 84 + 60 * std::sin(angle)));
        target.fill(Qt::transparent);
        wheel.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_WheelPaint)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vorn
