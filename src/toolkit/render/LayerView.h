#pragma once
// A widget that shows the layer tree its builder makes for the current time. It draws again while
// the tree says it animates (at the display's rate) or asks for ticks, and when invalidate() says
// the state behind the builder changed.
//
// Each frame is drawn into a kept image holding the one before, where only the pixels that changed
// are drawn again; the widget then repaints just those pixels from it (an expose repaints from it too,
// without building a tree).
//
// Where windows cannot be see-through (no compositing manager), a view that is a window can cut
// itself to a shape instead (a given path, or the opaque part of what it draws), and paint a picture
// of what lies behind it under its frames.

#include "toolkit/layer/Layer.h"
#include "toolkit/render/FrameClock.h"
#include "toolkit/render/LayerRenderer.h"
#include "toolkit/render/PageWarmer.h"

#include <QImage>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace vorn {

class LayerView : public QWidget {
    Q_OBJECT
public:
    using Builder = std::function<LayerTree(double t)>;

    explicit LayerView(QWidget* parent = nullptr);
    ~LayerView() override;

    void setBuilder(Builder builder);
    // A clock's tick drawn into the last frame's tree where it stands, given that tree: none when the
    // tick needs a whole tree from the builder. Tried first for a frame due by the clock alone.
    using Ticker = std::function<std::optional<FrameDamage::InPlace>(double t, const LayerTree& last)>;
    void setTicker(Ticker ticker) { ticker_ = std::move(ticker); }
    // Seconds on a steady clock; the default reads std::chrono::steady_clock.
    void setClock(std::function<double()> clock);
    // The state behind the builder changed: draw a new frame soon.
    void invalidate();
    // Fills the renderer's caches for the current tree at the screen's scale before the first frame.
    void warm();

    // Cut the window to `shape` (in the view's points) or, with none, to the opaque part of each
    // frame; used where the window cannot be translucent. Off by default.
    void setShapeMask(bool enabled, std::optional<Path> shape = std::nullopt);
    // Where the window cannot be see-through: a picture painted under every frame (in device pixels,
    // from the window's top-left corner), so what a frame leaves clear shows it rather than black. A null
    // image takes it away. Inside another widget, with its frames kept inside: what lies beneath the
    // view, opaque and of its size, so that it paints every pixel itself and a frame's change repaints
    // nothing under it (dropped when the view's size changes, until its owner gives one of the new size).
    void setGround(QImage ground);
    const QImage& ground() const { return ground_; }

    LayerRenderer& renderer() { return *renderer_; }
    // Draws with `renderer` from now on, so windows that come and go for the same content (a ring's
    // panel, made anew for each ring) keep one warm cache instead of starting cold each time.
    void shareRenderer(std::shared_ptr<LayerRenderer> renderer);
    // Windows that come and go at one size (a ring's panel) hand their frame image on through `spare`: a
    // view that goes leaves its image there, and a new view without one takes it for its first frame
    // (drawn whole, so nothing of the old one shows), instead of a new image whose every page the system
    // must first hand over and clear.
    void shareSpareFrame(std::shared_ptr<QImage> spare) { spare_ = std::move(spare); }
    // Makes the frame image at the window's present size now, its pages touched, so that it is ready
    // for the first frame (or, through the spare, for the next view of this size).
    void prepareFrameImage();
    // A view inside another widget that keeps its frames in an image of its own, as a window does, and
    // lays it over the parent's pixels: a frame redraws and repaints only what changed on it (a ring's
    // pulsing hub, not the whole ring and what lies under it). Its blend modes then read its own clear
    // image, as a ring's window does over the desktop, rather than the parent's pixels. Off by default.
    void setKeepsFrameInside(bool keeps);
    FrameClock& frameClock() { return clock_; }
    std::uint64_t framesDrawn() const { return frames_; }

protected:
    // While the builder runs: the frame is due by the clock alone (the last tree's ticks or motion), with
    // no invalidate, show or resize since the last frame was built.
    bool buildingTick() const { return buildingTick_; }
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Builds and draws the frame that is due into the kept image; the pixels drawn again are repainted
    // unless the frame is drawn for the paint under way.
    void drawFrame(bool painting, bool byClock = false);
    void updateShapeMask(const QImage& frame, bool animating);
    // Draws the tick the ticker gives into the kept frame; false when there is none to draw so.
    bool drawTick(double t);
    // Repaints the pixels a drawn frame changed: at once when `now`, otherwise at the event loop's next pass.
    void repaintChange(const FrameDamage::Change& change, double ratio, bool now = false);
    bool keepsFrame() const { return isWindow() || keepsFrameInside_; }
    // Inside another widget: whether the ground covers the view, which then paints every pixel itself.
    bool groundCovers() const;
    void followGround();
    // A window's backing store made at the window's size, its fresh pages touched on a helper thread
    // until the first paint into it (see PageWarmer).
    void warmWindowBuffer();

    Builder builder_;
    Ticker ticker_;
    std::function<double()> now_;
    std::shared_ptr<LayerRenderer> renderer_ = std::make_shared<LayerRenderer>();
    FrameClock clock_;
    QImage frame_;        // the last frame, in device pixels
    std::shared_ptr<QImage> spare_;
    FrameDamage shown_;   // what frame_ holds, unit by unit
    bool stale_ = true;   // the state changed since frame_ was drawn
    bool buildingTick_ = false;
    std::uint64_t frames_ = 0;
    bool keepsFrameInside_ = false;
    bool shapeMask_ = false;
    std::optional<Path> shape_;
    double lastMaskTime_ = -1;
    QImage ground_;
    PageWarmer bufferWarmer_; // last: joined before anything the helper's buffer belongs to goes
};

} // namespace vorn
