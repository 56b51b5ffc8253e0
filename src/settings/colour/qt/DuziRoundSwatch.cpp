#include "settings/colour/qt/DuziRoundSwatch.h"

#include "base/HexColour.h"
#include "settings/colour/qt/ColourPaint.h"
#include "kit/qt/KitPressableFacts.h"
#include "kit/ContentScale.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

constexpr double kDot = 14;
constexpr double kDotGap = 4.5;

} // namespace

DuziRoundSwatch::DuziRoundSwatch(std::function<void()> onClick, QWidget* parent) : KitWidget(parent), onClick_(std::move(onClick))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(sizeHint());
}

KitAccessibleFacts DuziRoundSwatch::accessibleFacts() const
{
    KitAccessibleFacts facts = kitPressableFacts(QAccessible::Button, {}, isEnabled());
    facts.value = QString::fromStdString(hexColour(colour_));
    facts.expandable = true;
    facts.expanded = open_;
    return facts;
}

void DuziRoundSwatch::accessibleAction(const QString& action)
{
    if (action == QAccessibleActionInterface::pressAction()) keyActivate();
}

bool DuziRoundSwatch::keyActivate()
{
    if (onClick_) onClick_();
    return true;
}

std::optional<KitWidget::FocusRing> DuziRoundSwatch::focusRing() const
{
    return FocusRing{QRectF(1.5, 1.5, 33, 33), 16.5};
}

void DuziRoundSwatch::setColour(const Rgba& colour)
{
    if (colour == colour_) return;
    colour_ = colour;
    update();
}

void DuziRoundSwatch::setOpen(bool open)
{
    if (open == open_) return;
    open_ = open;
    update();
    QAccessible::State changed;
    changed.expanded = true;
    kitAccessibleStateChanged(this, changed);
}

void DuziRoundSwatch::paintEvent(QPaintEvent*)
{
    const bool dark = environment().dark;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    const QRectF disc(7, 7, 22, 22);
    const QRectF ring = disc.adjusted(-4.5, -4.5, 4.5, 4.5);
    if (const double lift = hoverAmount(); lift > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(outlineGrey(dark, 0.08 * lift));
        painter.drawEllipse(ring);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(qColour(colour_));
    painter.drawEllipse(disc);
    paintInnerCircle(painter, disc, outlineGrey(dark, 0.28), 1);
    paintInnerCircle(painter, ring, outlineGrey(dark, open_ ? 1 : 0.9), 1.5);
}

void DuziRoundSwatch::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF at = event->position() / kContentScale;
    if (std::hypot(at.x() - 18, at.y() - 18) <= 18 && onClick_) onClick_();
}

DuziPresetDots::DuziPresetDots(std::vector<Dot> dots, QWidget* parent) : KitWidget(parent)
{
    setFocusPolicy(Qt::TabFocus);
    setDots(std::move(dots));
}

void DuziPresetDots::setDots(std::vector<Dot> dots)
{
    const bool sameCount = dots.size() == dots_.size();
    dots_ = std::move(dots);
    keyboardDot_ = std::clamp(keyboardDot_, 0, std::max(0, static_cast<int>(dots_.size()) - 1));
    setFixedSize(sizeHint());
    update();
    if (!sameCount) kitAccessibleItemsChanged(this);
}

QSize DuziPresetDots::sizeHint() const
{
    const double n = static_cast<double>(dots_.size());
    return pixels(std::max(0.0, n * kDot + (n - 1) * kDotGap), kDot);
}

QRectF DuziPresetDots::dotRect(int index) const
{
    return QRectF(static_cast<double>(index) * (kDot + kDotGap), 0, kDot, kDot);
}

int DuziPresetDots::dotAt(QPointF point) const
{
    for (std::size_t i = 0; i < dots_.size(); ++i) {
        if (dotRect(static_cast<int>(i)).adjusted(-kDotGap / 2, -2, kDotGap / 2, 2).contains(point)) return static_cast<int>(i);
    }
    return -1;
}

void DuziPresetDots::choose(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= dots_.size()) return;
    // The choice may give this row new dots; the call works on its own copy.
    const auto chosen = dots_[static_cast<std::size_t>(index)].choose;
    if (chosen) chosen();
}

KitAccessibleFacts DuziPresetDots::accessibleFacts() const
{
    KitAccessibleFacts facts;
    facts.role = QAccessible::Grouping;
    facts.name = QStringLiteral("Preset colours");
    facts.actions = {QAccessibleActionInterface::setFocusAction()};
    facts.leaf = true;
    return facts;
}

KitAccessibleFacts DuziPresetDots::accessibleItem(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= dots_.size()) return {};
    KitAccessibleFacts facts = kitPressableFacts(QAccessible::Button, dots_[static_cast<std::size_t>(index)].label, isEnabled());
    facts.actions.removeAll(QAccessibleActionInterface::setFocusAction());
    facts.focused = hasFocus() && index == keyboardDot_;
    facts.rect = QRectF(dotRect(index).topLeft() * kContentScale, dotRect(index).size() * kContentScale).toAlignedRect();
    return facts;
}

void DuziPresetDots::accessibleItemAction(int index, const QString& action)
{
    if (action == QAccessibleActionInterface::pressAction()) choose(index);
}

void DuziPresetDots::focusInEvent(QFocusEvent* event)
{
    KitWidget::focusInEvent(event);
    kitAccessibleItemFocused(this, keyboardDot_);
}

bool DuziPresetDots::keyActivate()
{
    choose(keyboardDot_);
    return true;
}

bool DuziPresetDots::keyMove(int dx, int dy)
{
    (void)dy;
    const int next = std::clamp(keyboardDot_ + dx, 0, std::max(0, static_cast<int>(dots_.size()) - 1));
    if (dx == 0 || next == keyboardDot_) return false;
    keyboardDot_ = next;
    update();
    kitAccessibleItemFocused(this, keyboardDot_);
    return true;
}

std::optional<KitWidget::FocusRing> DuziPresetDots::focusRing() const
{
    if (dots_.empty()) return std::nullopt;
    return FocusRing{dotRect(keyboardDot_), kDot / 2};
}

void DuziPresetDots::paintEvent(QPaintEvent*)
{
    const bool dark = environment().dark;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    for (std::size_t i = 0; i < dots_.size(); ++i) {
        const QRectF box = dotRect(static_cast<int>(i));
        painter.setPen(Qt::NoPen);
        painter.setBrush(qColour(dots_[i].colour));
        painter.drawEllipse(box);
        paintInnerCircle(painter, box, outlineGrey(dark, 0.22), 0.5);
    }
}

void DuziPresetDots::mouseReleaseEvent(QMouseEvent* event)
{
    choose(dotAt(event->position() / kContentScale));
}

bool DuziPresetDots::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int at = dotAt(QPointF(help->pos()) / kContentScale);
        if (at >= 0) QToolTip::showText(help->globalPos(), dots_[static_cast<std::size_t>(at)].label, this);
        else QToolTip::hideText();
        return true;
    }
    return KitWidget::event(event);
}

} // namespace vorn
