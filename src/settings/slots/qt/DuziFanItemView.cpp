#include "settings/slots/qt/DuziFanItemView.h"

#include "kit/ContentScale.h"
#include "kit/KitColour.h"
#include "kit/qt/KitPainter.h"
#include "kit/qt/KitPressableFacts.h"
#include "kit/qt/KitOffscreen.h"
#include "kit/qt/KitSymbols.h"
#include "duzi/view/DuziPlainDesignPieces.h"
#include "toolkit/render/LayerRenderer.h"

#include <QMouseEvent>
#include <QPainter>

namespace vorn {

DuziFanItemView::DuziFanItemView(DuziAction action, const DuziConfiguration& config, QString tooltip, bool editing,
                                 std::function<void()> onClick, std::function<void()> onRemove, QWidget* parent)
    : KitWidget(parent), editing_(editing), onClick_(std::move(onClick)), onRemove_(std::move(onRemove))
{
    glyph_.action = std::move(action);
    glyph_.config = config;
    glyph_.isHovered = true;
    glyph_.scale = diameter * 0.9 / 28;
    glyph_.ink = Rgba{1, 1, 1, 1};
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    resize(sizeHint());
}

QRectF DuziFanItemView::disc() const
{
    return {(cellWidth - diameter) / 2, (cellHeight - diameter) / 2, diameter, diameter};
}

QRectF DuziFanItemView::removeButton() const
{
    // 14 across, centred on the disc's top trailing corner moved 5 out.
    const QRectF d = disc();
    return {d.right() - 7 + 5 - 7, d.top() + 7 - 5 - 7, 14, 14};
}

void DuziFanItemView::paintFanItemGlyph(QPainter& painter, const QRectF& disc) const
{
    // One renderer for every item: the glyphs share the icon caches, so a second item costs little.
    static DuziPlainDesignPieces pieces;
    static LayerRenderer renderer(std::size_t(8) << 20);
    LayerTree tree;
    tree.size = {disc.width(), disc.height()};
    tree.layers.push_back(glyph_.layer({disc.width() / 2, disc.height() / 2}, DuziIconCaches::shared(), pieces));
    paintOffscreen(painter, disc, [&](QPainter& inner, const QRectF&) { renderer.render(inner, tree); });
}

void DuziFanItemView::paintEvent(QPaintEvent*)
{
    const KitEnvironment env = environment();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    const QRectF d = disc();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0.07, 0.07, 0.07));
    painter.drawEllipse(d);
    const double rim = 0.34 + (0.62 - 0.34) * hoverAmount();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, rim), 1.25));
    painter.drawEllipse(d.adjusted(0.625, 0.625, -0.625, -0.625));
    paintFanItemGlyph(painter, d);
    if (editing_) {
        painter.setPen(QPen(toQColor(primaryInk(env.dark)), 1.5));
        painter.drawEllipse(d.adjusted(-3 + 0.75, -3 + 0.75, 3 - 0.75, 3 - 0.75));
    }
    // The remove button: a white cross on a grey disc.
    const QRectF r = removeButton();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0.3, 0.3, 0.3));
    painter.drawEllipse(r);
    paintKitSymbol(painter, KitSymbol::cross, r.adjusted(4, 4, -4, -4), Qt::white, 1.6);
}

void DuziFanItemView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF at(toContent(event->position().x()), toContent(event->position().y()));
    if (removeButton().adjusted(-2, -2, 2, 2).contains(at)) {
        if (onRemove_) onRemove_();
        return;
    }
    if (onClick_) onClick_();
}

KitAccessibleFacts DuziFanItemView::accessibleFacts() const
{
    KitAccessibleFacts facts = kitPressableFacts(QAccessible::Button, accessibleName(), isEnabled());
    facts.expandable = true;
    facts.expanded = editing_;
    if (onRemove_ && !facts.disabled) facts.actions.insert(1, removeAction());
    return facts;
}

void DuziFanItemView::accessibleAction(const QString& action)
{
    if (action == QAccessibleActionInterface::pressAction() && onClick_) onClick_();
    else if (action == removeAction() && onRemove_) onRemove_();
}

} // namespace vorn
