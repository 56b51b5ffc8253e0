#include "settings/search/qt/DuziSearchOverlay.h"

#include "kit/ContentScale.h"
#include "kit/qt/FloatingGlass.h"
#include "kit/qt/KitAnimator.h"
#include "kit/qt/KitPainter.h"
#include "settings/search/qt/DuziPanelMotionEffect.h"
#include "settings/search/qt/DuziSidebarSearchField.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vorn {

DuziSearchOverlay::DuziSearchOverlay(DuziSearchPanelState::Outward outward, Scheduler& scheduler, QWidget* parent)
    : KitWidget(parent), dismiss_(outward.dismiss)
{
    panel_ = new DuziSidebarSearchField(std::move(outward), scheduler, this);
    panel_->installEventFilter(this);
    setAccessibleName("Search overlay");
}

QRectF DuziSearchOverlay::cardRect() const
{
    const double width = std::min(540.0, contentSize().width() - 28);
    const double x = (contentSize().width() - width) / 2;
    return QRectF(x, 58, width, panel_->contentHeight());
}

QTransform DuziSearchOverlay::motionOf(double placed) const
{
    const QRectF card = cardRect();
    const double scale = kAwayScale + (1 - kAwayScale) * placed;
    QTransform transform;
    transform.translate(card.center().x(), card.top() + kAwayShift * (1 - placed));
    transform.scale(scale, scale);
    transform.translate(-card.center().x(), -card.top());
    return transform;
}

QRectF DuziSearchOverlay::drawnCardRect() const
{
    QRectF card = cardRect();
    card.setHeight(toContent(panel_->height()));
    return motionOf(placed()).mapRect(card);
}

double DuziSearchOverlay::placed() const
{
    return animator_ ? std::clamp(placed_.value(animator_->now()), 0.0, 1.0) : 1.0;
}

void DuziSearchOverlay::arrive(const Animation& animation)
{
    placed_.reset(0.0);
    moveTo(1.0, animation);
}

void DuziSearchOverlay::depart(const Animation& animation)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    leaving_ = true;
    placed_.reset(placed());
    moveTo(0.0, animation);
}

void DuziSearchOverlay::moveTo(double target, const Animation& animation)
{
    if (!animator_) animator_ = new KitAnimator(this);
    if (!motion_) {
        motion_ = new DuziPanelMotionEffect;
        panel_->setGraphicsEffect(motion_);
    }
    const double now = animator_->now();
    placed_.set(target, now, Transaction::animated(animation));
    stepMotion(now);
    animator_->run([this](double at) { return stepMotion(at); });
}

bool DuziSearchOverlay::stepMotion(double now)
{
    const double placed = std::clamp(placed_.value(now), 0.0, 1.0);
    const bool moving = placed_.isAnimating(now);
    if (motion_) {
        if (!moving && placed >= 1) {
            // In place: the field draws itself again, not through a picture of it.
            panel_->setGraphicsEffect(nullptr);
            motion_ = nullptr;
        } else {
            motion_->setMotion(placed, kAwayScale + (1 - kAwayScale) * placed, toPixels(kAwayShift * (1 - placed)));
        }
    }
    update();
    if (!moving && leaving_) {
        hide();
        deleteLater();
    }
    return moving;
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
    const double shown = placed();
    painter.fillRect(rect(), QColor(0, 0, 0, static_cast<int>(std::lround((env.dark ? 0.46 : 0.26) * 255 * shown))));
    painter.setOpacity(shown);
    painter.scale(kContentScale, kContentScale);
    QRectF card = cardRect();
    card.setHeight(toContent(panel_->height()));
    // The glass moves with the panel on it.
    painter.setTransform(motionOf(placed()), true);
    paintShadow(painter, card, 24, KitShadow{Rgba{0, 0, 0, env.dark ? 0.5 : 0.22}, 30, 14});
    paintFloatingGlass(painter, card, 24, VornBacking::behindWindow, env);
}

} // namespace vorn
