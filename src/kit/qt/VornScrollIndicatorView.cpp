#include "kit/qt/VornScrollIndicatorView.h"

#include "kit/ContentScale.h"
#include "kit/qt/KitAnimator.h"
#include "kit/qt/KitPainter.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

constexpr double kFadeSeconds = 0.15;

} // namespace

ScrollMetrics scrollMetricsOf(const QAbstractScrollArea& area)
{
    const QScrollBar* bar = area.verticalScrollBar();
    const double viewport = area.viewport()->height();
    // A scroll bar's range is the content height less the page.
    const double content = bar->maximum() - bar->minimum() + viewport;
    return {toContent(bar->value() - bar->minimum()), toContent(content), toContent(viewport)};
}

VornScrollIndicatorView::VornScrollIndicatorView(QAbstractScrollArea* area, Scheduler& scheduler)
    : KitWidget(area), area_(area), indicator_(scheduler), animator_(new KitAnimator(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area_->viewport()->installEventFilter(this);
    area_->installEventFilter(this);
    QScrollBar* bar = area_->verticalScrollBar();
    QObject::connect(bar, &QScrollBar::valueChanged, this, [this] { follow(); });
    QObject::connect(bar, &QScrollBar::rangeChanged, this, [this] { follow(); });
    indicator_.onChange = [this] { visibilityChanged(); };
    follow();
    show();
}

VornScrollIndicatorView::VornScrollIndicatorView(QWidget* host, Scheduler& scheduler)
    : KitWidget(host), indicator_(scheduler), animator_(new KitAnimator(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    indicator_.onChange = [this] { visibilityChanged(); };
    show();
}

void VornScrollIndicatorView::report(const QRect& frame, const ScrollMetrics& metrics)
{
    if (geometry() != frame) setGeometry(frame);
    raise();
    const bool moved = !(indicator_.metrics() == metrics);
    indicator_.report(metrics);
    if (moved) update();
}

std::optional<ScrollThumb> VornScrollIndicatorView::thumb() const
{
    return scrollThumb(indicator_.metrics());
}

double VornScrollIndicatorView::opacity() const
{
    return opacity_.value(animator_->now());
}

void VornScrollIndicatorView::follow()
{
    if (!area_) return;
    setGeometry(area_->viewport()->geometry());
    raise();
    indicator_.report(scrollMetricsOf(*area_));
    update();
}

void VornScrollIndicatorView::visibilityChanged()
{
    opacity_.set(indicator_.visible() ? 1.0 : 0.0, animator_->now(), Transaction::animated(Animation::easeOut(kFadeSeconds)));
    animator_->run([this](double now) { return opacity_.isAnimating(now); });
}

bool VornScrollIndicatorView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move || event->type() == QEvent::Show) follow();
    return KitWidget::eventFilter(watched, event);
}

void VornScrollIndicatorView::resizeEvent(QResizeEvent* event)
{
    KitWidget::resizeEvent(event);
    // Held to the strip its thumb runs in (a pixel wider for the antialiased edge): laid over the
    // whole viewport, it would have Qt repaint a moving widget inside from the window down.
    const ScrollThumb thumb;
    const int strip = static_cast<int>(std::ceil(toPixels(thumb.x + thumb.width))) + 1;
    setMask(QRect(std::max(0, width() - strip), 0, std::min(strip, width()), height()));
}

void VornScrollIndicatorView::paintEvent(QPaintEvent*)
{
    const double shown = opacity();
    const auto t = thumb();
    if (!t || shown <= 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    painter.setOpacity(shown);
    const QRectF capsule(contentSize().width() - t->x - t->width, t->y, t->width, t->length);
    painter.fillPath(roundedPath(capsule, t->width / 2), toQColor(scrollThumbColour(environment().dark)));
}

} // namespace vorn
