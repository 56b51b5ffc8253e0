#pragma once
// The card of the selected slot on the rings page: the slot's title and place with Done, the ring's
// name and symbol, and the slot editor below. Done and Escape (or Ctrl+period) close it; every
// change is written at once through the controller, and the card redraws from what it publishes.

#include "base/Subscription.h"
#include "settings/slots/DuziSlotQuickCard.h"
#include "kit/qt/KitWidget.h"
#include "settings/slots/qt/DuziSlotViewHosts.h"

#include <memory>

namespace vorn {

class DuziEditField;
class DuziKitLabel;
class DuziSlotEditorView;
class DuziSymbolButton;
class VDButton;

class DuziSlotCardView : public KitWidget {
public:
    DuziSlotCardView(DuziSlotEditorServices& services, DuziSlotViewHosts& hosts, Uuid groupID, DuziSlotIndex index,
                     DuziAction action, std::string position, std::function<void()> onDone, QWidget* parent = nullptr);
    ~DuziSlotCardView() override;

    DuziSlotQuickCard& model() { return *model_; }
    DuziSlotEditorView* editor() const { return editor_; }
    DuziEditField* nameField() const { return name_; }
    DuziSymbolButton* symbolButton() const { return symbol_; }
    VDButton* doneButton() const { return done_; }
    QString titleText() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void refresh();
    void place();
    double heightFor(double width) const;

    std::unique_ptr<DuziSlotQuickCard> model_;
    Subscription configuration_;
    DuziKitLabel* title_;
    DuziKitLabel* subtitle_;
    VDButton* done_;
    DuziKitLabel* ringLabel_;
    DuziSymbolButton* symbol_;
    DuziEditField* name_;
    DuziSlotEditorView* editor_;
    double placedHeight_ = 0;
};

} // namespace vorn
