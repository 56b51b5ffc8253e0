// One frame of the update button's face while hovered, and one of the checking pill, offscreen.

#include "updates/qt/VornCheckingPill.h"
#include "updates/qt/VornFrameClock.h"
#include "updates/qt/VornUpdateFace.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "WidgetBenchApplication.h"

namespace vorn {
namespace {

void BM_UpdateButtonFrame(benchmark::State& state)
{
    bench::ensureWidgetApplication();
    VornUpdateFace face(QStringLiteral("Update to 2.4"));
    double now = 1000;
    face.setClock([&now] { return now; });
    face.setHover(1);
    face.resize(face.sizeHint());
    QImage image(face.size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    for (auto _ : state) {
        now += 1.0 / 30;
        image.fill(Qt::transparent);
        QPainter painter(&image);
        face.paintFrame(painter);
    }
}
BENCHMARK(BM_UpdateButtonFrame)->Unit(benchmark::kMillisecond);

void BM_CheckingPillFrame(benchmark::State& state)
{
    bench::ensureWidgetApplication();
    VornCheckingPill pill(QStringLiteral("Still checking"));
    double now = 1000;
    setUpdateControlsClock([&now] { return now; });
    pill.resize(pill.sizeHint());
    QImage image(pill.size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    for (auto _ : state) {
        now += 1.0 / 30;
        image.fill(Qt::transparent);
        QPainter painter(&image);
        pill.paintFrame(painter);
    }
    setUpdateControlsClock({});
}
BENCHMARK(BM_CheckingPillFrame)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vorn
