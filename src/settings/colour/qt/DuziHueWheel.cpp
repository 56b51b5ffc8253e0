#include "settings/colour/qt/DuziHueWheel.h"

#include "settings/colour/DuziHsb.h"
#include "settings/colour/DuziHueBarMaths.h"
#include "settings/colour/DuziHueSpectrum.h"
#include "settings/colour/DuziHueWheelMaths.h"
#include "settings/colour/qt/ColourPaint.h"
#include "kit/ContentScale.h"

#include <QConicalGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>

namespace vorn {

DuziHueWheel::DuziHueWheel(Binding<Rgba> colour, double diameter, double knobSize, QWidget* parent)
    : KitWidget(parent), colour_(std::move(colour)), diameter_(diameter), knobSize_(knobSize)
{
    setAccessibleName("Colour wheel");
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(sizeHint());
}

QSize DuziHueWheel::sizeHint() const { return pixels(diameter_, diameter_); }

std::optional<KitCastShadow> DuziHueWheel::castShadow() const
{
    const double side = toPixels(diameter_);
    return KitCastShadow{QRectF(0, 0, side, side), side / 2, {{0, 0, 0, 0.35}, toPixels(10), toPixels(4)}};
}

const QImage& DuziHueWheel::disc()
{
    const double ratio = devicePixelRatioF();
    const int side = static_cast<int>(std::ceil(toPixels(diameter_) * ratio));
    if (disc_.width() == side) return disc_;
    disc_ = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
    disc_.fill(Qt::transparent);
    QPainter painter(&disc_);
    painter.setRenderHint(QPainter::Antialiasing);
    const double r = side / 2.0;
    const QPointF centre(r, r);
    // Qt's conical gradient runs counter-clockwise on screen: mirror the stops so hues run clockwise.
    QConicalGradient hues(centre, 0);
    const std::vector<double> at = hueSpectrumHues(0, 1, kSpectrumStep);
    const std::vector<Rgba> colours = hueSpectrumColours(0, 1, kSpectrumStep, 1);
    for (std::size_t i = 0; i < at.size() && i < colours.size(); ++i) hues.setColorAt(1 - at[i], qColour(colours[i]));
    painter.setPen(Qt::NoPen);
    painter.setBrush(hues);
    painter.drawEllipse(centre, r, r);
    QRadialGradient white(centre, r);
    white.setColorAt(0, Qt::white);
    white.setColorAt(1, QColor(255, 255, 255, 0));
    painter.setBrush(white);
    painter.drawEllipse(centre, r, r);
    paintInnerCircle(painter, QRectF(0, 0, side, side), QColor::fromRgbF(0, 0, 0, 0.25f), ratio * kContentScale);
    painter.end();
    disc_.setDevicePixelRatio(ratio);
    return disc_;
}

void DuziHueWheel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double r = diameter_ / 2;
    painter.drawImage(QRectF(0, 0, width(), height()), disc());
    painter.scale(kContentScale, kContentScale);
    const DuziHsb hsb = DuziHsb::of(colour_.get());
    double dx = 0, dy = 0;
    DuziHueWheelMaths::knobOffset(hsb, r, dx, dy);
    paintKnob(painter, QPointF(r + dx, r + dy), knobSize_, qColour(DuziHueWheelMaths::knobColour(hsb)), 2.5, 0.45, 3);
}

void DuziHueWheel::write(const Rgba& colour)
{
    colour_.set(colour);
    update();
    kitAccessibleValueChanged(this, DuziHsb::of(colour_.get()).hue * 360);
}

void DuziHueWheel::pickAt(QPointF point)
{
    write(DuziHueWheelMaths::pickColour(point.x(), point.y(), diameter_ / 2, colour_.get()));
}

void DuziHueWheel::step(int hueDirection, int saturationDirection)
{
    write(DuziHueWheelMaths::stepped(colour_.get(), hueDirection, saturationDirection));
}

bool DuziHueWheel::keyMove(int dx, int dy)
{
    // Up is more colour, as the knob moves out from the grey centre.
    step(dx, -dy);
    return true;
}

std::optional<KitWidget::FocusRing> DuziHueWheel::focusRing() const
{
    return FocusRing{QRectF(0, 0, diameter_, diameter_), diameter_ / 2};
}

KitAccessibleFacts DuziHueWheel::accessibleFacts() const
{
    const auto value = QString::fromStdString(DuziHueWheelMaths::accessibilityValue(DuziHsb::of(colour_.get())));
    return adjustableFacts(QAccessible::Dial, value, !isEnabled());
}

void DuziHueWheel::accessibleAction(const QString& action)
{
    if (const int direction = adjustmentOf(action)) step(direction, 0);
}

std::optional<KitAccessibleRange> DuziHueWheel::accessibleRange() const
{
    return KitAccessibleRange{DuziHsb::of(colour_.get()).hue * 360, 0, 360, DuziHueBarMaths::kStep * 360};
}

void DuziHueWheel::setAccessibleCurrent(double value)
{
    write(DuziHueWheelMaths::withHueDegrees(colour_.get(), value));
}

void DuziHueWheel::mousePressEvent(QMouseEvent* event)
{
    const QPointF at = event->position() / kContentScale;
    const double r = diameter_ / 2;
    if (std::hypot(at.x() - r, at.y() - r) > r) return; // only the disc takes a press
    pickAt(at);
}

void DuziHueWheel::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton) pickAt(event->position() / kContentScale);
}

} // namespace vorn
