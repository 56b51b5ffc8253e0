#pragma once
// A place in the design grid for a design still to come: a small emblem that turns slowly over a dark
// card, captioned "Soon". Only the emblem's middle is drawn again as it turns, ten times a second
// (DuziComingSoonClock), and only while the settings window can be seen and is active, the desktop
// does not ask for reduced motion and someone has used the program in the last few seconds; otherwise
// it stands still. That middle is opaque, so drawing it
// again does not draw the card, the page or the window under it; every emblem in the grid is drawn on
// one shared tick, so the window paints them in one pass.

#include "kit/qt/KitWidget.h"

namespace vorn {

class DuziThemeComingSoon : public KitWidget {
public:
    DuziThemeComingSoon(int index, QWidget* parent = nullptr);
    ~DuziThemeComingSoon() override;
    int index() const { return index_; }
    void setWindowVisible(bool visible);
    void setWindowActive(bool active);
    void setReduceMotion(bool reduce);
    bool running() const { return running_; }
    // Whether the emblem is being drawn anew now: running, and someone used the program lately.
    bool turning() const;
    // The moment the emblem shows now.
    double moment() const;
    // The part drawn again as the emblem turns (a child of this card).
    QWidget* emblem() const { return emblem_; }
    // The emblem's face: the dark cover with its glow, the turning mark and the "?" (content units
    // of this card; the painter already scaled to them).
    void paintFace(QPainter& painter, double t) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    int index_;
    bool windowVisible_ = true;
    bool windowActive_ = true;
    bool reduceMotion_ = false;
    bool shown_ = false;
    bool running_ = false;
    double frozenAt_ = 0;
    QWidget* emblem_;
};

} // namespace vorn
