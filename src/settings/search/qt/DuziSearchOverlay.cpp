#include "settings/search/qt/DuziSearchOverlay.h"

#include "settings/kit/ContentScale.h"
#include "settings/kit/qt/FloatingGlass.h"
#include "settings/kit/qt/KitPainter.h"
#include "settings/search/qt/DuziSidebarSearchField.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace vorn {

DuziSearchOverlay::DuziSearchOverlay(DuziSearchPanelState::Outward outward, QWidget* parent)
    : KitWidget(parent), dismiss_(outward.dismiss)
{
    panel_ = new DuziSidebarSearchField(std::move(outward), this);
    panel_->installEventFilter(this);
    setAccessibleName("Search overlay");
}

QRectF DuziSearchOverlay::cardRect() const
{
    const double width = std::min(540.0, contentSize().width() - 28);
    const double x = (contentSize().width() - width) / 2;
    return QRectF(x, 58, width, panel_->contentHeight());
}

void DuziSearchOverlay::place()
{
    const QRectF card = cardRect();
    panel_->setGeometry(static_cast<int>(toPixels(card.x())), static_cast<int>(toPixels(card.y())),
                        static_cast<int>(toPixels(card.width())), static_cast<int>(toPixels(card.height()) + 0.5));
}

void DuziSearchOverlay::resizeEvent(QResizeEvent*)
{
    place();
}

bool DuziSearchOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == panel_ && event->type() == QEvent::Resize) update();
    return false;
}

void DuziSearchOverlay::mouseReleaseEvent(QMouseEvent* event)
{
    // Clicks inside the panel never reach here; one on the scrim closes the search.
    if (event->button() == Qt::LeftButton && dismiss_) dismiss_();
}

void DuziSearchOverlay::paintEvent(QPaintEvent*)
{
    const KitEnvironment env = environment();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(0, 0, 0, static_cast<int>((env.dark ? 0.46 : 0.26) * 255)));
    painter.scale(kContentScale, kContentScale);
    QRectF card = cardRect();
    card.setHeight(toContent(panel_->height()));
    paintShadow(painter, card, 24, KitShadow{Rgba{0, 0, 0, env.dark ? 0.5 : 0.22}, 30, 14});
    paintFloatingGlass(painter, card, 24, VornBacking::behindWindow, env);
}

} // namespace vorn
