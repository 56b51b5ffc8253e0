#include "kit/qt/VornEdgeFade.h"

#include "kit/ContentScale.h"
#include "kit/qt/KitAnimator.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLinearGradient>
#include <QScrollBar>
#include <QVariant>

namespace vorn {

namespace {

constexpr double kFadeSeconds = 0.18;
// The viewport's property naming the fade that owns it.
constexpr const char* kOwner = "vornEdgeFade";

} // namespace

VornEdgeFade::VornEdgeFade(QAbstractScrollArea* area, double top, double bottom)
    : QObject(area), area_(area), top_(top), bottom_(bottom), animator_(new KitAnimator(area->viewport(), this))
{
    // The newest fade takes the area over, and any effect laid on its viewport before.
    area_->viewport()->setProperty(kOwner, QVariant::fromValue<QObject*>(this));
    area_->viewport()->setGraphicsEffect(nullptr);
    area_->viewport()->installEventFilter(this);
    QScrollBar* bar = area_->verticalScrollBar();
    QObject::connect(bar, &QScrollBar::valueChanged, this, [this] { follow(); });
    QObject::connect(bar, &QScrollBar::rangeChanged, this, [this] { follow(); });
    follow();
}

std::array<FadeStop, 4> VornEdgeFade::stopsNow() const
{
    const double now = animator_->now();
    const double height = toContent(area_->viewport()->height());
    std::array<FadeStop, 4> stops = edgeFadeStops(top_, bottom_, height, {true, true});
    stops[0].opacity = 1 - above_.value(now);
    stops[3].opacity = 1 - below_.value(now);
    return stops;
}

bool VornEdgeFade::masking() const
{
    return effect_ && effect_->isEnabled();
}

void VornEdgeFade::follow()
{
    const QScrollBar* bar = area_->verticalScrollBar();
    const double container = area_->viewport()->height();
    const double content = bar->maximum() - bar->minimum() + container;
    const EdgeFadeMore more = edgeFadeMore(toContent(bar->value() - bar->minimum()), 0, toContent(container),
                                           toContent(content), 0);
    if (more == more_) return;
    more_ = more;
    const double now = animator_->now();
    const Transaction curve = Transaction::animated(Animation::easeOut(kFadeSeconds));
    above_.set(more.above ? 1.0 : 0.0, now, curve);
    below_.set(more.below ? 1.0 : 0.0, now, curve);
    applyMask();
    animator_->run([this](double at) {
        applyMask();
        return above_.isAnimating(at) || below_.isAnimating(at);
    });
}

void VornEdgeFade::applyMask()
{
    QWidget* viewport = area_->viewport();
    if (viewport->property(kOwner).value<QObject*>() != this) return;
    const std::array<FadeStop, 4> stops = stopsNow();
    // On while a fade shows or is on its way in or out.
    const bool fading = more_.above || more_.below || stops[0].opacity < 1 || stops[3].opacity < 1;
    if (!fading) {
        // Gone, not switched off: Qt draws everything inside a widget that has an effect (on or off)
        // from the window down, so a ring ticking on the page would repaint the whole window.
        if (effect_ && viewport->graphicsEffect() == effect_) viewport->setGraphicsEffect(nullptr);
        return;
    }
    if (!effect_) {
        if (viewport->graphicsEffect()) return; // another effect took the viewport over
        effect_ = new QGraphicsOpacityEffect(viewport);
        effect_->setOpacity(1);
        viewport->setGraphicsEffect(effect_);
    }
    const double height = std::max(1, viewport->height());
    QLinearGradient mask(0, 0, 0, height);
    for (const FadeStop& stop : stops) mask.setColorAt(stop.location, QColor::fromRgbF(0, 0, 0, static_cast<float>(stop.opacity)));
    effect_->setOpacityMask(QBrush(mask));
}

bool VornEdgeFade::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: while the scroll area is taken apart its viewport still sends events here, and
    // the area is no longer one to ask for its viewport.
    if (event->type() == QEvent::Resize && watched == area_->viewport()) {
        follow();
        applyMask(); // the stops are shares of the height
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vorn
