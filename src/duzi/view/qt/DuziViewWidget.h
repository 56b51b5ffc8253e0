#pragma once
// The widget that hosts a ring view: it keeps the view's state for its place (so the state survives
// every new view value), draws the view's body for the current time, starts the arrival when shown,
// and exposes the ring to assistive technology. In the settings preview it turns Qt's pointer and
// drag-and-drop events into the view's "duzi" space (frame top-left, y down) for the editing handlers;
// drops take local files of a text/uri-list only, and only in a preview with `onDropApps`. A click on the
// preview's caption, when the ring may be renamed there, opens a line edit over it (DuziRenameField has
// the rules): Return renames, Escape cancels, losing focus after having it renames. The live
// ring takes no pointer input here: its panel decides from the sampler's hover what a click means.
// With VORN_FRAME_STATS=1 it logs what each opening, fan and hover sweep cost on screen (FrameReport);
// with VORN_CACHE_STATS=1, what the kept-picture stores hold each time a ring is hidden. A minute after
// the last ring was hidden, the kept pictures of the main thread are let go (`whenPicturesReleased`
// tells who asked, after each time).

#include "base/Subscription.h"
#include "duzi/view/DuziRenameField.h"
#include "duzi/view/DuziViewBody.h"
#include "duzi/view/DuziViewState.h"
#include "toolkit/render/FrameReport.h"
#include "toolkit/render/LayerView.h"

#include <QMimeData>

class QLineEdit;

#include <functional>
#include <optional>

namespace vorn {

class DuziViewWidget : public LayerView {
public:
    explicit DuziViewWidget(DuziViewServices services, QWidget* parent = nullptr);
    ~DuziViewWidget() override;

    // Calls `then` (on the main thread, from its loop) each time the main thread's kept pictures have
    // been let go, while the token lasts.
    [[nodiscard]] static Subscription whenPicturesReleased(std::function<void()> then);

    // A new view value; the change handlers run at once.
    void setView(DuziView view);
    void setColourScheme(DuziColourScheme scheme);
    // Environment values the host sets around the view.
    void setEnvironment(DuziDesignEnvironment environment) { environment_ = std::move(environment); }
    const DuziDesignEnvironment& environment() const { return environment_; }

    DuziViewState& viewState() { return state_; }
    // The last frame drawn (its tree, layer names and accessibility elements).
    const DuziViewFrame& lastFrame() const { return frame_; }
    // The frame at the current time, built now.
    const DuziViewFrame& buildFrame();
    // Fills the renderer's caches with every seat's and the hub's hovered look, as it first lights and
    // once settled: a look that only shows while hovered (a glow, a lifted icon's larger raster) is
    // absent from the resting tree, so without this a first hover rasterises it cold. Moves this
    // widget's view state on by a few simulated seconds and leaves it unhovered: meant for a panel
    // that is only laid out to warm the shared caches, never for one on screen.
    void warmHoveredSeats();
    // The preview's rename field (none until the caption was first clicked) and its state.
    QLineEdit* renameField() const { return renameEdit_; }
    const DuziRenameField& renameState() const { return rename_; }
    // Opens the rename field over the caption when the ring's name may be renamed there.
    bool beginRename();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool acceptsDrops(const QMimeData* data) const;
    void finishRename(bool commit);
    void renameFocusChanged(bool focused);
    void placeRenameField();
    // Takes the desktop's scheme and accent when the host follows them.
    void followDesktopLook();
    void stampClocks(double t);
    // A frame at `t` begins: the frame report told, the desktop's look taken and the clocks stamped.
    void beginFrameAt(double t);
    bool isPreview() const { return state_.view() && state_.view()->isPreview; }
    // The frame report: a stretch of `what` begins now (an opening, a fan, a hover sweep).
    void beginStretch(const char* what);
    void logStretch(const std::optional<FrameReport::Summary>& summary);
    // How long after the last frame was due its tree wants the next (none: on a change only).
    std::optional<double> wantedNext();

    DuziViewState state_;
    DuziDesignEnvironment environment_{};
    DuziViewFrame frame_;
    std::optional<Vec2> pressAt_;
    DuziRenameField rename_;
    QLineEdit* renameEdit_ = nullptr;
    std::optional<FrameReport> frameReport_; // only while VORN_FRAME_STATS=1
    std::string stretch_;                    // what the stretch under way is
    std::optional<double> tickAt_;           // when the frame being drawn was ticked (steady seconds)
    std::optional<double> preparedAt_;       // the view time a frame was begun at by a tick not drawn in place
    bool countedShown_ = false;              // among the rings shown (kept pictures are let go a minute after none is)
};

} // namespace vorn
