#include "settings/look/qt/DuziThemeComingSoon.h"

#include "kit/ContentScale.h"
#include "kit/qt/KitAnimator.h"
#include "kit/qt/KitPainter.h"
#include "settings/look/DuziComingSoonClock.h"
#include "settings/look/qt/DuziThemeChoice.h"
#include "settings/preview/DuziComingSoonMark.h"
#include "toolkit/render/LayerRenderer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vorn {

namespace {

// The emblems' one clock: every running emblem is drawn on the same tick, so the window paints them
// together. The emblems turn while someone is using the program: after a spell without any pointer or
// key input they rest where they are, and the next input sets them turning again from there. It lives
// under the application and stops while no emblem runs.
class DuziComingSoonTicker : public QObject {
public:
    static DuziComingSoonTicker& shared()
    {
        static QPointer<DuziComingSoonTicker> ticker;
        if (!ticker) ticker = new DuziComingSoonTicker(QCoreApplication::instance());
        return *ticker;
    }
    void add(QWidget* emblem)
    {
        if (std::find(emblems_.begin(), emblems_.end(), emblem) == emblems_.end()) emblems_.push_back(emblem);
        if (emblems_.size() == 1 && QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
        used();
    }
    void remove(QWidget* emblem)
    {
        std::erase(emblems_, emblem);
        if (!emblems_.empty()) return;
        timer_.stop();
        if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
    }
    // The emblems' own time: it runs only while they turn.
    double turned() const { return turned_; }
    bool turning() const { return timer_.isActive(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
        case QEvent::KeyPress: used(); break;
        default: break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    explicit DuziComingSoonTicker(QObject* parent) : QObject(parent), clock_(new KitAnimator(nullptr, this))
    {
        timer_.setInterval(static_cast<int>(std::lround(DuziComingSoonClock::kFrameInterval * 1000)));
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
    }
    void used()
    {
        lastInput_ = clock_->now();
        if (emblems_.empty() || timer_.isActive()) return;
        lastTick_ = lastInput_;
        timer_.start();
    }
    void tick()
    {
        const double now = clock_->now();
        if (DuziComingSoonClock::idle(now - lastInput_)) {
            timer_.stop(); // at rest: nothing is drawn until the next input
            return;
        }
        // A late tick does not make the emblem jump.
        turned_ += std::clamp(now - lastTick_, 0.0, 4 * DuziComingSoonClock::kFrameInterval);
        lastTick_ = now;
        for (QWidget* emblem : emblems_) emblem->update();
    }

    KitAnimator* clock_;
    QTimer timer_;
    std::vector<QWidget*> emblems_;
    double turned_ = 0;
    double lastTick_ = 0;
    double lastInput_ = 0;
};

// The middle of the cover, where the mark turns: opaque, so a new picture of it is drawn over
// nothing else. It paints the card's own face at the card's moment, so it matches what lies round it.
class DuziComingSoonEmblem : public QWidget {
public:
    explicit DuziComingSoonEmblem(DuziThemeComingSoon* card) : QWidget(card), card_(card)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(-x(), -y());
        painter.scale(kContentScale, kContentScale);
        card_->paintFace(painter, card_->moment());
    }

private:
    DuziThemeComingSoon* card_;
};

// The part of the cover the mark can reach (its light circles 13 from the middle with a reach of 15),
// clear of the rounded corners and the rim.
QRectF comingSoonEmblemArea(double width)
{
    constexpr double kReach = 13 + 15;
    constexpr double kRim = 1.5;
    return {width / 2 - kReach, kRim, 2 * kReach, DuziThemeChoice::kCoverHeight - 2 * kRim};
}

} // namespace

DuziThemeComingSoon::DuziThemeComingSoon(int index, QWidget* parent)
    : KitWidget(parent), index_(index), emblem_(new DuziComingSoonEmblem(this))
{
    setAccessibleName("A future look, not here yet");
}

DuziThemeComingSoon::~DuziThemeComingSoon()
{
    if (running_) DuziComingSoonTicker::shared().remove(emblem_);
}

QSize DuziThemeComingSoon::sizeHint() const
{
    return pixels(84, DuziThemeChoice::kCoverHeight + DuziThemeChoice::kSpacing + DuziThemeChoice::kCaptionHeight);
}

double DuziThemeComingSoon::moment() const
{
    if (reduceMotion_) return DuziComingSoonClock::kStillMoment;
    return DuziComingSoonClock::moment(running_ ? DuziComingSoonTicker::shared().turned() : frozenAt_, false);
}

bool DuziThemeComingSoon::turning() const { return running_ && DuziComingSoonTicker::shared().turning(); }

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
    if (run == running_) return;
    if (!run) frozenAt_ = DuziComingSoonTicker::shared().turned();
    running_ = run;
    if (run)
        DuziComingSoonTicker::shared().add(emblem_);
    else
        DuziComingSoonTicker::shared().remove(emblem_);
}

void DuziThemeComingSoon::resizeEvent(QResizeEvent* event)
{
    KitWidget::resizeEvent(event);
    const QRectF area = comingSoonEmblemArea(contentSize().width());
    // Rounded inwards, so the opaque middle never covers the rim or a corner.
    const int left = static_cast<int>(std::ceil(toPixels(area.left())));
    const int top = static_cast<int>(std::ceil(toPixels(area.top())));
    const int right = static_cast<int>(std::floor(toPixels(area.right())));
    const int bottom = static_cast<int>(std::floor(toPixels(area.bottom())));
    emblem_->setGeometry(left, top, std::max(0, right - left), std::max(0, bottom - top));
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

void DuziThemeComingSoon::paintFace(QPainter& painter, double t) const
{
    const double width = contentSize().width();
    const QRectF face(0, 0, width, DuziThemeChoice::kCoverHeight);
    painter.save();
    painter.setClipPath(roundedPath(face, 12), Qt::IntersectClip);
    painter.fillRect(face, Qt::black);
    QRadialGradient glow(face.center(), 36);
    glow.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.035f));
    glow.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0));
    painter.fillRect(face, glow);
    // One renderer for every emblem and every picture: its caches carry over from one to the next.
    static LayerRenderer renderer(std::size_t(1) << 20);
    renderer.render(painter, DuziComingSoonMark::build(width, DuziThemeChoice::kCoverHeight, t));
    painter.setPen(QColor::fromRgbF(1, 1, 1, static_cast<float>(DuziComingSoonMark::symbolOpacity(t))));
    painter.setFont(kitFont(this, 15, 200));
    painter.drawText(face, Qt::AlignCenter, "?");
    painter.restore();
}

void DuziThemeComingSoon::paintEvent(QPaintEvent*)
{
    const bool dark = environment().dark;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    const double width = contentSize().width();
    const QRectF face(0, 0, width, DuziThemeChoice::kCoverHeight);
    paintFace(painter, moment());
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
