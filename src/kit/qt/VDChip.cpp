#include "kit/qt/VDChip.h"

#include "kit/qt/KitPressableFacts.h"
#include "kit/ContentScale.h"
#include "kit/HoverLooks.h"
#include "kit/qt/KitPainter.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace vorn {

VDChip::VDChip(QString title, QWidget* parent) : KitWidget(parent), title_(std::move(title))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(pixels(0, 30.4).height());
    setFocusPolicy(Qt::TabFocus);
    // The chip eases its hover more slowly than the shared hover curve, so a row of chips swept by
    // the pointer glows softly rather than flickering.
    setHoverSeconds(kChipHoverSeconds);
}

void VDChip::setSelected(bool selected)
{
    const bool changed = selected != selected_;
    selected_ = selected;
    update();
    if (changed) {
        QAccessible::State states;
        states.checked = true;
        kitAccessibleStateChanged(this, states);
    }
}

void VDChip::choose()
{
    if (isEnabled() && onSelect_) onSelect_();
}

bool VDChip::keyActivate()
{
    choose();
    return true;
}

bool VDChip::keyMove(int dx, int dy)
{
    // The chips of one parent, in the order they were made (the reading order of the group).
    std::vector<VDChip*> group;
    if (parentWidget())
        for (QObject* child : parentWidget()->children())
            if (auto* chip = dynamic_cast<VDChip*>(child); chip && chip->isVisible() && chip->isEnabled()) group.push_back(chip);
    const auto at = std::find(group.begin(), group.end(), this);
    if (at == group.end()) return false;
    const int here = static_cast<int>(at - group.begin());
    const int next = here + (dx != 0 ? dx : dy);
    if (next < 0 || next >= static_cast<int>(group.size())) return true; // the ends hold the keyboard
    VDChip* target = group[static_cast<std::size_t>(next)];
    target->setFocus(Qt::TabFocusReason);
    target->choose();
    return true;
}

KitAccessibleFacts VDChip::accessibleFacts() const
{
    KitAccessibleFacts facts = kitPressableFacts(QAccessible::RadioButton, title_, isEnabled());
    facts.checkable = true;
    facts.checked = selected_;
    return facts;
}

void VDChip::accessibleAction(const QString& action)
{
    if (action == QAccessibleActionInterface::pressAction()) choose();
}

void VDChip::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled() || !rect().contains(event->position().toPoint()))
        return event->ignore();
    choose();
}

void VDChip::paintEvent(QPaintEvent*)
{
    const KitEnvironment env = environment();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    const QRectF rect(QPointF(0, 0), contentSize());
    // Hover eases between the resting and the hovered look.
    const double t = isEnabled() ? hoverAmount() : 0;
    const ChipLook rest = chipLook(selected_, false, env.dark);
    const ChipLook lit = chipLook(selected_, true, env.dark);
    auto mix = [t](const Rgba& a, const Rgba& b) {
        return Rgba{a.red + (b.red - a.red) * t, a.green + (b.green - a.green) * t, a.blue + (b.blue - a.blue) * t,
                    a.alpha + (b.alpha - a.alpha) * t};
    };
    const ChipLook look{mix(rest.fill, lit.fill), mix(rest.text, lit.text), rest.border + (lit.border - rest.border) * t,
                        mix(rest.borderColour, lit.borderColour)};
    painter.fillPath(roundedPath(rect, rect.height() / 2), toQColor(look.fill));
    if (look.border > 0) paintInnerBorder(painter, rect, rect.height() / 2, {look.border, look.borderColour, 0}, env.dark);
    const QFont font = kitFont(this, shownAs(12.5), 500);
    painter.setFont(font);
    painter.setPen(toQColor(look.text));
    const QRectF text = rect.adjusted(10, 0, -10, 0);
    painter.drawText(text, Qt::AlignCenter | Qt::TextSingleLine,
                     QFontMetricsF(font, this).elidedText(title_, Qt::ElideRight, text.width() * kContentScale / kContentScale));
}

} // namespace vorn
