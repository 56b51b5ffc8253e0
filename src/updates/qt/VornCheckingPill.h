#pragma once
// The sign that a check runs: a 26-point capsule with the turning arrows and a short text, through
// which a band of light sweeps every 1.25 s. It keeps moving under reduced motion (it is the only
// sign that something is happening) and repaints at most 30 times a second while shown.

#include "kit/qt/KitWidget.h"

#include <QFont>
#include <QImage>

class QTimer;

namespace vorn {

class VornCheckingPill : public KitWidget {
public:
    static constexpr int kFramesPerSecond = 30;

    explicit VornCheckingPill(QString text, QWidget* parent = nullptr);

    void setText(QString text);
    QString text() const { return text_; }
    QSize sizeHint() const override;
    bool ticking() const;
    // One frame at the controls' clock.
    void paintFrame(QPainter& painter) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QFont textFont() const;

    QString text_;
    QTimer* frames_;
    // What the kept pictures under and over the moving band and arrows were drawn for.
    struct PillKey {
        QSize pixels;
        double ratio = 0;
        bool dark = false;
        QString text;
        QFont font;
        bool operator==(const PillKey&) const = default;
    };
    mutable PillKey pillKey_;
    mutable QImage under_;
    mutable QImage over_;
};

} // namespace vorn
