#include "settings/colour/qt/DuziTintPicker.h"

#include "base/HexColour.h"
#include "settings/colour/qt/DuziColourPopover.h"
#include "settings/colour/qt/DuziRoundSwatch.h"
#include "kit/ContentScale.h"
#include "kit/KitColour.h"
#include "kit/qt/VDButton.h"

#include <QHBoxLayout>

namespace vorn {

DuziTintPicker::DuziTintPicker(DuziTintPickerModel model, QWidget* parent) : KitWidget(parent), model_(std::move(model))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(static_cast<int>(toPixels(12 - 7)));
    swatch_ = new DuziRoundSwatch([this] { open(); }, this);
    swatch_->setAccessibleName("Colour");
    default_ = new VDButton(VDButton::Style::pill, "Default", this);
    default_->setAccessibleName("Default");
    default_->setAction([this] { model_.defaultChosen(); });
    row->addWidget(swatch_);
    row->addWidget(default_);
    refresh();
}

DuziTintPicker::~DuziTintPicker()
{
    if (popover_) popover_->onClosed = nullptr;
}

QSize DuziTintPicker::sizeHint() const
{
    return QSize(swatch_->sizeHint().width() + static_cast<int>(toPixels(5)) + default_->sizeHint().width(),
                 std::max(swatch_->sizeHint().height(), default_->sizeHint().height()));
}

Rgba DuziTintPicker::secondary() const
{
    const Rgba ink = tint(environment().dark, 1);
    return {ink.red, ink.green, ink.blue, 1};
}

void DuziTintPicker::setSelection(DuziTint selection, std::string customColor)
{
    model_.selection = selection;
    model_.customColor = std::move(customColor);
    refresh();
}

void DuziTintPicker::refresh()
{
    const Rgba shown = model_.selectedColour(secondary());
    swatch_->setColour(shown);
    swatch_->setOpen(isOpen());
    const QString code = QString::fromStdString(hexColour(shown));
    swatch_->setToolTip("Colour " + code);
    default_->setEnabled(model_.defaultEnabled());
    if (popover_) popover_->refresh();
}

void DuziTintPicker::open()
{
    if (popover_) return;
    std::vector<DuziPresetDots::Dot> dots;
    for (DuziTint t : DuziTintPickerModel::presetTints()) {
        DuziTintPickerModel preset;
        preset.selection = t;
        dots.push_back({preset.selectedColour(secondary()), QString::fromStdString(DuziTintPickerModel::label(t)),
                        [this, t] { model_.presetChosen(t); }});
    }
    auto* presets = new DuziPresetDots(std::move(dots));
    Binding<Rgba> colour{[this] { return model_.selectedColour(secondary()); },
                         [this](Rgba picked) { model_.customPicked(picked); }};
    popover_ = new DuziColourPopover(colour, model_.offersCustom(), presets, this);
    popover_->onClosed = [this] { swatch_->setOpen(false); };
    popover_->open();
    swatch_->setOpen(true);
}

} // namespace vorn
