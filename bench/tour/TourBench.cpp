// The tour's two per-frame costs: one frame of a spotlight travelling between two controls over a
// 1400 × 900 settings content (veil path, outlines and card, painted into an image at the window's
// scale), and measuring a step's targets and placing the card.

#include "kit/ContentScale.h"
#include "kit/qt/KitWidget.h"
#include "tour/TourOverlayLayout.h"
#include "tour/qt/TourCardPainter.h"
#include "tour/qt/TourSpotlightPaths.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "WidgetBenchApplication.h"

namespace vorn {
namespace {

const Box kContent{0, 0, 1400, 900};

void BM_OverlayFrame(benchmark::State& state)
{
    bench::ensureWidgetApplication();
    QImage image(static_cast<int>(kContent.width * kContentScale), static_cast<int>(kContent.height * kContentScale),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(40, 40, 40));
    const auto steps = tourSteps();
    const TourCardModel model = TourCardModel::of(steps, 4, 4);
    const TourCardGeometry geometry = TourCardPainter::measure(model, &image);
    const SpotlightSlots from = makeSpotlightSlots({{120, 140, 520, 380}, {300, 10, 90, 30}}, {25.25, 16.25}, kContent);
    const SpotlightSlots to = makeSpotlightSlots({{700, 420, 600, 300}, {300, 10, 90, 30}}, {25.25, 16.25}, kContent);
    KitEnvironment environment;
    TourCardPicture picture;
    double t = 0;
    for (auto _ : state) {
        t = t >= 1 ? 0 : t + 0.05;
        const SpotlightSlots slots = from.lerp(to, t);
        // Drawn over what is there, as the overlay is over the settings content.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(kContentScale, kContentScale);
        paintTourVeil(painter, QRectF(0, 0, kContent.width, kContent.height), slots, QColor(0, 0, 0, 117));
        paintTourOutlines(painter, slots, 2, 2.5, QColor(255, 255, 255, 230));
        const TourCardPlacement placement = placeTourCard({slots.a, slots.b}, kContent, {geometry.size.width(), geometry.size.height()});
        painter.setPen(Qt::NoPen);
        if (placement.tailEdge != TourTailEdge::none)
            picture.paintTail(painter, QPointF(placement.tailPoint.x, placement.tailPoint.y), environment);
        painter.translate(placement.origin.x, placement.origin.y);
        picture.paint(painter, model, geometry, 4, t, 0, environment, {geometry.size.height(), {}});
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_OverlayFrame)->Unit(benchmark::kMillisecond);

// The card drawn whole (a new step: nothing of it cached), to tell its share of a frame.
void BM_CardPaint(benchmark::State& state)
{
    bench::ensureWidgetApplication();
    QImage image(static_cast<int>(500 * kContentScale), static_cast<int>(420 * kContentScale), QImage::Format_ARGB32_Premultiplied);
    const auto steps = tourSteps();
    const TourCardModel model = TourCardModel::of(steps, 4, 4);
    const TourCardGeometry geometry = TourCardPainter::measure(model, &image);
    KitEnvironment environment;
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.scale(kContentScale, kContentScale);
        painter.translate(30, 10);
        TourCardPainter::paint(painter, model, geometry, 4, 1, 0, environment);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_CardPaint)->Unit(benchmark::kMillisecond);

void BM_PlaceCard(benchmark::State& state)
{
    TourRegistry::Frames frames;
    frames[TourTarget::of(TourTarget::Kind::themeCard)] = {{140, 160, 520, 380}, 24, {0, 0}};
    frames[TourTarget::sidebar(DuziSettingsPage::rings)] = {{300, 12, 90, 30}, kTourCapsule, {0, 0}};
    for (int i = 0; i < 20; ++i) frames[TourTarget::of(static_cast<TourTarget::Kind>(1 + i % 21))] = {{10.0 * i, 5, 40, 20}, 24, {0, 0}};
    const std::vector<TourTarget> targets{TourTarget::of(TourTarget::Kind::themeCard), TourTarget::sidebar(DuziSettingsPage::rings)};
    for (auto _ : state) {
        const auto shown = measureTargets(targets, frames, {0, 20});
        const auto placement = placeTourCard(shown->rects, kContent, {430, 330});
        benchmark::DoNotOptimize(placement);
    }
}
BENCHMARK(BM_PlaceCard)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vorn
