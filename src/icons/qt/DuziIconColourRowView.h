#pragma once
// The colour row of the slot editor, drawn with the settings kit: the label "Colour", the picker of
// the four colour modes and the caption of the current one; nothing for a symbol. The stacked icon
// chooser uses the bare picker. The rules are DuziIconColourRow's.

#include "icons/DuziIconColourRow.h"
#include "kit/qt/KitWidget.h"

namespace vorn {

class DuziKitLabel;
class DuziSegmentedPicker;

// The picker over the four choices, bound to the slot through `live` and `edit`.
DuziSegmentedPicker* makeIconColourPicker(std::function<DuziAction()> live, DuziIconColourRow::Edit edit, bool fills,
                                          QWidget* parent = nullptr);

class DuziIconColourRowView : public KitWidget {
public:
    DuziIconColourRowView(DuziAction live, DuziConfiguration config, DuziIconColourRow::Edit edit, QWidget* parent = nullptr);

    // The host hands the slot back after each edit and when it changes elsewhere.
    void setLive(const DuziAction& live);
    DuziSegmentedPicker* picker() const { return picker_; }
    QString caption() const;
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    bool stacks(double width) const;
    double heightAt(double width) const;

    DuziAction live_;
    DuziConfiguration config_;
    DuziKitLabel* label_;
    DuziSegmentedPicker* picker_;
    DuziKitLabel* caption_;
    bool stacked_ = false;
};

} // namespace vorn
