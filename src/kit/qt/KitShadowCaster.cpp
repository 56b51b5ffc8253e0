#include "kit/qt/KitShadowCaster.h"

#include "kit/qt/KitPainter.h"

#include <QPainter>
#include <QWidget>

namespace vorn {

void paintCastShadows(QPainter& painter, const QWidget& holder)
{
    for (const QWidget* child : holder.findChildren<QWidget*>()) {
        const auto* caster = dynamic_cast<const KitShadowCaster*>(child);
        if (!caster || !child->isVisibleTo(&holder)) continue;
        const std::optional<KitCastShadow> cast = caster->castShadow();
        if (!cast || !cast->shadow.visible()) continue;
        painter.save();
        painter.translate(child->mapTo(&holder, QPoint(0, 0)));
        paintShadow(painter, cast->shape, cast->cornerRadius, cast->shadow);
        painter.restore();
    }
}

} // namespace vorn
