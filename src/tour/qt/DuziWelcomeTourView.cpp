#include "tour/qt/DuziWelcomeTourView.h"

#include "kit/ContentScale.h"
#include "kit/HoverLooks.h"
#include "kit/qt/KitAccessible.h"
#include "kit/qt/KitPainter.h"
#include "kit/qt/TourTargets.h"
#include "tour/qt/TourOverlayCanvas.h"
#include "tour/qt/TourRegistryFeed.h"
#include "tour/qt/TourSpotlightPaths.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

constexpr double kFrameSeconds = 1.0 / 60;
constexpr double kOutlineWidth = 2.5;

QRectF toQt(const Box& box)
{
    return {box.x, box.y, box.width, box.height};
}

QRectF toPixels(const QRectF& content)
{
    return {content.x() * kContentScale, content.y() * kContentScale, content.width() * kContentScale,
            content.height() * kContentScale};
}

double easeOut(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return 1 - (1 - t) * (1 - t);
}

} // namespace

DuziWelcomeTourView::DuziWelcomeTourView(Services services, QWidget* parent)
    : KitWidget(parent), services_(std::move(services))
{
    setObjectName("vorn-welcome-tour");
    setAccessibleName("Welcome tour");
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);

    DuziWelcomeTourHost host = services_.host;
    std::weak_ptr<bool> alive = alive_;
    host.setScrollTarget = [this, alive, forward = services_.host.setScrollTarget](std::optional<TourTarget> target) {
        if (forward) forward(target);
        if (const auto live = alive.lock(); live && *live) scrollTo(target);
    };
    host.rescan = [this, alive, forward = services_.host.rescan] {
        if (forward) forward();
        if (const auto live = alive.lock(); live && *live) {
            reportTourTargets();
            measure();
        }
    };
    host.tick = [this, alive] {
        if (const auto live = alive.lock(); live && *live) {
            // A scroll moves a control without telling it: every tick asks again.
            reportTourTargets();
            measure();
        }
    };
    tour_ = std::make_unique<DuziWelcomeTour>(services_.scheduler, std::move(host));

    TourRegistry& registry = services_.registry;
    startTourRegistryFeed(registry);
    frames_ = registry.frames().subscribe([this](const TourRegistry::Frames&) { measure(); });
    revision_ = tour_->revision().subscribe([this](unsigned) { stateChanged(); });

    // Drawn on a sibling under this widget, so this one's input mask never cuts what is drawn.
    if (parent) canvas_ = new TourOverlayCanvas(parent, [this](QPainter& painter) { paintOverlay(painter); });

    frames60_.setInterval(static_cast<int>(kFrameSeconds * 1000));
    connect(&frames60_, &QTimer::timeout, this, [this] { frame(); });
    qApp->installEventFilter(this);
}

DuziWelcomeTourView::~DuziWelcomeTourView()
{
    *alive_ = false;
    qApp->removeEventFilter(this);
    revision_ = {};
    frames_ = {};
    stopTourRegistryFeed(services_.registry);
    guide_.reset();
    tour_.reset();
    delete canvas_.data();
}

bool DuziWelcomeTourView::reduceMotion() const
{
    return services_.host.reduceMotion && services_.host.reduceMotion();
}

Vec2 DuziWelcomeTourView::overlayOrigin() const
{
    const QPoint origin = window() == this ? QPoint(0, 0) : mapTo(window(), QPoint(0, 0));
    return {toContent(origin.x()), toContent(origin.y())};
}

QRectF DuziWelcomeTourView::contentRect() const
{
    return {0, 0, toContent(width()), toContent(height())};
}

void DuziWelcomeTourView::measure()
{
    if (!tour_) return;
    const auto measurement = measureTargets(tour_->stepMovedTo().targets, services_.registry.frames().value(), overlayOrigin());
    if (lastMeasurement_ && *lastMeasurement_ == measurement) return;
    lastMeasurement_ = measurement;
    tour_->followMeasurement(measurement);
}

void DuziWelcomeTourView::scrollTo(const std::optional<TourTarget>& target)
{
    if (!target) return;
    QWidget* widget = visibleTourTarget(target->name());
    if (!widget) return;
    QScrollArea* area = nullptr;
    for (QWidget* up = widget->parentWidget(); up && !area; up = up->parentWidget()) area = qobject_cast<QScrollArea*>(up);
    if (!area || !area->widget()) return;
    const QRect inContent(widget->mapTo(area->widget(), QPoint(0, 0)), widget->size());
    const int viewport = area->viewport()->height();
    // The permissions card sits at the bottom so the note under it shows; others in the middle.
    const int value = target->kind == TourTarget::Kind::permissionsCard ? inContent.bottom() - viewport + 1
                                                                         : inContent.center().y() - viewport / 2;
    QScrollBar* bar = area->verticalScrollBar();
    bar->setValue(std::clamp(value, bar->minimum(), bar->maximum()));
    rescanSoon(0.05);
    rescanSoon(0.3);
}

void DuziWelcomeTourView::rescanSoon(double seconds)
{
    std::weak_ptr<bool> alive = alive_;
    services_.scheduler.postAfter(seconds, [this, alive] {
        if (const auto live = alive.lock(); live && *live) {
            reportTourTargets();
            measure();
        }
    });
}

SpotlightSlots DuziWelcomeTourView::shownSlots() const
{
    const double now = services_.scheduler.now();
    return slotsFrom_.lerp(slotsTo_, reduceMotion() ? 1 : slotsSpring_.step(now - slotsStart_));
}

double DuziWelcomeTourView::appearedAmount() const
{
    const double since = services_.scheduler.now() - appearedChanged_;
    if (reduceMotion()) return appeared_ ? 1 : 0;
    if (appeared_) return std::clamp(Spring{0.34, 0.88, 0}.step(since), 0.0, 1.0);
    return 1 - easeOut(since / DuziWelcomeTour::kFinishSeconds);
}

double DuziWelcomeTourView::litAmount() const
{
    const double since = services_.scheduler.now() - litChanged_;
    if (reduceMotion()) return lit_ ? 1 : 0;
    return lit_ ? easeOut(since / 0.1) : 0;
}

void DuziWelcomeTourView::keepAnimating(double seconds)
{
    animatingUntil_ = std::max(animatingUntil_, services_.scheduler.now() + seconds);
    if (!frames60_.isActive()) frames60_.start();
}

void DuziWelcomeTourView::stateChanged()
{
    if (!tour_) return;
    DuziWelcomeTour& tour = *tour_;
    const double now = services_.scheduler.now();
    const bool still = reduceMotion();

    if (tour.appeared() != appeared_) {
        appeared_ = tour.appeared();
        appearedChanged_ = now;
    }
    if (tour.outlineLit() != lit_) {
        lit_ = tour.outlineLit();
        litChanged_ = now;
    }

    // The card's content follows the step on show; Back follows the step being moved to.
    model_ = TourCardModel::of(tour.steps(), tour.shownStep(), tour.step());
    geometry_ = TourCardPainter::measure(model_, this);
    if (tour.shownStep() != textStep_) {
        if (textStep_ >= 0) textChanged_ = now;
        textStep_ = tour.shownStep();
        textForward_ = tour.forward();
        // The card is named by its step's title and its parts read the step: a screen reader reads
        // them again.
        kitAccessibleNameChanged(this);
        kitAccessibleItemsChanged(this);
    }
    // Before the card has faded in the box takes its height at once; after, it springs there.
    box_.follow(geometry_.size.height(), now, !still && tour.appeared());

    const TourShown& outline = tour.outline();
    const Box overlay{0, 0, toContent(width()), toContent(height())};
    const SpotlightSlots slots = makeSpotlightSlots(outline.rects, outline.radii, overlay);
    outlineCount_ = static_cast<int>(outline.rects.size());
    if (!(slots == slotsTo_)) {
        slotsFrom_ = placedOnce_ ? shownSlots() : slots;
        slotsTo_ = slots;
        slotsStart_ = now;
        slotsSpring_ = Spring{tour.outlineSpringResponse(), 1, 0};
    }
    outlineTo_ = slots;

    const Vec2 size{geometry_.size.width(), geometry_.size.height()};
    placement_ = placeTourCard(tour.shown().rects, overlay, size);
    const QPointF origin(placement_.origin.x, placement_.origin.y);
    if (origin != cardTo_ || geometry_.size != sizeTo_) {
        const double since = now - cardStart_;
        const double progress = still || !placedOnce_ ? 1 : std::clamp(Spring{0.26, 0.95, 0}.step(since), 0.0, 1.0);
        cardFrom_ = cardFrom_ + (cardTo_ - cardFrom_) * progress;
        sizeFrom_ = sizeFrom_ + (sizeTo_ - sizeFrom_) * progress;
        if (!placedOnce_) {
            cardFrom_ = origin;
            sizeFrom_ = geometry_.size;
        }
        cardTo_ = origin;
        sizeTo_ = geometry_.size;
        cardStart_ = now;
    }
    placedOnce_ = true;
    keepAnimating(0.8);
    updateMask();
    aimGuide();
    repaintOverlay();
}

void DuziWelcomeTourView::frame()
{
    updateMask();
    repaintOverlay();
    if (services_.scheduler.now() > animatingUntil_) frames60_.stop();
}

void DuziWelcomeTourView::updateMask()
{
    if (!tour_ || !tour_->stepOnShow().live || outlineCount_ == 0) {
        if (!mask().isEmpty()) clearMask();
        return;
    }
    // A step whose controls stay usable: the holes are left out of the overlay's input, so clicks
    // there reach the controls beneath. The rim of each hole stays ours to draw its outline on.
    const SpotlightSlots slots = shownSlots();
    QRegion region(rect());
    const auto hole = [&](const Box& box, double radius) {
        const Box inner{box.x + 1.5, box.y + 1.5, box.width - 3, box.height - 3};
        const QPainterPath path = tourHolePath(inner, radius);
        if (path.isEmpty()) return;
        QTransform scale;
        scale.scale(kContentScale, kContentScale);
        region -= QRegion(scale.map(path).toFillPolygon().toPolygon());
    };
    hole(slots.a, slots.ra);
    if (outlineCount_ >= 2) hole(slots.b, slots.rb);
    // A card pushed over its own control keeps its buttons.
    region += cardRect().toAlignedRect();
    setMask(region);
}

void DuziWelcomeTourView::aimGuide()
{
    if (!tour_ || !tour_->appeared() || tour_->awaiting() || !isVisible()) return;
    if (guideStep_ != tour_->shownStep() || !guide_) {
        guideStep_ = tour_->shownStep();
        TourGuidePorts ports;
        ports.buttonsDown = [] { return QGuiApplication::mouseButtons() != Qt::NoButton; };
        ports.activeWindow = [this]() -> std::optional<TourGuideWindow> {
            QWidget* mine = window();
            if (QApplication::activeWindow() != mine || !mine->isVisible()) return std::nullopt;
            const QPoint origin = mine->mapToGlobal(QPoint(0, 0));
            return TourGuideWindow{{static_cast<double>(origin.x()), static_cast<double>(origin.y())},
                                   {static_cast<double>(mine->width()), static_cast<double>(mine->height())}};
        };
        ports.warp = [this](Vec2 point) {
            const double ratio = devicePixelRatioF();
            if (services_.warp && services_.warp(static_cast<int>(std::lround(point.x * ratio)), static_cast<int>(std::lround(point.y * ratio))))
                return;
            QCursor::setPos(static_cast<int>(std::lround(point.x)), static_cast<int>(std::lround(point.y)));
        };
        guide_ = std::make_unique<TourGuideCursor>(services_.scheduler, std::move(ports), kContentScale);
    }
    const QRectF next = geometry_.next.translated(cardTo_);
    const QPoint origin = window() == this ? QPoint(0, 0) : mapTo(window(), QPoint(0, 0));
    guide_->aim({next.x(), next.y(), next.width(), next.height()}, {static_cast<double>(origin.x()), static_cast<double>(origin.y())});
}

QRectF DuziWelcomeTourView::cardRect() const
{
    return toPixels(QRectF(cardTo_, sizeTo_));
}

QRectF DuziWelcomeTourView::nextButtonRect() const
{
    return toPixels(geometry_.next.translated(cardTo_));
}

QRectF DuziWelcomeTourView::tileRect() const
{
    return toPixels(geometry_.tile.translated(cardTo_));
}

QRectF DuziWelcomeTourView::backButtonRect() const
{
    return toPixels(geometry_.back.translated(cardTo_));
}

QRectF DuziWelcomeTourView::skipButtonRect() const
{
    return geometry_.skip.isEmpty() ? QRectF() : toPixels(geometry_.skip.translated(cardTo_));
}

double DuziWelcomeTourView::shownBoxHeight() const
{
    return box_.height(services_.scheduler.now()) * kContentScale;
}

TourTextTransition DuziWelcomeTourView::textTransition() const
{
    return TourTextTransition::at(services_.scheduler.now() - textChanged_, textForward_, reduceMotion());
}

std::vector<QRectF> DuziWelcomeTourView::holeRects() const
{
    std::vector<QRectF> holes;
    if (outlineCount_ >= 1) holes.push_back(toPixels(toQt(slotsTo_.a)));
    if (outlineCount_ >= 2) holes.push_back(toPixels(toQt(slotsTo_.b)));
    return holes;
}

void DuziWelcomeTourView::repaintOverlay()
{
    if (canvas_) return canvas_->update();
    update();
}

void DuziWelcomeTourView::placeCanvas()
{
    if (canvas_) canvas_->follow(this);
}

void DuziWelcomeTourView::paintEvent(QPaintEvent*)
{
    if (canvas_) return;
    QPainter painter(this);
    paintOverlay(painter);
}

void DuziWelcomeTourView::paintOverlay(QPainter& painter)
{
    if (!tour_) return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    const KitEnvironment environment = kitEnvironmentAt(this);
    const TourCardColours colours = TourCardColours::of(environment.dark);
    const double shown = appearedAmount();
    const double now = services_.scheduler.now();
    if (shown <= 0) return;
    painter.setOpacity(shown);

    const SpotlightSlots slots = shownSlots();
    paintTourVeil(painter, contentRect(), slots, toQColor(colours.veil, 1));

    // Outlines: with the holes, or already at their new place when they do not travel.
    const SpotlightSlots outline = tour_->outlineTravels() ? slots : outlineTo_;
    const double lit = litAmount();
    if (lit > 0 && outlineCount_ >= 1) {
        painter.setOpacity(shown * lit);
        paintTourOutlines(painter, outline, outlineCount_, kOutlineWidth, toQColor(colours.outline, 1));
    }

    // The card and its tail travel together on the tour's spring.
    const double progress = reduceMotion() ? 1 : std::clamp(Spring{0.26, 0.95, 0}.step(now - cardStart_), 0.0, 1.0);
    const QPointF origin = cardFrom_ + (cardTo_ - cardFrom_) * progress;
    painter.setOpacity(shown);
    painter.setPen(Qt::NoPen);
    if (placement_.tailEdge != TourTailEdge::none)
        picture_.paintTail(painter, QPointF(placement_.tailPoint.x, placement_.tailPoint.y) - cardTo_ + origin, environment);
    painter.save();
    const double lift = 8 * (1 - shown);
    const double scale = 0.96 + 0.04 * shown;
    const QPointF centre = origin + QPointF(sizeTo_.width() / 2, sizeTo_.height() / 2);
    painter.translate(centre.x(), centre.y() + lift);
    painter.scale(scale, scale);
    painter.translate(-sizeTo_.width() / 2, -sizeTo_.height() / 2);
    const double reveal = reduceMotion() ? 1 : std::clamp(Spring{0.24, 0.8, 0}.step(now - tour_->revealStarted()), 0.0, 1.0);
    const auto eased = [&](bool on, double since) {
        if (reduceMotion()) return on ? 1.0 : 0.0;
        return on ? easeOut((now - since) / kHoverSeconds) : 1 - easeOut((now - since) / kHoverSeconds);
    };
    picture_.paint(painter, model_, geometry_, tour_->shownStep(), reveal, eased(nextHover_, hoverChanged_), environment,
                   {box_.height(now), textTransition(), eased(backHover_, backHoverChanged_)});
    painter.restore();
}

void DuziWelcomeTourView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (!tour_ || event->button() != Qt::LeftButton) return;
    const QPointF p = event->position();
    if (skipButtonRect().contains(p)) return tour_->finish();
    if (nextButtonRect().contains(p)) {
        if (model_.isLast) return tour_->finish();
        return tour_->press(+1);
    }
    if (backButtonRect().contains(p) && model_.backEnabled) return tour_->press(-1);
    // Everything else, on the card or the veil, is swallowed.
}

void DuziWelcomeTourView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF p = event->position();
    const bool overNext = nextButtonRect().contains(p);
    const bool overBack = backButtonRect().contains(p) && model_.backEnabled;
    const bool overButton = overNext || overBack || skipButtonRect().contains(p);
    setCursor(overButton ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (overNext != nextHover_) {
        nextHover_ = overNext;
        hoverChanged_ = services_.scheduler.now();
        keepAnimating(0.3);
    }
    if (overBack != backHover_) {
        backHover_ = overBack;
        backHoverChanged_ = services_.scheduler.now();
        keepAnimating(0.3);
    }
    event->accept();
}

void DuziWelcomeTourView::leaveEvent(QEvent* event)
{
    KitWidget::leaveEvent(event);
    // Off the overlay (or into a hole that passes clicks through): no button is under the pointer.
    const double now = services_.scheduler.now();
    if (nextHover_) hoverChanged_ = now;
    if (backHover_) backHoverChanged_ = now;
    if (nextHover_ || backHover_) keepAnimating(0.3);
    nextHover_ = backHover_ = false;
}

bool DuziWelcomeTourView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !tour_ || !isVisible()) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != window()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (model_.isLast) {
            if (!key->isAutoRepeat()) tour_->finish();
        } else {
            tour_->press(+1, key->isAutoRepeat());
        }
        return true;
    case Qt::Key_Escape:
        // The last step has no Skip, so Escape is not ours there.
        if (!model_.showsSkip) return false;
        tour_->finish();
        return true;
    default: return false;
    }
}

bool DuziWelcomeTourView::event(QEvent* event)
{
    const bool handled = KitWidget::event(event);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::ZOrderChange:
    case QEvent::ParentChange: placeCanvas(); break;
    default: break;
    }
    return handled;
}

void DuziWelcomeTourView::showEvent(QShowEvent* event)
{
    KitWidget::showEvent(event);
    placeCanvas();
    // Every marked control reports as the tour starts listening.
    reportTourTargets();
    tour_->appear();
    measure();
}

void DuziWelcomeTourView::hideEvent(QHideEvent* event)
{
    KitWidget::hideEvent(event);
    placeCanvas();
    if (tour_) tour_->disappear();
    if (guide_) guide_->cancel();
}

void DuziWelcomeTourView::resizeEvent(QResizeEvent* event)
{
    KitWidget::resizeEvent(event);
    placeCanvas();
    stateChanged();
}

} // namespace vorn
