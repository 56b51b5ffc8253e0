#pragma once
// A row that does something rather than hold a value (report a problem, open a help sheet, reset the
// setup): a tinted icon tile, title and caption, and an action pill or a round chevron. While hovered
// it shows the pointing hand; the cursor is given back once, on leaving or when the row goes away
// under the pointer. It is one Tab stop; Space or Return does what a click does.

#include "kit/FineTuneGroup.h"
#include "kit/qt/KitWidget.h"

#include <functional>
#include <memory>
#include <optional>

namespace vorn {

class DuziSupportRow : public KitWidget {
public:
    DuziSupportRow(QString title, QString caption, QString symbol, QColor tint, QWidget* parent = nullptr);
    ~DuziSupportRow() override;

    void setDestructive(bool destructive) { destructive_ = destructive; update(); }
    void setActionTitle(std::optional<QString> title) { actionTitle_ = std::move(title); update(); }
    void setAction(std::function<void()> action) { action_ = std::move(action); }

    QSize sizeHint() const override { return pixels(360, 54); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hoverChanged() override;
    bool keyActivate() override;
    std::optional<FocusRing> focusRing() const override { return FocusRing{QRectF(QPointF(0, 0), contentSize()), 10}; }
    void hideEvent(QHideEvent* event) override;

private:
    QString title_;
    QString caption_;
    QString symbol_;
    QColor tint_;
    bool destructive_ = false;
    bool pressed_ = false;
    std::optional<QString> actionTitle_;
    std::function<void()> action_;
    HoverCursor cursor_;
};

} // namespace vorn
