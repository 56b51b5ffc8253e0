#include "duzi/view/qt/DuziViewWidget.h"

#include "base/Scheduler.h"
#include "duzi/view/DuziPreviewEditing.h"
#include "duzi/view/DuziViewHandlers.h"
#include "duzi/view/qt/DuziViewAccessible.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include <algorithm>

namespace vorn {

DuziViewWidget::DuziViewWidget(DuziViewServices services, QWidget* parent) : LayerView(parent), state_(std::move(services))
{
    installDuziViewAccessibility();
    Scheduler& scheduler = state_.scheduler();
    setClock([&scheduler] { return scheduler.now(); });
    state_.setOnChange([this] {
        DuziViewHandlers::reportChanges(state_);
        invalidate();
    });
    setBuilder([this](double t) {
        followDesktopLook();
        frame_ = DuziViewBody::build(state_, t, environment_);
        // The host's window may be larger than the ring's frame (a caption strip below it).
        frame_.tree.size.x = std::max(frame_.tree.size.x, static_cast<double>(width()));
        frame_.tree.size.y = std::max(frame_.tree.size.y, static_cast<double>(height()));
        return frame_.tree;
    });
    setMouseTracking(true);
    setAcceptDrops(true);
}

DuziViewWidget::~DuziViewWidget() { state_.setOnChange({}); }

void DuziViewWidget::followDesktopLook()
{
    if (!state_.services().desktopLook) return;
    const DuziDesktopLook look = state_.services().desktopLook();
    state_.setColourScheme(look.scheme);
    environment_.colourScheme = look.scheme;
    environment_.accentColour = look.accent;
}

const DuziViewFrame& DuziViewWidget::buildFrame()
{
    followDesktopLook();
    frame_ = DuziViewBody::build(state_, state_.now(), environment_);
    return frame_;
}

void DuziViewWidget::setView(DuziView view)
{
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
    DuziViewHandlers::appear(state_);
}

void DuziViewWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!isPreview()) return LayerView::mouseMoveEvent(event);
    const Vec2 point{event->position().x(), event->position().y()};
    if (pressAt_) DuziPreviewEditing::dragChanged(state_, *pressAt_, point);
    else DuziPreviewEditing::previewHoverChanged(state_, point);
    invalidate();
}

void DuziViewWidget::mousePressEvent(QMouseEvent* event)
{
    if (!isPreview()) return LayerView::mousePressEvent(event);
    pressAt_ = Vec2{event->position().x(), event->position().y()};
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
    event->acceptProposedAction();
    DuziPreviewEditing::dropApps(state_, paths, {event->position().x(), event->position().y()});
    invalidate();
}

} // namespace vorn
