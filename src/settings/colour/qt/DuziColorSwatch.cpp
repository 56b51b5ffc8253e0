#include "settings/colour/qt/DuziColorSwatch.h"

#include "base/HexColour.h"
#include "settings/colour/DuziHsb.h"
#include "settings/colour/qt/ColourPaint.h"
#include "settings/colour/qt/DuziColourPopover.h"
#include "kit/ContentScale.h"
#include "kit/qt/KitPainter.h"
#include "kit/qt/KitPressableFacts.h"

#include <QConicalGradient>
#include <QMouseEvent>
#include <QPainter>

namespace vorn {

DuziColorSwatch::DuziColorSwatch(Rgba color, std::function<void(Rgba)> onChange, QWidget* parent)
    : KitWidget(parent), color_(color), onChange_(std::move(onChange))
{
    setAccessibleName("Custom colour");
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(sizeHint());
}

KitAccessibleFacts DuziColorSwatch::accessibleFacts() const
{
    KitAccessibleFacts facts = kitPressableFacts(QAccessible::Button, {}, isEnabled());
    facts.value = QString::fromStdString(hexColour(color_));
    facts.expandable = true;
    facts.expanded = isOpen();
    return facts;
}

void DuziColorSwatch::accessibleAction(const QString& action)
{
    if (action == QAccessibleActionInterface::pressAction()) open();
}

bool DuziColorSwatch::keyActivate()
{
    open();
    return true;
}

std::optional<KitWidget::FocusRing> DuziColorSwatch::focusRing() const
{
    if (wheel_) return FocusRing{QRectF(1, 1, 22, 22), 11};
    return FocusRing{QRectF(0, 0, 34, 30), 9};
}

DuziColorSwatch::~DuziColorSwatch()
{
    if (popover_) popover_->onClosed = nullptr;
}

QSize DuziColorSwatch::sizeHint() const { return wheel_ ? pixels(16 + 8, 16 + 8) : pixels(26 + 8, 22 + 8); }

void DuziColorSwatch::setWheel(bool wheel)
{
    wheel_ = wheel;
    setFixedSize(sizeHint());
    update();
}

void DuziColorSwatch::setColor(const Rgba& color)
{
    if (color == color_) return;
    color_ = color;
    update();
    if (popover_) popover_->refresh();
}

void DuziColorSwatch::open()
{
    if (onTap_) onTap_();
    if (popover_) return;
    Binding<Rgba> binding{[this] { return color_; },
                          [this](Rgba picked) {
                              if (onChange_) onChange_(picked);
                          }};
    popover_ = new DuziColourPopover(binding, true, nullptr, this);
    popover_->onClosed = [this] {
        update();
        QAccessible::State changed;
        changed.expanded = true;
        kitAccessibleStateChanged(this, changed);
    };
    popover_->open();
    update();
    QAccessible::State changed;
    changed.expanded = true;
    kitAccessibleStateChanged(this, changed);
}

void DuziColorSwatch::paintEvent(QPaintEvent*)
{
    const bool dark = environment().dark;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    const QColor primary = dark ? QColor(255, 255, 255) : QColor(0, 0, 0);
    if (wheel_) {
        const QRectF disc(4, 4, 16, 16);
        QConicalGradient rainbow(disc.center(), 0);
        const double stops[] = {0, 1.0 / 6, 2.0 / 6, 3.0 / 6, 4.0 / 6, 5.0 / 6, 1};
        for (double s : stops) rainbow.setColorAt(1 - s, qColour(DuziHsb{s, 1, 1}.colour()));
        painter.setPen(Qt::NoPen);
        painter.setBrush(rainbow);
        painter.drawEllipse(disc);
        paintInnerCircle(painter, disc, QColor(255, 255, 255, 64), 1);
        return;
    }
    const QRectF face(4, 4, 26, 22);
    painter.setPen(Qt::NoPen);
    painter.setBrush(qColour(color_));
    painter.drawPath(roundedPath(face, 6));
    QColor edge = primary;
    edge.setAlphaF(0.28f);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(edge, 1));
    painter.drawPath(roundedPath(face.adjusted(0.5, 0.5, -0.5, -0.5), 5.5));
    QColor ring = primary;
    ring.setAlphaF(isOpen() ? 1.0f : 0.9f);
    painter.setPen(QPen(ring, 1.5));
    painter.drawPath(roundedPath(face.adjusted(-4 + 0.75, -4 + 0.75, 4 - 0.75, 4 - 0.75), 8.25));
}

void DuziColorSwatch::mouseReleaseEvent(QMouseEvent* event)
{
    if (rect().contains(event->position().toPoint())) open();
}

} // namespace vorn
