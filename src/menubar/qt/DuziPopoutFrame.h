#pragma once
// The help sheets' frame: a square glass panel 580 across with a header (round symbol badge, title,
// one-line subtitle, Done) over a scrolling column of the sheet's content. Return presses Done and
// Escape closes the sheet as well; both call `onClose`. Its shadow (black 0.5 dark / 0.22 light,
// radius 30, 14 down) falls outside the panel, so the layer that holds the sheet paints it.

#include "kit/qt/KitShadowCaster.h"
#include "kit/qt/KitWidget.h"

#include <functional>

class QScrollArea;
class QVBoxLayout;

namespace vorn {

class Scheduler;
class VDButton;

class DuziPopoutFrame : public KitWidget, public KitShadowCaster {
public:
    static constexpr int side = 580;

    DuziPopoutFrame(QString title, QString subtitle, QString symbol, std::function<void()> onClose,
                    Scheduler* scheduler = nullptr, QWidget* parent = nullptr);

    // The column the sheet's content goes into, spacing 10.
    void addContent(QWidget* widget);
    QScrollArea* scrollArea() const { return scroll_; }
    QSize sizeHint() const override { return QSize(side, side); }
    QString title() const { return title_; }
    std::optional<KitCastShadow> castShadow() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    static constexpr int headerHeight = 22 + 40 + 16;

    QString title_, subtitle_, symbol_;
    std::function<void()> onClose_;
    VDButton* done_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* column_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
};

} // namespace vorn
