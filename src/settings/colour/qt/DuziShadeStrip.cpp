#include "settings/colour/qt/DuziShadeStrip.h"

#include "settings/colour/DuziHsb.h"
#include "settings/colour/DuziShadeStripMaths.h"
#include "settings/colour/qt/ColourPaint.h"
#include "kit/ContentScale.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace vorn {

DuziShadeStrip::DuziShadeStrip(Binding<Rgba> colour, double width, double knob, QWidget* parent)
    : KitWidget(parent), colour_(std::move(colour)), width_(width), knob_(knob)
{
    setAccessibleName("Shade");
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(sizeHint());
}

QSize DuziShadeStrip::sizeHint() const { return pixels(width_, 16); }

QString DuziShadeStrip::accessibilityValue() const
{
    return QString::fromStdString(DuziShadeStripMaths::accessibilityValue(DuziHsb::of(colour_.get()).brightness));
}

void DuziShadeStrip::paintEvent(QPaintEvent*)
{
    const bool dark = environment().dark;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    const Rgba colour = colour_.get();
    const DuziHsb hsb = DuziHsb::of(colour);
    const QRectF track(0, 3, width_, 10);
    QLinearGradient shades(track.topLeft(), track.topRight());
    shades.setColorAt(0, qColour(DuziHsb{hsb.hue, hsb.saturation, DuziShadeStripMaths::kFloor}.colour()));
    shades.setColorAt(1, qColour(DuziHsb{hsb.hue, hsb.saturation, 1}.colour()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shades);
    painter.drawRoundedRect(track, 5, 5);
    paintStripHairline(painter, track, dark, 0.2);
    const double x = DuziShadeStripMaths::knobX(hsb.brightness, width_, knob_);
    paintKnob(painter, QPointF(x, 8), knob_, qColour(colour), 2, 0.4, 2.5);
}

void DuziShadeStrip::write(const Rgba& colour)
{
    colour_.set(colour);
    update();
    kitAccessibleValueChanged(this, DuziShadeStripMaths::position(DuziHsb::of(colour_.get()).brightness) * 100);
}

void DuziShadeStrip::dragTo(double x)
{
    const double brightness = DuziShadeStripMaths::brightnessAt(x, width_, knob_);
    write(DuziShadeStripMaths::withBrightness(colour_.get(), brightness));
}

void DuziShadeStrip::step(int direction)
{
    const double brightness = DuziShadeStripMaths::stepped(DuziHsb::of(colour_.get()).brightness, direction);
    write(DuziShadeStripMaths::withBrightness(colour_.get(), brightness));
}

KitAccessibleFacts DuziShadeStrip::accessibleFacts() const
{
    return adjustableFacts(QAccessible::Slider, accessibilityValue(), !isEnabled());
}

void DuziShadeStrip::accessibleAction(const QString& action)
{
    if (const int direction = adjustmentOf(action)) step(direction);
}

std::optional<KitAccessibleRange> DuziShadeStrip::accessibleRange() const
{
    // In percent along the strip; a colour darker than the floor reads below 0 and is reported there.
    const double at = DuziShadeStripMaths::position(DuziHsb::of(colour_.get()).brightness) * 100;
    return KitAccessibleRange{at, std::min(0.0, at), 100, DuziShadeStripMaths::kSpan > 0 ? 10 / DuziShadeStripMaths::kSpan : 10};
}

void DuziShadeStrip::setAccessibleCurrent(double value)
{
    const double brightness = std::clamp(DuziShadeStripMaths::kFloor + value / 100 * DuziShadeStripMaths::kSpan,
                                         DuziShadeStripMaths::kFloor, 1.0);
    write(DuziShadeStripMaths::withBrightness(colour_.get(), brightness));
}

void DuziShadeStrip::mousePressEvent(QMouseEvent* event) { dragTo(event->position().x() / kContentScale); }

void DuziShadeStrip::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton) dragTo(event->position().x() / kContentScale);
}

void DuziShadeStrip::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Right || event->key() == Qt::Key_Up) step(+1);
    else if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Down) step(-1);
    else KitWidget::keyPressEvent(event);
}

} // namespace vorn
