#pragma once
// The icon chooser of the slot editor drawn with the settings kit, in its row form (label and chip,
// then the source picker across the row) and its stacked form (chip and picker, the picture buttons,
// the colour picker). It draws DuziIconChooser and forwards the clicks; the popouts it asks for are
// made by the settings window through the presenter in its services.

#include "icons/DuziIconChooser.h"
#include "model/DuziConfiguration.h"
#include "kit/qt/KitWidget.h"

#include <memory>

namespace vorn {

class DuziIconChip;
class DuziFieldLabel;
class DuziKitLabel;
class DuziSegmentedPicker;
class VDButton;

class DuziIconChooserView : public KitWidget {
public:
    DuziIconChooserView(DuziAction live, DuziConfiguration config, DuziIconChooser::Edit edit, DuziIconChooserServices services,
                        bool asRow, bool includesColour, QWidget* parent = nullptr);
    ~DuziIconChooserView() override;

    void setLive(const DuziAction& live);
    DuziIconChooser& model() { return *model_; }
    DuziIconChip* chip() const { return chip_; }
    DuziSegmentedPicker* sourcePicker() const { return picker_; }
    VDButton* chooseAnotherButton() const { return chooseAnother_; }
    VDButton* removeButton() const { return remove_; }
    DuziSegmentedPicker* colourPicker() const { return colourPicker_; }
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void place();

    std::unique_ptr<DuziIconChooser> model_;
    DuziConfiguration config_;
    DuziIconChooser::Edit edit_;
    bool asRow_;
    bool includesColour_;
    std::vector<DuziIconSourceKind> options_;
    DuziKitLabel* label_ = nullptr;
    DuziIconChip* chip_ = nullptr;
    DuziSegmentedPicker* picker_ = nullptr;
    VDButton* chooseAnother_ = nullptr;
    VDButton* remove_ = nullptr;
    DuziFieldLabel* colourLabel_ = nullptr;
    DuziSegmentedPicker* colourPicker_ = nullptr;
    bool rebuildQueued_ = false;
};

} // namespace vorn
