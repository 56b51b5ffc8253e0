#pragma once
// The colour popover: the hue wheel, the shade strip and the colour code over one colour, and an
// optional row under them (preset colours). A frameless pop-up window over its anchor that closes on
// a click outside it. It keeps no colour: it reads and writes its binding.

#include "base/Rgba.h"
#include "kit/ControlModels.h"
#include "kit/VornLook.h"
#include "kit/qt/KitWidget.h"

#include <functional>

namespace vorn {

class DuziColourCode;
class DuziHueWheel;
class DuziShadeStrip;

class DuziColourPopover : public KitWidget {
public:
    // `pickers` false: only the extra row (a tint picker without a free colour).
    DuziColourPopover(Binding<Rgba> colour, bool pickers, QWidget* extraRow, QWidget* anchor);

    // Shows it above the anchor (below when there is no room above), centred on it.
    void open();
    // Draws the owner's colour again in every picker.
    void refresh();
    std::function<void()> onClosed;

    DuziHueWheel* wheel() const { return wheel_; }
    DuziShadeStrip* strip() const { return strip_; }
    DuziColourCode* code() const { return code_; }
    // The window look the popover's backdrop follows, read from where it opened.
    VornLook windowLook() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* anchor_;
    DuziHueWheel* wheel_ = nullptr;
    DuziShadeStrip* strip_ = nullptr;
    DuziColourCode* code_ = nullptr;
};

} // namespace vorn
