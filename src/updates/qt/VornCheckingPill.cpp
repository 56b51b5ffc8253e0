/*
 * Draws a capsule with turning arrows, a text and a band of light passing through. A timer that
 * runs between show and hide asks for repaints, and each frame takes its phases from the controls'
 * clock, so a late frame costs smoothness but not speed. The still parts are kept as two pictures,
 * one under the moving parts and one over the band, and are redrawn when their key changes.
 */
#include "updates/qt/VornCheckingPill.h"

#include "kit/ContentScale.h"
#include "kit/KitColour.h"
#include "kit/qt/KitPainter.h"
#include "updates/qt/VornUpdateSymbols.h"
#include "updates/VornUpdateControlsLook.h"
#include "updates/qt/VornFrameClock.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTimer>

#include <cmath>

namespace vorn {

namespace {

constexpr double kHeight = 26;

} // namespace

VornCheckingPill::VornCheckingPill(QString text, QWidget* parent) : KitWidget(parent), text_(std::move(text))
{
    setAccessibleName(text_);
    frames_ = new QTimer(this);
    // Whole-number division makes this 33 ms.
    frames_->setInterval(1000 / kFramesPerSecond);
    connect(frames_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

void VornCheckingPill::setText(QString text)
{
    if (text == text_) return;
    text_ = std::move(text);
    setAccessibleName(text_);
    // The width follows the text, so the surrounding layout has to ask for the size hint again.
    updateGeometry();
    update();
}

QFont VornCheckingPill::textFont() const
{
    return kitFont(this, shownAs(12.5), 500);
}

QSize VornCheckingPill::sizeHint() const
{
    const double text = QFontMetricsF(textFont()).horizontalAdvance(text_);
    // Padding, arrows, gap, text and padding: a text 60.2 wide gives 104.2, rounded up to 105 so
    // that it is not cut.
    return pixels(std::ceil(12 + 12 + 8 + text + 12), kHeight);
}

bool VornCheckingPill::ticking() const
{
    return frames_->isActive();
}

void VornCheckingPill::showEvent(QShowEvent* event)
{
    KitWidget::showEvent(event);
    frames_->start();
}

void VornCheckingPill::hideEvent(QHideEvent* event)
{
    KitWidget::hideEvent(event);
    // A hidden pill asks for no frames; showing it starts the timer again.
    frames_->stop();
}

void VornCheckingPill::paintFrame(QPainter& painter) const
{
    const KitEnvironment env = environment();
    const VornCheckingPillPhases phases = checkingPillPhases(updateControlsClock());
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF size = contentSize();
    const QRectF pill(0, 0, size.width(), kHeight);
    const QPainterPath shape = roundedPath(pill, kHeight / 2);
    const Rgba ink = primaryInk(env.dark);

    // The capsule's material and the border and text are still while the band and the arrows move:
    // they are drawn once per size, scheme and text and composited every frame.
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The pictures are made in device pixels to stay sharp: 100 pixels at a ratio of 1.5 become
    // 150.
    const QSize pixels = (QSizeF(QWidget::size()) * ratio).toSize();
    const PillKey key{pixels, ratio, env.dark, text_, textFont()};
    if (!(key == pillKey_) || under_.isNull()) {
        pillKey_ = key;
        const auto layer = [&](QImage& image, const auto& draw) {
            image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            // With the ratio set, the picture's painter works in logical pixels, so the same
            // content scale fits here and on the widget.
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::transparent);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(kContentScale, kContentScale);
            draw(p);
        };
        layer(under_, [&](QPainter& p) {
            paintLayers(p, shape, {{MaterialLayer{SystemMaterial::ultraThin}}}, env.dark);
            p.fillPath(shape, toQColor(ink, 0.08));
        });
        // The border runs along the edge and the text stands right of the arrows: nothing the band
        // or the arrows draw lies under either, so they can be laid down before them.
        layer(over_, [&](QPainter& p) {
            paintInnerBorder(p, pill, kHeight / 2, {1, verticalGradient({withOpacity(ink, 0.45), withOpacity(ink, 0.18)}), 0},
                             env.dark);
            p.setFont(textFont());
            p.setPen(toQColor(ink));
            p.drawText(QRectF(12 + 12 + 8, 0, size.width() - 32 - 12 + 12, kHeight), Qt::AlignLeft | Qt::AlignVCenter, text_);
        });
    }
    // Drawn before the content scale is set, because the picture already contains it.
    painter.drawImage(QPointF(0, 0), under_);
    painter.scale(kContentScale, kContentScale);
    // The sweep band, clipped to the capsule.
    const VornBand band = checkingSweepBand(phases.sweep, pill.width());
    QLinearGradient sweep(QPointF(band.x, 0), QPointF(band.x + band.width, 0));
    // The band is clear at both edges and strongest in the middle, so no hard line travels through
    // the capsule.
    sweep.setColorAt(0, toQColor(ink, 0));
    sweep.setColorAt(0.5, toQColor(ink, 0.16));
    sweep.setColorAt(1, toQColor(ink, 0));
    painter.save();
    // The clip keeps the band inside the rounded ends.
    painter.setClipPath(shape);
    painter.fillRect(QRectF(band.x, 0, band.width, kHeight), sweep);
    painter.restore();
    painter.save();
    // Takes the content scale back for the second picture, which was drawn with it too.
    painter.scale(1 / kContentScale, 1 / kContentScale);
    painter.drawImage(QPointF(0, 0), over_);
    painter.restore();

    const double glyph = 10.5 / kContentScale * kContentScale / kContentScale; // 10.5 points on screen
    painter.save();
    // Moving the origin to the arrows' centre, 18 across and 13 down, makes them turn on the spot.
    painter.translate(12 + 6, kHeight / 2);
    painter.rotate(phases.spinDegrees);
    updateSymbol(painter, "arrow.triangle.2.circlepath", QRectF(-glyph / 2 - 1, -glyph / 2 - 1, glyph + 2, glyph + 2), toQColor(ink));
    painter.restore();
}

void VornCheckingPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintFrame(painter);
}

} // namespace vorn
