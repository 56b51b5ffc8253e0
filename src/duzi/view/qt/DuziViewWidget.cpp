#include "duzi/view/qt/DuziViewWidget.h"

#include <QDateTime>

#include "base/Scheduler.h"
#include "duzi/view/DuziPreviewEditing.h"
#include "duzi/view/DuziSeatLayers.h"
#include "duzi/view/DuziViewContext.h"
#include "duzi/view/DuziViewHandlers.h"
#include "duzi/view/DuziCaptionText.h"
#include "duzi/view/qt/DuziCaptionFaces.h"
#include "duzi/view/qt/DuziViewAccessible.h"
#include "model/DuziBrand.h"
#include "model/DuziLimits.h"
#include "toolkit/animation/FramePacer.h"
#include "toolkit/layer/CacheRegistry.h"
#include "toolkit/render/QtTextMeasurer.h"

#include <QDebug>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QUrl>

#include <algorithm>
#include <iterator>

namespace vorn {

namespace {

// The field reports focus changes and Escape to its widget.
class RenameLineEdit final : public QLineEdit {
public:
    RenameLineEdit(QWidget* parent, std::function<void(bool)> onFocus, std::function<void()> onEscape)
        : QLineEdit(parent), onFocus_(std::move(onFocus)), onEscape_(std::move(onEscape))
    {
    }

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        QLineEdit::focusInEvent(event);
        onFocus_(true);
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QLineEdit::focusOutEvent(event);
        onFocus_(false);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape) {
            onEscape_();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

private:
    std::function<void(bool)> onFocus_;
    std::function<void()> onEscape_;
};

} // namespace

namespace {

// A switch of the environment that is on only when set to "1", read once.
bool switchedOn(const char* name)
{
    const char* value = std::getenv(name);
    return value && std::strcmp(value, "1") == 0;
}

double duziViewSteadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Once no ring has been shown for a minute, the kept pictures, paths and scratch images of this thread
// are let go and the allocator gives the freed pages back: the next ring draws them afresh.
CacheIdleRelease& duziViewIdleRelease()
{
    static CacheIdleRelease* rule = new CacheIdleRelease; // its wait may still run as the process ends
    return *rule;
}

} // namespace

Subscription DuziViewWidget::whenPicturesReleased(std::function<void()> then)
{
    return duziViewIdleRelease().whenReleased(std::move(then));
}

DuziViewWidget::DuziViewWidget(DuziViewServices services, QWidget* parent) : LayerView(parent), state_(std::move(services))
{
    installDuziViewAccessibility();
    // Made once and kept for the life of the process: its fonts must not be torn down after the
    // application object at exit.
    static const QtTextMeasurer* measurer = new QtTextMeasurer;
    DuziCaptionText::setMeasurer(measurer);
    installDuziCaptionFaces();
    Scheduler& scheduler = state_.scheduler();
    setClock([&scheduler] { return scheduler.now(); });
    state_.setOnChange([this] {
        DuziViewHandlers::reportChanges(state_);
        invalidate();
    });
    if (switchedOn("VORN_FRAME_STATS"))
        frameReport_.emplace(screen() && screen()->refreshRate() > 0 ? screen()->refreshRate() : 60);
    // A tick with nothing changed but the clocks draws only what moves by them, into the tree of the
    // frame on screen, and only their pixels are drawn again.
    setTicker([this](double t, const LayerTree& last) -> std::optional<FrameDamage::InPlace> {
        if (!isVisible()) return std::nullopt;
        beginFrameAt(t);
        preparedAt_ = t; // a whole tree built instead begins no second frame
        if (!DuziViewBody::ticks(state_, environment_, last)) return std::nullopt;
        return FrameDamage::InPlace{DuziViewBody::tickedPlaces(state_), [this, t](LayerTree& tree) {
                                        preparedAt_.reset();
                                        DuziViewBody::tick(state_, t, environment_, tree);
                                        // The tree kept here (ticked afresh if a tick must be built) asks
                                        // for the next frames as the one on screen does.
                                        frame_.tree.animating = tree.animating;
                                        frame_.tree.tickInterval = tree.tickInterval;
                                    }};
    });
    setBuilder([this](double t) {
        if (preparedAt_ != t) beginFrameAt(t);
        preparedAt_.reset();
        // A tick the ticker could not draw in place is drawn into the last tree here.
        if (buildingTick() && isVisible() && DuziViewBody::tick(state_, t, environment_, frame_.tree)) return frame_.tree;
        frame_ = DuziViewBody::build(state_, t, environment_);
        // The host's window may be larger than the ring's frame (a caption strip below it).
        frame_.tree.size.x = std::max(frame_.tree.size.x, static_cast<double>(width()));
        frame_.tree.size.y = std::max(frame_.tree.size.y, static_cast<double>(height()));
        // Off screen (a preview behind another page of its window) nothing that moves is seen: no more
        // frames until it shows again, which draws it afresh at that moment's state.
        if (!isVisible()) {
            frame_.tree.tickInterval.reset();
            frame_.tree.animating = false;
        }
        return frame_.tree;
    });
    setMouseTracking(true);
    setAcceptDrops(true);
}

DuziViewWidget::~DuziViewWidget()
{
    state_.setOnChange({});
    if (countedShown_) duziViewIdleRelease().hidden(state_.scheduler());
}

void DuziViewWidget::beginStretch(const char* what)
{
    if (!frameReport_) return;
    stretch_ = what;
    logStretch(frameReport_->begin(what, duziViewSteadySeconds()));
}

void DuziViewWidget::logStretch(const std::optional<FrameReport::Summary>& summary)
{
    if (summary) qInfo().noquote() << "frames" << QString::fromStdString(FrameReport::line(*summary));
}

std::optional<double> DuziViewWidget::wantedNext()
{
    // When the view's clock will ask for the next frame: a refresh that a 30 Hz tick leaves alone is
    // not a dropped one.
    return FramePacer::nextFrameDelay(frame_.tree.animating, frame_.tree.tickInterval, frameClock().displayInterval());
}

void DuziViewWidget::paintEvent(QPaintEvent* event)
{
    LayerView::paintEvent(event);
    // The backing store is flushed to X as this returns: the frame's pixels are handed on.
    if (frameReport_ && tickAt_) {
        const auto ended = frameReport_->frame(*tickAt_, duziViewSteadySeconds(), wantedNext());
        if (ended) stretch_.clear(); // a quiet spell ended it
        logStretch(ended);
    }
    tickAt_.reset();
}

void DuziViewWidget::hideEvent(QHideEvent* event)
{
    LayerView::hideEvent(event);
    if (countedShown_) duziViewIdleRelease().hidden(state_.scheduler());
    countedShown_ = false;
    if (frameReport_) logStretch(frameReport_->end());
    static const bool cacheStats = switchedOn("VORN_CACHE_STATS");
    if (cacheStats)
        qInfo().noquote() << "kept pictures\n" << QString::fromStdString(CacheRegistry::report());
}

void DuziViewWidget::beginFrameAt(double t)
{
    // The latest build is the frame the next paint hands on: a build whose pixels did not change
    // (or a prewarm) is followed by no paint, and timing from it would count the quiet since. Such
    // a build was no dropped frame: the refresh showed its picture already.
    if (frameReport_) {
        if (tickAt_) frameReport_->unchanged(*tickAt_, wantedNext());
        tickAt_ = duziViewSteadySeconds();
    }
    followDesktopLook();
    stampClocks(t);
}

void DuziViewWidget::followDesktopLook()
{
    if (!state_.services().desktopLook) return;
    const DuziDesktopLook look = state_.services().desktopLook();
    state_.setColourScheme(look.scheme);
    environment_.colourScheme = look.scheme;
    environment_.accentColour = look.accent;
    environment_.reduceMotion = look.reduceMotion;
    // A shown ring is what the person is working with even though its window never takes the focus;
    // a preview counts as active only while the settings window is the active one.
    environment_.appActive = !isPreview() || QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void DuziViewWidget::stampClocks(double t)
{
    // Timeline ornaments read the monotonic view clock and the wall clock (seconds since 1 January 2001).
    environment_.mediaTime = t;
    environment_.date = static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0 - 978307200.0;
}

const DuziViewFrame& DuziViewWidget::buildFrame()
{
    followDesktopLook();
    stampClocks(state_.now());
    frame_ = DuziViewBody::build(state_, state_.now(), environment_);
    return frame_;
}

void DuziViewWidget::warmHoveredSeats()
{
    if (!state_.view()) return;
    // The instants after a hover starts whose looks are kept: its first frame (an icon that lifts is
    // drawn from a raster one scale step up early on, and from the next once lifted) and the settled
    // look. Three builds a seat are enough; the hub's motion below is most of this warm's time. The
    // hover's motions start at the first build that sees the new seat, so each seat begins with one at
    // its own start.
    constexpr double kLooks[] = {0, 1.0 / 60, 3};
    const DuziView resting = *state_.view();
    const double ratio = devicePixelRatioF();
    double start = state_.now();
    const auto warmAt = [&](double t) {
        stampClocks(t);
        renderer().warm(DuziViewBody::build(state_, t, environment_).tree, ratio);
    };
    const auto warmHovered = [&](DuziView hovered) {
        DuziViewHandlers::update(state_, std::move(hovered));
        for (const double after : kLooks) warmAt(start + after);
        start += kLooks[std::size(kLooks) - 1];
    };
    // The original glow's hover moves each seat through a few kept pictures: they are drawn here at
    // once, at their levels, rather than by passing every seat through its hover.
    {
        stampClocks(start);
        renderer().warm(DuziSeatLayers::hoverStepTree(DuziViewContext::make(resting, state_, start, environment_)), ratio);
    }
    // Each build draws every seat, so warming every seat's hover costs the square of their number: at
    // most as many seats as a ring may hold are warmed, and a larger ring (which the stored
    // configuration's checks keep out) costs time in proportion to its size, never its square.
    constexpr std::size_t kMostWarmedSeats = DuziLimits::maximumSlots * DuziLimits::maximumLayers;
    std::size_t warmedSeats = 0;
    for (int l = 0; l < static_cast<int>(resting.group.layers.size()); ++l)
        for (int s = 0; s < static_cast<int>(resting.group.layers[static_cast<std::size_t>(l)].slots.size())
                        && warmedSeats < kMostWarmedSeats;
             ++s, ++warmedSeats) {
            DuziView hovered = resting;
            hovered.hoveredRaw = DuziSlotIndex{l, s};
            warmHovered(std::move(hovered));
        }
    // The hub lights and presses when hovered too. Its hover and its leave move through a few kept
    // pictures; warming them at twice the display's rate passes through each one the motion shows.
    const auto warmHubMotion = [&](const DuziView& view) {
        DuziViewHandlers::update(state_, view);
        for (int frame = 0; frame <= 72; ++frame) warmAt(start + frame / 120.0);
        start += kLooks[std::size(kLooks) - 1];
    };
    DuziView hub = resting;
    hub.isCentreHovered = true;
    warmHubMotion(hub);
    warmHubMotion(resting);
    DuziViewHandlers::update(state_, resting);
    warmAt(start);
    warmAt(start + kLooks[std::size(kLooks) - 1]);
}

void DuziViewWidget::setView(DuziView view)
{
    if (frameReport_ && state_.view() && isVisible()) {
        const DuziView& was = *state_.view();
        if (was.expansion.has_value() != view.expansion.has_value())
            beginStretch(view.expansion ? "fan open" : "fan close");
        else if (!(was.hoveredRaw == view.hoveredRaw) && stretch_ != "hover sweep")
            beginStretch("hover sweep");
    }
    DuziViewHandlers::update(state_, std::move(view));
    if (isVisible()) DuziViewHandlers::appear(state_);
    DuziViewHandlers::reportChanges(state_);
    invalidate();
}

void DuziViewWidget::setColourScheme(DuziColourScheme scheme)
{
    state_.setColourScheme(scheme);
    invalidate();
}

void DuziViewWidget::showEvent(QShowEvent* event)
{
    LayerView::showEvent(event);
    if (!countedShown_) duziViewIdleRelease().shown();
    countedShown_ = true;
    beginStretch("opening");
    DuziViewHandlers::appear(state_);
}

void DuziViewWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!isPreview()) return LayerView::mouseMoveEvent(event);
    const Vec2 point{event->position().x(), event->position().y()};
    if (pressAt_) DuziPreviewEditing::dragChanged(state_, *pressAt_, point);
    else DuziPreviewEditing::previewHoverChanged(state_, point);
    setToolTip(QString::fromStdString(DuziPreviewEditing::helpAt(state_, point)));
    invalidate();
}

void DuziViewWidget::mousePressEvent(QMouseEvent* event)
{
    if (!isPreview()) return LayerView::mousePressEvent(event);
    const Vec2 point{event->position().x(), event->position().y()};
    if (const auto& caption = frame_.caption; caption && caption->editable && !rename_.editing()) {
        const Box& f = caption->frame;
        if (point.x >= f.x && point.x <= f.x + f.width && point.y >= f.y && point.y <= f.y + f.height && beginRename()) return;
    }
    pressAt_ = point;
}

bool DuziViewWidget::beginRename()
{
    if (!isPreview() || !frame_.caption || !frame_.caption->editable) return false;
    if (!renameEdit_) {
        renameEdit_ = new RenameLineEdit(
            this, [this](bool focused) { renameFocusChanged(focused); }, [this] { finishRename(false); });
        renameEdit_->setFrame(false);
        renameEdit_->setAlignment(Qt::AlignCenter);
        renameEdit_->setAttribute(Qt::WA_TranslucentBackground);
        renameEdit_->setAccessibleName(QString::fromStdString(DuziBrand::name + " name"));
        connect(renameEdit_, &QLineEdit::textEdited, this, [this](const QString& text) {
            const std::string& kept = rename_.edit(text.toStdString());
            if (kept != text.toStdString()) {
                const QString cut = QString::fromStdString(kept);
                renameEdit_->setText(cut);
                renameEdit_->setCursorPosition(static_cast<int>(cut.size()));
            }
            placeRenameField();
        });
        connect(renameEdit_, &QLineEdit::returnPressed, this, [this] { finishRename(true); });
    }
    rename_.begin(frame_.caption->name);
    state_.renaming = true;
    invalidate();
    renameEdit_->setText(QString::fromStdString(rename_.draft()));
    placeRenameField();
    renameEdit_->show();
    QPointer<QLineEdit> field = renameEdit_;
    QTimer::singleShot(0, this, [this, field] {
        if (!field || !field->isVisible()) return;
        field->setFocus(Qt::OtherFocusReason);
        // A field that kept focus from the last edit gets no focus event: count it as gained.
        if (field->hasFocus()) renameFocusChanged(true);
    });
    return true;
}

void DuziViewWidget::placeRenameField()
{
    if (!renameEdit_ || !frame_.caption) return;
    const DuziCaptionPlacement& caption = *frame_.caption;
    const double size = std::max(caption.fontSize, 6.0);
    // The field types in the caption's own face, so the name does not jump when it is committed.
    const TextLayer face = DuziCaptionText::font(size);
    QFont font(QString::fromStdString(face.fontFamily));
    font.setPixelSize(static_cast<int>(std::lround(size)));
    font.setWeight(static_cast<QFont::Weight>(face.weight));
    renameEdit_->setFont(font);
    QPalette palette = renameEdit_->palette();
    const Rgba ink = caption.ink;
    palette.setColor(QPalette::Text, QColor::fromRgbF(float(ink.red), float(ink.green), float(ink.blue), float(ink.alpha)));
    palette.setColor(QPalette::Base, Qt::transparent);
    renameEdit_->setPalette(palette);
    const double chars = static_cast<double>(renameEdit_->text().size());
    const double width = std::max({6 * size, 0.66 * size * chars, caption.frame.width});
    const double height = std::max(caption.frame.height, size * 1.6);
    const Vec2 centre = caption.frame.centre();
    renameEdit_->setGeometry(static_cast<int>(std::lround(centre.x - width / 2)), static_cast<int>(std::lround(centre.y - height / 2)),
                             static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height)));
}

void DuziViewWidget::renameFocusChanged(bool focused)
{
    if (const auto name = rename_.focusChanged(focused)) {
        state_.renaming = false;
        invalidate();
        if (renameEdit_) renameEdit_->hide();
        if (state_.view() && state_.view()->onRename) state_.view()->onRename(*name);
    } else if (!focused && !rename_.editing() && renameEdit_) {
        state_.renaming = false;
        invalidate();
        renameEdit_->hide();
    }
}

void DuziViewWidget::finishRename(bool commit)
{
    const auto name = rename_.finish(commit);
    state_.renaming = false;
    if (renameEdit_) { // finished first, so the focus loss that follows does nothing
        renameEdit_->clearFocus();
        renameEdit_->hide();
    }
    if (name && state_.view() && state_.view()->onRename) state_.view()->onRename(*name);
    invalidate();
}

void DuziViewWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (!isPreview() || !pressAt_) return LayerView::mouseReleaseEvent(event);
    const Vec2 start = *pressAt_;
    pressAt_.reset();
    DuziPreviewEditing::dragEnded(state_, start, {event->position().x(), event->position().y()});
    invalidate();
}

void DuziViewWidget::leaveEvent(QEvent* event)
{
    if (isPreview()) DuziPreviewEditing::previewHoverChanged(state_, std::nullopt);
    LayerView::leaveEvent(event);
}

bool DuziViewWidget::acceptsDrops(const QMimeData* data) const
{
    if (!isPreview() || !state_.view()->onDropApps || !data || !data->hasFormat("text/uri-list")) return false;
    const QList<QUrl> urls = data->urls();
    return !urls.isEmpty() && std::all_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

void DuziViewWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (acceptsDrops(event->mimeData())) event->acceptProposedAction();
    else event->ignore();
}

void DuziViewWidget::dragMoveEvent(QDragMoveEvent* event)
{
    if (acceptsDrops(event->mimeData())) event->acceptProposedAction();
    else event->ignore();
}

void DuziViewWidget::dropEvent(QDropEvent* event)
{
    if (!acceptsDrops(event->mimeData())) {
        event->ignore();
        return;
    }
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls()) paths.push_back(url.toLocalFile().toStdString());
    if (!DuziPreviewEditing::dropApps(state_, paths, {event->position().x(), event->position().y()})) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    invalidate();
}

} // namespace vorn
