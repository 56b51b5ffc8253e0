#pragma once
// The scrolling column under the page bar: the page's header (title, subtitle and sub-tab bar) and
// its body for the selected sub-tab, at the page's density. A new page gets a fresh column at the
// top; outside requests scroll it to an anchor by identity. The window's own thin indicator shows
// while it scrolls, and its edges fade where more content lies beyond them.

#include "kit/qt/KitWidget.h"

#include <QPointer>
#include <QScrollArea>

#include "toolkit/animation/Animation.h"

#include <functional>
#include <optional>
#include <string>

namespace vorn {

class DuziPageStack;
class Scheduler;
class VornEdgeFade;
class VornScrollIndicatorView;

class DuziPageColumnView : public QScrollArea {
public:
    static constexpr double kEdgeFade = 48;

    // `scheduler` times the scroll indicator's hiding and must outlive the column.
    DuziPageColumnView(Scheduler& scheduler, QWidget* parent = nullptr);

    // Puts a new header, tab bar (may be none) and body in place of the old ones; with an animation
    // (a new page under motion) the new content comes in with it.
    void setContent(QWidget* header, QWidget* tabBar, QWidget* body, std::function<double(double)> bodyHeight,
                    std::optional<Animation> entrance = std::nullopt);
    // The body is about to change in place (another slot chosen): a picture of it as it looks now
    // fades out over the new arrangement with `animation`.
    void crossFadeBody(const Animation& animation);
    // The fading picture while it plays, else none.
    QWidget* fadingBody() const { return fading_; }
    VornScrollIndicatorView* scrollIndicator() const { return indicator_; }
    VornEdgeFade* edgeFade() const { return fade_; }
    QWidget* column() const { return column_; }
    QWidget* body() const { return body_; }
    // Re-measures the content for the current width.
    void relayout();

    // "vorn-page-top", a row ("row:…") or section ("sec:…") anchor, or any anchor a widget carries in
    // its "vornAnchors" property. Seconds 0: at once. False when nothing carries the anchor.
    bool scrollTo(const std::string& anchor, double seconds, bool centred);
    QWidget* widgetFor(const std::string& anchor) const;

protected:
    // A body whose height changed (its geometry was updated) is measured and placed again.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    KitWidget* column_;
    VornScrollIndicatorView* indicator_;
    VornEdgeFade* fade_;
    QWidget* header_ = nullptr;
    QWidget* tabBar_ = nullptr;
    QWidget* body_ = nullptr;
    std::function<double(double)> bodyHeight_;
    QPointer<QWidget> fading_;
};

} // namespace vorn
