#include "kit/qt/VornEdgeFade.h"

#include "kit/ContentScale.h"
#include "kit/qt/KitAnimator.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLinearGradient>
#include <QScrollBar>

namespace vorn {

namespace {

constexpr double kFadeSeconds = 0.18;

} // namespace

VornEdgeFade::VornEdgeFade(QAbstractScrollArea* area, double top, double bottom)
    : QObject(area), area_(area), top_(top), bottom_(bottom), effect_(new QGraphicsOpacityEffect(area->viewport())),
      animator_(new KitAnimator(area->viewport(), this))
{
    effect_->setOpacity(1);
    effect_->setEnabled(false);
    area_->viewport()->setGraphicsEffect(effect_);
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
    if (!effect_) return;
    const std::array<FadeStop, 4> stops = stopsNow();
    // On while a fade shows or is on its way in or out.
    const bool fading = more_.above || more_.below || stops[0].opacity < 1 || stops[3].opacity < 1;
    if (!fading) {
        effect_->setEnabled(false);
        return;
    }
    const double height = std::max(1, area_->viewport()->height());
    QLinearGradient mask(0, 0, 0, height);
    for (const FadeStop& stop : stops) mask.setColorAt(stop.location, QColor::fromRgbF(0, 0, 0, static_cast<float>(stop.opacity)));
    effect_->setOpacityMask(QBrush(mask));
    effect_->setEnabled(true);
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
