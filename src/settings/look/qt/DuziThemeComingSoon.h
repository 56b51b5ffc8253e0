#pragma once
// A place in the design grid for a design still to come: a small emblem that turns slowly over a dark
// card, captioned "Soon". It redraws at most 30 times a second, and only while the settings window
// can be seen and is active and the desktop does not ask for reduced motion; otherwise it stands still.

#include "kit/qt/KitWidget.h"

#include <QTimer>

namespace vorn {

class DuziThemeComingSoon : public KitWidget {
public:
    DuziThemeComingSoon(int index, QWidget* parent = nullptr);
    int index() const { return index_; }
    void setWindowVisible(bool visible);
    void setWindowActive(bool active);
    void setReduceMotion(bool reduce);
    bool running() const { return timer_.isActive(); }
    // The moment the emblem shows now.
    double moment() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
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
    double frozenAt_ = 0;
    QTimer timer_;
};

} // namespace vorn
