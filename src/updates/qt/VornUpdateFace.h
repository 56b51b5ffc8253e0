#pragma once
// The update button's face: a glossy capsule with the title, a light streak circling its border once
// every 3 seconds and a faint dot grid drifting under a turning sweep. It draws what
// VornUpdateFaceLook says for the title, the hover amount, the scheme and the time; it repaints at
// most 30 times a second while shown and holds still under reduced motion.

#include "kit/qt/KitWidget.h"
#include "updates/VornUpdateFaceLook.h"

#include <QImage>
#include <QStaticText>

#include <functional>

class QTimer;

namespace vorn {

class VornUpdateFace : public KitWidget {
public:
    static constexpr int framesPerSecond = 30;

    explicit VornUpdateFace(QString title, QWidget* parent = nullptr);

    void setTitle(QString title);
    QString title() const { return title_; }
    // 0 at rest, 1 with the pointer over the button.
    void setHover(double hover);
    void setReduceMotion(bool reduceMotion);
    // Seconds on the absolute clock every face shares; the wall clock unless a test sets one.
    void setClock(std::function<double()> clock) { clock_ = std::move(clock); }

    QSize sizeHint() const override;
    // Draws one frame at the clock's time (what a repaint does).
    void paintFrame(QPainter& painter) const;

protected:
    // The hover a frame is about to draw with, without asking for another frame.
    void holdHover(double hover) { hover_ = hover; }
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void followMotion();
    QFont titleFont() const;
    void paintUnder(QPainter& p, const QRectF& face, const QPainterPath& outline, const VornUpdateFaceInks& inks,
                    const VornUpdateFaceHoverLook& look, bool dark) const;
    void paintOver(QPainter& p, const QRectF& face, const VornUpdateFaceInks& inks, const VornUpdateFaceHoverLook& look) const;

    // What the kept pictures under and over the moving dots and streak were drawn for.
    struct FaceKey {
        QSize pixels;
        double ratio = 0;
        double hover = -1;
        bool dark = false;
        QString title;
        bool operator==(const FaceKey&) const = default;
    };

    QString title_;
    double hover_ = 0;
    bool reduceMotion_ = false;
    std::function<double()> clock_;
    QTimer* frames_ = nullptr;
    mutable QImage dots_;
    mutable QImage dotsMask_; // the capsule's coverage over the dot field
    mutable FaceKey faceKey_;
    mutable QImage faceUnder_;
    mutable QImage faceOver_;
    mutable QStaticText titleText_;
};

} // namespace vorn
