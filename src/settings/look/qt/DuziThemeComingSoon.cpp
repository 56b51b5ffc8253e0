#include "settings/look/qt/DuziThemeComingSoon.h"

#include "kit/ContentScale.h"
#include "kit/qt/KitAnimator.h"
#include "kit/qt/KitPainter.h"
#include "settings/look/DuziComingSoonClock.h"
#include "settings/look/qt/DuziThemeChoice.h"
#include "settings/preview/DuziComingSoonMark.h"
#include "toolkit/render/LayerRenderer.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QWindow>

namespace vorn {

DuziThemeComingSoon::DuziThemeComingSoon(int index, QWidget* parent) : KitWidget(parent), index_(index)
{
    setAccessibleName("A future look, not here yet");
    timer_.setInterval(static_cast<int>(DuziComingSoonClock::kFrameInterval * 1000));
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { update(); });
}

QSize DuziThemeComingSoon::sizeHint() const
{
    return pixels(84, DuziThemeChoice::kCoverHeight + DuziThemeChoice::kSpacing + DuziThemeChoice::kCaptionHeight);
}

double DuziThemeComingSoon::moment() const
{
    if (reduceMotion_) return DuziComingSoonClock::kStillMoment;
    return timer_.isActive() ? animator().now() : frozenAt_;
}

void DuziThemeComingSoon::setWindowVisible(bool visible)
{
    windowVisible_ = visible;
    follow();
}

void DuziThemeComingSoon::setWindowActive(bool active)
{
    windowActive_ = active;
    follow();
}

void DuziThemeComingSoon::setReduceMotion(bool reduce)
{
    reduceMotion_ = reduce;
    follow();
    update();
}

void DuziThemeComingSoon::follow()
{
    const bool run = shown_ && DuziComingSoonClock::runs(windowVisible_, windowActive_, reduceMotion_);
    if (run && !timer_.isActive()) timer_.start();
    if (!run && timer_.isActive()) {
        frozenAt_ = animator().now();
        timer_.stop();
    }
}

void DuziThemeComingSoon::showEvent(QShowEvent* event)
{
    KitWidget::showEvent(event);
    shown_ = true;
    if (QWidget* top = window()) {
        top->installEventFilter(this);
        if (QWindow* handle = top->windowHandle()) windowVisible_ = handle->isExposed() || handle->isVisible();
    }
    follow();
}

void DuziThemeComingSoon::hideEvent(QHideEvent* event)
{
    KitWidget::hideEvent(event);
    shown_ = false;
    follow();
}

bool DuziThemeComingSoon::eventFilter(QObject* watched, QEvent* event)
{
    // The settings window hidden, minimised or covered: nobody sees the emblem turn. Left in the
    // background it stands still too, so an idle window costs nothing.
    if (watched == window()) {
        if (event->type() == QEvent::ActivationChange) setWindowActive(window()->isActiveWindow());
        else if (event->type() == QEvent::Hide) setWindowVisible(false);
        else if (event->type() == QEvent::Show) setWindowVisible(true);
        else if (event->type() == QEvent::WindowStateChange) setWindowVisible(!(window()->windowState() & Qt::WindowMinimized));
    }
    return KitWidget::eventFilter(watched, event);
}

void DuziThemeComingSoon::paintEvent(QPaintEvent*)
{
    const bool dark = environment().dark;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    const double width = contentSize().width();
    const QRectF face(0, 0, width, DuziThemeChoice::kCoverHeight);
    const QPainterPath shape = roundedPath(face, 12);
    painter.setClipPath(shape);
    painter.fillRect(face, Qt::black);
    QRadialGradient glow(face.center(), 36);
    glow.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.035f));
    glow.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0));
    painter.fillRect(face, glow);
    const double t = moment();
    const LayerTree mark = DuziComingSoonMark::build(width, DuziThemeChoice::kCoverHeight, t);
    LayerRenderer renderer(std::size_t(1) << 20);
    renderer.render(painter, mark);
    painter.setPen(QColor::fromRgbF(1, 1, 1, static_cast<float>(DuziComingSoonMark::symbolOpacity(t))));
    painter.setFont(kitFont(this, 15, 200));
    painter.drawText(face, Qt::AlignCenter, "?");
    painter.setClipping(false);
    QLinearGradient edge(face.topLeft(), face.bottomLeft());
    edge.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.14f));
    edge.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0.04f));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QBrush(edge), 1));
    painter.drawPath(roundedPath(face.adjusted(0.5, 0.5, -0.5, -0.5), 11.5));
    const int grey = dark ? 178 : 106;
    QColor caption(grey, grey, grey);
    caption.setAlphaF(dark ? 0.7f : 1.0f);
    painter.setPen(caption);
    painter.setFont(kitFont(this, shownAs(11), 500));
    painter.drawText(QRectF(0, DuziThemeChoice::kCoverHeight + DuziThemeChoice::kSpacing, width, DuziThemeChoice::kCaptionHeight),
                     Qt::AlignHCenter | Qt::AlignVCenter, "Soon");
}

} // namespace vorn
