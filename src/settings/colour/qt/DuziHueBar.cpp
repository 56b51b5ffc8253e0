#include "settings/colour/qt/DuziHueBar.h"

#include "settings/colour/DuziHsb.h"
#include "settings/colour/DuziHueBarMaths.h"
#include "settings/colour/DuziHueSpectrum.h"
#include "settings/colour/qt/ColourPaint.h"
#include "kit/ContentScale.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vorn {

DuziHueBar::DuziHueBar(Binding<Rgba> colour, double width, double knob, QWidget* parent)
    : KitWidget(parent), colour_(std::move(colour)), width_(width), knob_(knob)
{
    setAccessibleName("Prism hue");
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(sizeHint());
}

QSize DuziHueBar::sizeHint() const { return pixels(width_, 16); }

double DuziHueBar::hue() const { return DuziHsb::of(colour_.get()).hue; }

QString DuziHueBar::accessibilityValue() const { return QString::fromStdString(DuziHueBarMaths::accessibilityValue(hue())); }

void DuziHueBar::paintEvent(QPaintEvent*)
{
    const bool dark = environment().dark;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    const QRectF track(0, 6, width_, 4);
    QLinearGradient hues(track.topLeft(), track.topRight());
    const std::vector<double> at = hueSpectrumHues(0, 1, kSpectrumStep);
    const std::vector<Rgba> colours = hueSpectrumColours(0, 1, kSpectrumStep, DuziHueBarMaths::kSaturation);
    for (std::size_t i = 0; i < at.size() && i < colours.size(); ++i) hues.setColorAt(at[i], qColour(colours[i]));
    painter.setPen(Qt::NoPen);
    painter.setBrush(hues);
    painter.drawRoundedRect(track, 2, 2);
    paintStripHairline(painter, track, dark, 0.22);
    const double h = hue();
    paintKnob(painter, QPointF(DuziHueBarMaths::knobX(h, width_, knob_), 8), knob_, qColour(DuziHueBarMaths::colourOf(h)), 1.8, 0.4, 2.5);
}

void DuziHueBar::write(const Rgba& colour)
{
    colour_.set(colour);
    update();
    kitAccessibleValueChanged(this, hue() * 360);
}

void DuziHueBar::dragTo(double x)
{
    write(DuziHueBarMaths::colourOf(DuziHueBarMaths::hueAt(x, width_, knob_)));
}

void DuziHueBar::step(int direction)
{
    write(DuziHueBarMaths::colourOf(DuziHueBarMaths::stepped(hue(), direction)));
}

KitAccessibleFacts DuziHueBar::accessibleFacts() const
{
    return adjustableFacts(QAccessible::Slider, accessibilityValue(), !isEnabled());
}

void DuziHueBar::accessibleAction(const QString& action)
{
    if (const int direction = adjustmentOf(action)) step(direction);
}

std::optional<KitAccessibleRange> DuziHueBar::accessibleRange() const
{
    return KitAccessibleRange{hue() * 360, 0, 360, DuziHueBarMaths::kStep * 360};
}

void DuziHueBar::setAccessibleCurrent(double value)
{
    // 360 degrees is the same red as 0.
    const double turns = value / 360;
    write(DuziHueBarMaths::colourOf(std::clamp(turns - std::floor(turns), 0.0, 1.0)));
}

void DuziHueBar::mousePressEvent(QMouseEvent* event) { dragTo(event->position().x() / kContentScale); }

void DuziHueBar::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton) dragTo(event->position().x() / kContentScale);
}

void DuziHueBar::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Right || event->key() == Qt::Key_Up) step(+1);
    else if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Down) step(-1);
    else KitWidget::keyPressEvent(event);
}

} // namespace vorn
