#include "icons/qt/DuziIconChip.h"

#include "duzi/view/DuziPlainDesignPieces.h"
#include "kit/ContentScale.h"
#include "kit/qt/KitOffscreen.h"
#include "kit/qt/KitPressableFacts.h"
#include "toolkit/render/LayerRenderer.h"

#include <QMouseEvent>
#include <QPainter>

namespace vorn {

DuziIconChip::DuziIconChip(QWidget* parent) : KitWidget(parent)
{
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QStringLiteral("Change icon"));
}

void DuziIconChip::setSlot(const DuziAction& action, const DuziConfiguration& config)
{
    action_ = action;
    config_ = config;
    update();
}

DuziSlotGlyph DuziIconChip::glyph() const
{
    DuziSlotGlyph glyph;
    glyph.action = action_;
    glyph.config = config_;
    glyph.isHovered = true;
    glyph.scale = glyphScale;
    glyph.ink = Rgba{1, 1, 1, 1};
    return glyph;
}

void DuziIconChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    const QRectF circle(0, 0, side, side);
    // The hover lift: a little lighter under the pointer.
    const int level = 18 + static_cast<int>(14 * hoverAmount());
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(level, level, level));
    painter.drawEllipse(circle);

    static DuziPlainDesignPieces pieces;
    static LayerRenderer renderer(std::size_t(8) << 20);
    LayerTree tree;
    tree.size = {side, side};
    tree.layers.push_back(glyph().layer({side / 2, side / 2}, DuziIconCaches::shared(), pieces));
    paintOffscreen(painter, circle, [&](QPainter& inner, const QRectF&) { renderer.render(inner, tree); });

    const double width = 1.25;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255, static_cast<int>(0.34 * 255)), width));
    painter.drawEllipse(circle.adjusted(width / 2, width / 2, -width / 2, -width / 2));
}

void DuziIconChip::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && pressed_) pressed_();
}

KitAccessibleFacts DuziIconChip::accessibleFacts() const
{
    return kitPressableFacts(QAccessible::Button, accessibleName(), isEnabled() && pressed_ != nullptr);
}

void DuziIconChip::accessibleAction(const QString& action)
{
    if (action == QAccessibleActionInterface::pressAction() && pressed_) pressed_();
}

} // namespace vorn
