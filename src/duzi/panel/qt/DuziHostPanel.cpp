#include "duzi/panel/qt/DuziHostPanel.h"

#include "duzi/panel/DuziCaptionRoom.h"
#include "duzi/panel/DuziPanelController.h"
#include "toolkit/render/OverlayWindow.h"
#include "toolkit/render/PathOperations.h"

#include <QEasingCurve>
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>

#include <cmath>

namespace vorn {

Path DuziHostPanel::outline(const DuziPanelContent& content)
{
    const double half = content.duziSide / 2;
    const DuziGroup* ring = content.session ? content.session->currentGroup() : nullptr;
    if (!ring) return Path::circle({half, half}, 1);
    const DuziConfiguration& config = content.session->config();
    const DuziGeometry geometry = DuziPanelController::panelGeometry(*ring, config);
    Path outline = Path::circle({half, half}, geometry.radiusWithExpansion());
    if (!config.showsLabels) return outline;
    // The caption stands below the ring and, pushed out by a fan, beyond its circle: the window keeps it.
    const DuziCaptionRoom room = DuziCaptionRoom::of(geometry, content.session->effectiveAppearance().theme,
                                                     static_cast<int>(ring->layers.size()));
    Box plate = room.plate;
    plate.x += half;
    plate.y += half;
    outline = unitePaths(outline, Path::rect(plate));
    if (room.curvedReach) outline = unitePaths(outline, Path::circle({half, half}, *room.curvedReach));
    return outline;
}

DuziHostPanel::DuziHostPanel(DuziPanelContent content, const DuziScreenSpace& space, bool translucent,
                             DuziViewServices services)
    : DuziViewWidget(std::move(services)), content_(std::move(content)), space_(space), translucent_(translucent)
{
    makeOverlayWindow(*this, translucent);
    // Out of the window manager's hands: one that frames the window and focuses on a click can keep the
    // press for itself, so the person's first click would never arrive.
    setWindowFlag(Qt::BypassWindowManagerHint, true);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus, true);
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    setFocusPolicy(Qt::NoFocus);
    if (!translucent_) setShapeMask(true, outline(content_));
    showSession();
}

void DuziHostPanel::showSession()
{
    const DuziGroup* ring = content_.session ? content_.session->currentGroup() : nullptr;
    if (!ring) {
        invalidate();
        return;
    }
    const DuziSession& session = *content_.session;
    DuziView view = DuziView::live(*ring, session.config(), session.hovered());
    view.expansion = session.expansion();
    view.isCentreHovered = session.isCentreHovered() && session.centreHoverArmed();
    view.isClosing = session.isClosing();
    view.isLeaving = session.isLeaving();
    view.trail = session.trail();
    view.onActivate = content_.onActivate;
    view.onClose = content_.onClose;
    // The original design's rim light follows the pointer inside a seat, which changes no hover state:
    // each move the light accepts asks for a frame.
    view.pointerLight = session.pointerLight();
    if (watchedLight_ != view.pointerLight.get()) {
        watchedLight_ = view.pointerLight.get();
        lightWatch_ = view.pointerLight ? view.pointerLight->watch([this](const DuziPointerLight::Points&) { invalidate(); })
                                        : Subscription();
    }
    setView(std::move(view));
}

DuziHostPanel::~DuziHostPanel()
{
    if (fade_) fade_->stop();
}

void DuziHostPanel::setFrame(const DuziRect& frame)
{
    frame_ = frame;
    const ScreenFrame down = space_.toYDown(frame);
    setGeometry(static_cast<int>(std::lround(down.x)), static_cast<int>(std::lround(down.y)),
                static_cast<int>(std::lround(down.width)), static_cast<int>(std::lround(down.height)));
}

void DuziHostPanel::layoutOnce(DuziWarmPictures pictures)
{
    warmOpening(); // the renderer and the fonts the ring needs, before the first real frame
    // and each seat's hovered look, so a first hover only composites
    if (pictures == DuziWarmPictures::openingAndHovers) warmHoveredSeats();
    prepareFrameImage(); // and the frame image, left for the first ring of this size when this panel goes
}

void DuziHostPanel::warmOpening()
{
    ensurePolished();
    const LayerTree& tree = buildFrame().tree;
    const double ratio = devicePixelRatioF();
    renderer().warm(tree, ratio);
    // A ring that arrives growing overshoots its size a little: the renderer then draws its pictures at
    // the next quarter step of pixels per point, for a few frames of its first opening.
    renderer().warm(tree, ratio + 0.25);
}

void DuziHostPanel::captureBackdrop()
{
    DuziDesignEnvironment environment = this->environment();
    environment.materials.reset();
    const DuziGroup* ring = content_.session ? content_.session->currentGroup() : nullptr;
    const DuziGlassKind glass = content_.session ? content_.session->effectiveAppearance().glassKind() : DuziGlassKind::none;
    const double ratio = devicePixelRatioF();
    const QRect area = geometry();
    const ScreenArea pixels{static_cast<int>(std::lround(area.x() * ratio)), static_cast<int>(std::lround(area.y() * ratio)),
                            static_cast<int>(std::lround(area.width() * ratio)), static_cast<int>(std::lround(area.height() * ratio))};
    // Not yet mapped, so the window itself is not on the screen; an earlier ring's might be.
    const std::vector<std::uint64_t> own{static_cast<std::uint64_t>(winId())};
    if (captureDesktop_ && ring) setGround(captureDesktop_(pixels, own));
    if (captureBackdrop_ && ring && glass != DuziGlassKind::none)
        environment.materials = captureBackdrop_(pixels, Vec2{static_cast<double>(area.width()), static_cast<double>(area.height())},
                                                 own, glass);
    environment.backdropOrigin = {};
    setEnvironment(std::move(environment));
}

void DuziHostPanel::orderFront()
{
    if (!isVisible()) captureBackdrop();
    setWindowOpacity(1.0);
    takesInput(true);
    show();
    raise();
}

void DuziHostPanel::takesInput(bool takes)
{
    // Set on the native window alone: changing a visible widget's window flags would hide it.
    if (QWindow* window = windowHandle()) window->setFlag(Qt::WindowTransparentForInput, !takes);
}

void DuziHostPanel::orderOut()
{
    if (fade_) fade_->stop();
    hide();
}

void DuziHostPanel::fadeOut(double seconds, const DuziCloseCurve& curve)
{
    // A closing ring answers no click: one made while it fades (and, on a busy machine, while the
    // faded window waits to be taken away) goes to the window under it, where the person aimed it.
    takesInput(false);
    QEasingCurve easing(QEasingCurve::BezierSpline);
    easing.addCubicBezierSegment(QPointF(curve.c1x, curve.c1y), QPointF(curve.c2x, curve.c2y), QPointF(1, 1));
    fade_ = std::make_unique<QPropertyAnimation>(this, "windowOpacity");
    fade_->setDuration(static_cast<int>(std::lround(seconds * 1000)));
    fade_->setStartValue(windowOpacity());
    fade_->setEndValue(0.0);
    fade_->setEasingCurve(easing);
    fade_->start();
}

void DuziHostPanel::setContent(DuziPanelContent content)
{
    content_ = std::move(content);
    if (!translucent_) setShapeMask(true, outline(content_));
    showSession();
}

void DuziHostPanel::removeContent()
{
    content_ = {};
    invalidate();
}

void DuziHostPanel::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    // The click may close the ring and destroy this window: answer it from the loop, not from inside
    // this window's own event.
    QMetaObject::invokeMethod(qApp, [self = QPointer<DuziHostPanel>(this)] {
        if (self && self->onMouseDown_) self->onMouseDown_();
    }, Qt::QueuedConnection);
}

} // namespace vorn
