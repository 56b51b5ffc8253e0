#include "kit/qt/WidgetOpacity.h"

#include <QGraphicsOpacityEffect>
#include <QWidget>

#include <algorithm>

namespace vorn {

void setWidgetOpacity(QWidget* widget, double opacity)
{
    if (!widget) return;
    auto* effect = dynamic_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    if (opacity >= 1) {
        if (effect) widget->setGraphicsEffect(nullptr);
        return;
    }
    if (!effect) widget->setGraphicsEffect(effect = new QGraphicsOpacityEffect(widget));
    effect->setOpacity(std::max(opacity, 0.0));
}

} // namespace vorn
