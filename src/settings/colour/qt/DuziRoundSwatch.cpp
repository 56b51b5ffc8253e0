#include "settings/colour/qt/DuziRoundSwatch.h"

#include "settings/colour/qt/ColourPaint.h"
#include "kit/ContentScale.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace vorn {

namespace {

constexpr double kDot = 14;
constexpr double kDotGap = 4.5;

} // namespace

DuziRoundSwatch::DuziRoundSwatch(std::function<void()> onClick, QWidget* parent) : KitWidget(parent), onClick_(std::move(onClick))
{
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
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
    setDots(std::move(dots));
}

void DuziPresetDots::setDots(std::vector<Dot> dots)
{
    dots_ = std::move(dots);
    setFixedSize(sizeHint());
    update();
}

QSize DuziPresetDots::sizeHint() const
{
    const double n = static_cast<double>(dots_.size());
    return pixels(std::max(0.0, n * kDot + (n - 1) * kDotGap), kDot);
}

int DuziPresetDots::dotAt(QPointF point) const
{
    for (std::size_t i = 0; i < dots_.size(); ++i) {
        const QRectF box(static_cast<double>(i) * (kDot + kDotGap), 0, kDot, kDot);
        if (box.adjusted(-kDotGap / 2, -2, kDotGap / 2, 2).contains(point)) return static_cast<int>(i);
    }
    return -1;
}

void DuziPresetDots::paintEvent(QPaintEvent*)
{
    const bool dark = environment().dark;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    for (std::size_t i = 0; i < dots_.size(); ++i) {
        const QRectF box(static_cast<double>(i) * (kDot + kDotGap), 0, kDot, kDot);
        painter.setPen(Qt::NoPen);
        painter.setBrush(qColour(dots_[i].colour));
        painter.drawEllipse(box);
        paintInnerCircle(painter, box, outlineGrey(dark, 0.22), 0.5);
    }
}

void DuziPresetDots::mouseReleaseEvent(QMouseEvent* event)
{
    const int at = dotAt(event->position() / kContentScale);
    if (at >= 0 && dots_[static_cast<std::size_t>(at)].choose) dots_[static_cast<std::size_t>(at)].choose();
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
