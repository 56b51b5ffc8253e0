#pragma once
// A kit control over the preview card that keeps its own picture while it rests: the glass pills'
// shadows and rims cost more to draw than the card's every other layer, and the card is drawn again
// on every edit. The picture is drawn afresh when the control's size, scale, environment, enabled
// state or `look` (what its owner says it shows) changes; while the pointer is on it, its hover is
// fading, or a mouse event came less than 0.3 s ago, the control draws itself as usual; the picture
// is taken one event-loop turn after a paint found it missing or out of date.

#include "kit/qt/KitWidget.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include <functional>

namespace vorn {

template <class Control>
class DuziRestingPicture final : public Control {
public:
    template <class... Args>
    explicit DuziRestingPicture(Args&&... args) : Control(std::forward<Args>(args)...)
    {
        sinceInput_.start();
    }

    // What the control shows besides what this picture already follows; a change draws it again.
    void setLook(QString look)
    {
        if (look == look_) return;
        look_ = std::move(look);
        this->update();
    }
    // A further state of the control in which it must draw itself (a press, say).
    void setBusy(std::function<bool()> busy) { busy_ = std::move(busy); }
    // Whether the last paint came from the kept picture.
    bool drewKeptPicture() const { return drewKept_; }

protected:
    bool event(QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Enter:
        case QEvent::Leave:
        case QEvent::HoverEnter:
        case QEvent::HoverLeave:
        case QEvent::HoverMove:
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: sinceInput_.restart(); break;
        default: break;
        }
        return Control::event(event);
    }

    void paintEvent(QPaintEvent* event) override
    {
        drewKept_ = false;
        if (drawing_ || !resting()) {
            Control::paintEvent(event);
            return;
        }
        if (picture_.isNull() || !(key() == key_)) {
            // Drawn as usual this time; a widget cannot be drawn into a picture while it paints, so
            // the picture is taken a turn later, if the control is still at rest then.
            Control::paintEvent(event);
            if (!takeQueued_) {
                takeQueued_ = true;
                QTimer::singleShot(0, this, [this] { takePicture(); });
            }
            return;
        }
        QPainter painter(this);
        painter.drawPixmap(0, 0, picture_);
        drewKept_ = true;
    }

private:
    struct Key {
        QSize size;
        qreal ratio = 1;
        bool enabled = true;
        bool dark = true;
        VornMaterial material = VornMaterial::plain;
        double transparency = 0;
        bool inGlowCard = false;
        QString look;
        bool operator==(const Key&) const = default;
    };

    Key key() const
    {
        const KitEnvironment env = this->environment();
        return {this->size(), this->devicePixelRatioF(), this->isEnabled(), env.dark, env.material, env.transparency,
                env.inGlowCard, look_};
    }

    void takePicture()
    {
        takeQueued_ = false;
        if (!resting() || this->size().isEmpty()) return;
        const Key now = key();
        QPixmap picture(this->size() * now.ratio);
        picture.setDevicePixelRatio(now.ratio);
        picture.fill(Qt::transparent);
        drawing_ = true;
        this->render(&picture, QPoint(), QRegion(), QWidget::RenderFlags());
        drawing_ = false;
        picture_ = std::move(picture);
        key_ = now;
    }

    bool resting() const
    {
        // A control under a graphics effect (coming in or going) is moving, and drawn through the effect.
        return !this->hovering() && this->hoverAmount() <= 0 && sinceInput_.elapsed() >= 300 && !(busy_ && busy_()) &&
               !this->graphicsEffect();
    }

    QString look_;
    std::function<bool()> busy_;
    QElapsedTimer sinceInput_;
    QPixmap picture_;
    Key key_;
    bool drawing_ = false;
    bool takeQueued_ = false;
    bool drewKept_ = false;
};

} // namespace vorn
