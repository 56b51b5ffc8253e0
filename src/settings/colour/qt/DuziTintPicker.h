#pragma once
// Chooses a tint, the colour a symbol is drawn in: a round swatch of the current tint that opens a
// popover of the nine preset tints (and, when the owner allows a free colour, the wheel, the shade
// strip and the code above them), and a "Default" button. The picker holds no tint of its own: the
// owner stores each choice and passes it back. Hosted as
//     DuziTintPickerModel model;
//     model.selection = slot.tint; model.customColor = slot.tintCustom; model.defaultTint = DuziTint::white;
//     model.onSelect = [..](DuziTint t) { ...store t... };
//     model.onCustomColorChange = [..](const std::string& code) { ...store code... }; // optional
//     auto* picker = new DuziTintPicker(model, parent);
//     ... after storing: picker->setSelection(slot.tint, slot.tintCustom);

#include "settings/colour/DuziTintPickerModel.h"
#include "settings/colour/qt/DuziColourPopover.h"
#include "kit/qt/KitWidget.h"

#include <QPointer>

namespace vorn {

class DuziPresetDots;
class DuziRoundSwatch;
class VDButton;

class DuziTintPicker : public KitWidget {
public:
    DuziTintPicker(DuziTintPickerModel model, QWidget* parent = nullptr);
    ~DuziTintPicker() override;

    void setSelection(DuziTint selection, std::string customColor);
    const DuziTintPickerModel& model() const { return model_; }
    void open();
    bool isOpen() const { return popover_ != nullptr; }
    DuziColourPopover* popover() const { return popover_; }
    VDButton* defaultButton() const { return default_; }
    DuziRoundSwatch* swatch() const { return swatch_; }
    QSize sizeHint() const override;

private:
    void refresh();
    Rgba secondary() const;
    DuziTintPickerModel model_;
    DuziRoundSwatch* swatch_;
    VDButton* default_;
    QPointer<DuziColourPopover> popover_;
};

} // namespace vorn
