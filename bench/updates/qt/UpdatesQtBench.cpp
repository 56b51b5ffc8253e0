// One frame of the update button's face while hovered, offscreen.

#include "updates/qt/VornUpdateFace.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace vorn {
namespace {

void BM_UpdateButtonFrame(benchmark::State& state)
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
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

} // namespace
} // namespace vorn
