#include "kit/qt/DuziPillChip.h"

#include "kit/qt/KitPressableFacts.h"
#include "kit/ContentScale.h"
#include "kit/KitColour.h"
#include "kit/qt/KitAnimator.h"
#include "kit/qt/KitPainter.h"

#include <QMouseEvent>
#include <QPainter>

namespace vorn {

// The ring lies over the content, so it is a child of its own, raised above it.
class DuziPillChip::Ring : public QWidget {
public:
    explicit Ring(DuziPillChip* chip) : QWidget(chip), chip_(chip) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const PillChipLook look = chip_->drawnLook();
        if (look.ring <= 0) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(kContentScale, kContentScale);
        const QRectF c = chip_->circle();
        QPen pen(toQColor(white(look.ring)), look.ringWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const double half = look.ringWidth / 2;
        painter.drawEllipse(c.adjusted(half, half, -half, -half));
    }

private:
    DuziPillChip* chip_;
};

DuziPillChip::DuziPillChip(double size, QWidget* content, QWidget* parent)
    : KitWidget(parent), size_(size), content_(content), ring_(new Ring(this))
{
    setHoverSeconds(kHoverSeconds);
    if (content_) {
        content_->setParent(this);
        content_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    ring_->raise();
    resize(sizeHint());
}

QSize DuziPillChip::sizeHint() const
{
    return pixels(size_, size_);
}

void DuziPillChip::setSelected(bool selected)
{
    if (selected == selected_) return;
    selected_ = selected;
    QAccessible::State changed;
    changed.checked = true;
    kitAccessibleStateChanged(this, changed);
    KitAnimator& driver = animator();
    selectedAmount_.set(selected ? 1.0 : 0.0, driver.now(), Transaction::animated(Animation::easeOut(kPillChipSelectSeconds)));
    driver.run([this](double now) {
        ring_->update();
        return selectedAmount_.isAnimating(now);
    });
    if (selected) setAccessibleDescription(QStringLiteral("selected"));
    else setAccessibleDescription(QString());
}

void DuziPillChip::setActive(bool active)
{
    if (active == active_) return;
    active_ = active;
    KitAnimator& driver = animator();
    activeAmount_.set(active ? 1.0 : 0.0, driver.now(), Transaction::animated(Animation::easeOut(kPillChipSelectSeconds)));
    driver.run([this](double now) {
        if (content_) content_->update();
        return activeAmount_.isAnimating(now);
    });
}

double DuziPillChip::activeAmount() const
{
    return activeAmount_.value(animator().now());
}

bool DuziPillChip::keyActivate()
{
    if (action_) action_();
    return true;
}

std::optional<KitWidget::FocusRing> DuziPillChip::focusRing() const
{
    const QRectF ring = circle().adjusted(-3, -3, 3, 3).intersected(QRectF(QPointF(0, 0), contentSize()));
    return FocusRing{ring, std::min(ring.width(), ring.height()) / 2};
}

KitAccessibleFacts DuziPillChip::accessibleFacts() const
{
    KitAccessibleFacts facts = kitPressableFacts(QAccessible::Button, toolTip(), isEnabled());
    facts.checkable = true;
    facts.checked = selected_;
    return facts;
}

void DuziPillChip::accessibleAction(const QString& action)
{
    if (action == QAccessibleActionInterface::pressAction() && isEnabled() && action_) action_();
}

void DuziPillChip::setHelp(const QString& help)
{
    setToolTip(help);
    setAccessibleName(help);
}

PillChipLook DuziPillChip::drawnLook() const
{
    // Hover and selection ease on their own curves: blend the resting look towards the hovered one,
    // then that towards the selected one.
    const double now = animator().now();
    const double hover = hoverAmount();
    const double chosen = selectedAmount_.value(now);
    auto mix = [](const PillChipLook& a, const PillChipLook& b, double t) {
        return PillChipLook{a.disc + (b.disc - a.disc) * t, a.ring + (b.ring - a.ring) * t,
                            a.ringWidth + (b.ringWidth - a.ringWidth) * t};
    };
    const PillChipLook unselected = mix(pillChipLook(false, false), pillChipLook(false, true), hover);
    return mix(unselected, pillChipLook(true, false), chosen);
}

QRectF DuziPillChip::circle() const
{
    const QSizeF area = contentSize();
    return QRectF((area.width() - size_) / 2, (area.height() - size_) / 2, size_, size_);
}

bool DuziPillChip::hits(const QPointF& point) const
{
    QPainterPath round;
    round.addEllipse(circle());
    return round.contains(QPointF(toContent(point.x()), toContent(point.y())));
}

void DuziPillChip::resizeEvent(QResizeEvent* event)
{
    KitWidget::resizeEvent(event);
    ring_->setGeometry(rect());
    if (content_) {
        const QRectF c = circle();
        content_->setGeometry(QRectF(toPixels(c.x()), toPixels(c.y()), toPixels(c.width()), toPixels(c.height())).toRect());
    }
}

void DuziPillChip::paintEvent(QPaintEvent*)
{
    const PillChipLook look = drawnLook();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(white(look.disc)));
    painter.drawEllipse(circle());
    // The ring above is repainted with the chip's region; asking for it here again would repaint the
    // chip, and everything under it, at the display's rate for as long as the chip is shown.
}

void DuziPillChip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !hits(event->position())) return event->ignore();
    pressed_ = true;
}

void DuziPillChip::mouseReleaseEvent(QMouseEvent* event)
{
    if (!pressed_) return event->ignore();
    pressed_ = false;
    if (isEnabled() && hits(event->position()) && action_) action_();
}

} // namespace vorn
