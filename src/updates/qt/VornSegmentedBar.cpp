#include "updates/qt/VornSegmentedBar.h"

#include "kit/ContentScale.h"
#include "kit/KitColour.h"
#include "kit/qt/KitAnimator.h"
#include "kit/qt/KitPainter.h"
#include "updates/VornUpdateControlsLook.h"
#include "updates/qt/VornFrameClock.h"

#include <QPainter>
#include <QTimer>

namespace vorn {

VornSegmentedBar::VornSegmentedBar(QWidget* parent) : KitWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    frames_ = new QTimer(this);
    frames_->setInterval(1000 / kFramesPerSecond);
    connect(frames_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

void VornSegmentedBar::setValue(std::optional<double> value)
{
    value_ = value;
    if (value_) {
        const double target = segmentedBarFillWidth(*value_, contentSize().width());
        if (!placed_) {
            fill_.reset(target);
            placed_ = true;
        } else {
            fill_.set(target, animator().now(), Transaction::animated(Animation::easeOut(0.5)));
            animator().run([this](double at) { return fill_.isAnimating(at); });
        }
    }
    update();
}

void VornSegmentedBar::setReduceMotion(bool reduce)
{
    reduceMotion_ = reduce;
    follow();
    update();
}

bool VornSegmentedBar::ticking() const
{
    return frames_->isActive();
}

double VornSegmentedBar::fillWidth() const
{
    return fill_.value(animator().now());
}

void VornSegmentedBar::follow()
{
    if (isVisible() && !reduceMotion_) frames_->start();
    else frames_->stop();
}

void VornSegmentedBar::showEvent(QShowEvent* event)
{
    KitWidget::showEvent(event);
    follow();
}

void VornSegmentedBar::hideEvent(QHideEvent* event)
{
    KitWidget::hideEvent(event);
    follow();
}

void VornSegmentedBar::resizeEvent(QResizeEvent*)
{
    if (value_) fill_.reset(segmentedBarFillWidth(*value_, contentSize().width()));
}

void VornSegmentedBar::paintFill(QPainter& painter, double x, double width, double pulse, double run) const
{
    const KitEnvironment env = environment();
    const Rgba ink = primaryInk(env.dark);
    const QRectF bar(x, 0, width, kHeight);
    // The glow: the ink, soft, reaching 2 above and below.
    const double glow = segmentedBarGlowOpacity(pulse);
    paintShadow(painter, bar.adjusted(0, -2, 0, 2), (kHeight + 4) / 2, {withOpacity(ink, glow * 0.6), 5, 0});
    const QPainterPath capsule = roundedPath(bar, kHeight / 2);
    QLinearGradient fill(bar.topLeft(), bar.topRight());
    fill.setColorAt(0, toQColor(ink, 0.78));
    fill.setColorAt(0.5, toQColor(ink));
    fill.setColorAt(1, toQColor(ink, 0.9));
    painter.fillPath(capsule, fill);
    painter.save();
    painter.setClipPath(capsule);
    const VornBand shimmer = segmentedBarShimmer(run, width);
    QLinearGradient light(QPointF(x + shimmer.x, 0), QPointF(x + shimmer.x + shimmer.width, 0));
    light.setColorAt(0, QColor(255, 255, 255, 0));
    light.setColorAt(0.5, QColor::fromRgbF(1, 1, 1, 0.42f));
    light.setColorAt(1, QColor(255, 255, 255, 0));
    painter.fillRect(QRectF(x + shimmer.x, 0, shimmer.width, kHeight), light);
    painter.restore();
    if (width > 4) painter.fillPath(roundedPath(QRectF(x + 2, 0.5, width - 4, 1.5), 0.75), QColor::fromRgbF(1, 1, 1, 0.35f));
}

void VornSegmentedBar::paintFrame(QPainter& painter) const
{
    const KitEnvironment env = environment();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    const double w = contentSize().width();
    const QRectF track(0, (contentSize().height() - kHeight) / 2, w, kHeight);
    const Rgba ink = primaryInk(env.dark);
    painter.fillPath(roundedPath(track, kHeight / 2), toQColor(ink, 0.1));
    paintInnerBorder(painter, track, kHeight / 2, {0.5, withOpacity(ink, 0.06), 0}, env.dark);
    const VornBarPhases phases = segmentedBarPhases(updateControlsClock(), reduceMotion_);
    painter.translate(0, track.top());
    if (value_) {
        paintFill(painter, 0, fillWidth(), phases.pulse, phases.run);
    } else {
        const VornBand band = segmentedBarRunningBand(phases.run, w);
        paintFill(painter, band.x, band.width, phases.pulse, phases.run);
    }
}

void VornSegmentedBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintFrame(painter);
}

} // namespace vorn
