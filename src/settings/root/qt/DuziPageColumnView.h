#pragma once
// The scrolling column under the page bar: the page's header (title, subtitle and sub-tab bar) and
// its body for the selected sub-tab, at the page's density. A new page gets a fresh column at the
// top; outside requests scroll it to an anchor by identity.

#include "settings/kit/qt/KitWidget.h"

#include <QScrollArea>

#include <functional>
#include <string>

namespace vorn {

class DuziPageStack;

class DuziPageColumnView : public QScrollArea {
public:
    explicit DuziPageColumnView(QWidget* parent = nullptr);

    // Puts a new header, tab bar (may be none) and body in place of the old ones.
    void setContent(QWidget* header, QWidget* tabBar, QWidget* body, std::function<double(double)> bodyHeight);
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
    QWidget* header_ = nullptr;
    QWidget* tabBar_ = nullptr;
    QWidget* body_ = nullptr;
    std::function<double(double)> bodyHeight_;
};

} // namespace vorn
