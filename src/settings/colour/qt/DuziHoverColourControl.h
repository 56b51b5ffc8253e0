#pragma once
// The light colour of the slot under the pointer: for the prism hover look a hue bar, for every other
// look a round swatch that opens the colour popover with preset colours; beside either a "Default"
// button. It changes nothing itself: every choice goes to its owner's callbacks, and the owner passes
// the stored look back with setModel.

#include "settings/colour/DuziHoverColourModel.h"
#include "settings/colour/qt/DuziColourPopover.h"
#include "settings/colour/qt/DuziRoundSwatch.h"
#include "kit/qt/KitWidget.h"

#include <QPointer>

#include <functional>
#include <vector>

namespace vorn {

class DuziHueBar;
class DuziRoundSwatch;
class VDButton;

struct DuziHoverColourActions {
    std::function<void(DuziGlowColour)> onPreset;
    std::function<void(const std::string&)> onCustom;
    std::function<void()> onDefault;
    std::function<void(double)> onPrismHue;
};

class DuziHoverColourControl : public KitWidget {
public:
    DuziHoverColourControl(DuziHoverColourModel model, std::vector<DuziGlowColour> presets, DuziHoverColourActions actions,
                           QWidget* parent = nullptr);
    ~DuziHoverColourControl() override;

    void setModel(DuziHoverColourModel model);
    const DuziHoverColourModel& model() const { return model_; }
    void open();
    bool isOpen() const { return popover_ != nullptr; }
    DuziColourPopover* popover() const { return popover_; }
    VDButton* defaultButton() const { return default_; }
    DuziHueBar* hueBar() const { return bar_; }
    DuziRoundSwatch* swatch() const { return swatch_; }
    QSize sizeHint() const override;

private:
    void rebuildFace();
    void refresh();
    std::vector<DuziPresetDots::Dot> presetDots();
    DuziHoverColourModel model_;
    std::vector<DuziGlowColour> presets_;
    DuziHoverColourActions actions_;
    DuziHueBar* bar_ = nullptr;
    DuziRoundSwatch* swatch_ = nullptr;
    VDButton* default_;
    QPointer<DuziColourPopover> popover_;
    QPointer<DuziPresetDots> dots_;
};

} // namespace vorn
