#pragma once
// The column beside the preview on the look sub-tabs (Design, Material, Layout, Hover, Animation):
// the section's cards and, under all but Animation, "Reset ring appearance" at the bottom. Controls
// redraw from every published configuration; the cards are built again only when what they show
// changes shape (another design, material, hover look, which rows show), never during a drag.
// Cards made after the reset button join the window's Tab order behind it; after every build the
// button is moved back behind them, so Tab follows the column from top to bottom.

#include "settings/general/qt/DuziPageStack.h"
#include "settings/look/qt/DuziLookContext.h"

#include "base/Subscription.h"

#include <memory>
#include <string>

namespace vorn {

class VDButton;

class DuziLookColumn : public KitWidget {
public:
    static constexpr double kMinimumHeight = 415;

    // `section`: 0 Design, 1 Material, 2 Layout, 3 Hover, 4 Animation (any other: Design).
    DuziLookColumn(DuziLookContext context, int section, QWidget* parent = nullptr);
    ~DuziLookColumn() override;

    int section() const { return section_; }
    VDButton* resetButton() const { return reset_; }
    DuziPageStack* stack() const { return stack_; }
    // Redraws the controls, rebuilding the cards when their shape changed.
    void refresh();
    double heightFor(double width) const;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;

private:
    std::string shapeKey() const;
    void build();
    void place();
    void announceAnchors(bool shown);
    void keepResetLastInTabOrder();
    DuziLookContext context_;
    int section_;
    DuziPageStack* stack_ = nullptr;
    VDButton* reset_ = nullptr;
    std::vector<std::function<void()>> refreshers_;
    std::string shape_;
    std::vector<Subscription> watches_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool replayed_ = false;
    std::vector<std::string> announced_;
};

} // namespace vorn
