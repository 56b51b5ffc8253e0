#pragma once
// What lies beneath the preview's ring on its card (the card's plate, the desktop picture and its
// shades), handed to the ring to paint under its frames: the ring is then opaque, and a frame that
// changes a few of its pixels (a pulsing hub, a light) repaints only those, not the card's layers
// under them as well.

#include <QImage>
#include <QRect>

#include <functional>

class QPainter;
class QWidget;

namespace vorn {

class LayerView;

class DuziPreviewGround {
public:
    // `ring` is a child of `card`; `paintCard` paints the card's own pixels (without its children).
    // Both outlive this.
    DuziPreviewGround(QWidget& card, LayerView& ring, std::function<void(QPainter&)> paintCard)
        : card_(card), ring_(ring), paintCard_(std::move(paintCard))
    {
    }

    // After the ring's place or what lies beneath it may have changed. The layers beneath change only
    // with the card's size, the desktop picture (`pictureKey`) and the card being revealed: they are
    // painted again when one of those did, and cut to the ring's place when that moved. Where they are
    // not opaque (past the card's edge, in its rounded corners) the ring is masked away.
    void follow(qint64 pictureKey, bool revealed);

private:
    struct Made {
        QSize size;
        qreal ratio = 0;
        qint64 picture = 0;
        bool revealed = false;
        friend bool operator==(const Made&, const Made&) = default;
    };
    QImage paintBeneath() const;

    QWidget& card_;
    LayerView& ring_;
    std::function<void(QPainter&)> paintCard_;
    QImage beneath_; // the card's layers under the ring, in device pixels
    Made made_;
    QRect area_;     // the ring's place its ground was cut for
    bool painting_ = false;
};

} // namespace vorn
