// Painting the settings kit's largest everyday pieces: a card of six rows with dividers, and the
// window background of a default-sized settings window in each material.

#include "kit/ContentScale.h"
#include "kit/qt/DuziCard.h"
#include "kit/qt/DuziRow.h"
#include "kit/qt/VDToggle.h"
#include "kit/qt/VDWindowBackgroundView.h"
#include "WidgetBenchApplication.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

using namespace vorn;

void BM_PaintCard(benchmark::State& state)
{
    bench::ensureWidgetApplication();
    static bool on = true;
    KitWidget root;
    root.setEnvironmentValues({true, VornMaterial::plain, 0, VDDensity::normal, std::nullopt, std::nullopt, std::nullopt});
    auto* card = new DuziCard(&root);
    card->resize(static_cast<int>(toPixels(560)), 10);
    for (int i = 0; i < 6; ++i) {
        if (i > 0) card->addDivider();
        card->addRow(new DuziRow(QStringLiteral("Setting %1").arg(i), QStringLiteral("What this setting changes."),
                                 new VDToggle({[] { return on; }, [](bool v) { on = v; }})));
    }
    card->fitHeight();
    QImage image(card->size(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        card->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PaintCard)->Unit(benchmark::kMicrosecond);

void BM_PaintWindowBackground(benchmark::State& state)
{
    bench::ensureWidgetApplication();
    const auto material = static_cast<VornMaterial>(state.range(0));
    QImage image(986, 731, QImage::Format_ARGB32_Premultiplied); // 985.6 × 730.24
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(kContentScale, kContentScale);
        paintWindowBackground(painter, QRectF(0, 0, 880, 652), material, 0.5, true);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel(std::string(enumName(kVornMaterialNames, material)));
}
BENCHMARK(BM_PaintWindowBackground)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The background widget repainted with its look unchanged (content scrolling or glowing over it).
void BM_RepaintWindowBackgroundView(benchmark::State& state)
{
    bench::ensureWidgetApplication();
    const auto material = static_cast<VornMaterial>(state.range(0));
    KitWidget root;
    root.setEnvironmentValues({true, material, 0.5, VDDensity::normal, std::nullopt, std::nullopt, std::nullopt});
    auto* view = new VDWindowBackgroundView(&root);
    view->resize(986, 731);
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        view->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel(std::string(enumName(kVornMaterialNames, material)));
}
BENCHMARK(BM_RepaintWindowBackgroundView)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// A card painted for the first time, or after its look or size changed: nothing cached yet.
void BM_PaintCardCold(benchmark::State& state)
{
    bench::ensureWidgetApplication();
    static bool on = true;
    KitWidget root;
    root.setEnvironmentValues({true, VornMaterial::plain, 0, VDDensity::normal, std::nullopt, std::nullopt, std::nullopt});
    std::vector<DuziCard*> cards;
    QImage image;
    double width = 560;
    for (auto _ : state) {
        state.PauseTiming();
        auto* card = new DuziCard(&root);
        // A new width each time: no picture can be reused.
        width = width > 600 ? 560 : width + 1;
        card->resize(static_cast<int>(toPixels(width)), 10);
        for (int i = 0; i < 6; ++i) {
            if (i > 0) card->addDivider();
            card->addRow(new DuziRow(QStringLiteral("Setting %1").arg(i), QStringLiteral("What this setting changes."),
                                     new VDToggle({[] { return on; }, [](bool v) { on = v; }})));
        }
        card->fitHeight();
        image = QImage(card->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        state.ResumeTiming();
        card->render(&image);
        benchmark::DoNotOptimize(image.constBits());
        state.PauseTiming();
        delete card;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PaintCardCold)->Unit(benchmark::kMicrosecond);

} // namespace
