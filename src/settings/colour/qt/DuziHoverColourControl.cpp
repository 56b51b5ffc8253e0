#include "settings/colour/qt/DuziHoverColourControl.h"

#include "base/HexColour.h"
#include "settings/colour/qt/DuziColourPopover.h"
#include "settings/colour/qt/DuziHueBar.h"
#include "settings/colour/qt/DuziRoundSwatch.h"
#include "kit/ContentScale.h"
#include "kit/qt/VDButton.h"

namespace vorn {

DuziHoverColourControl::DuziHoverColourControl(DuziHoverColourModel model, std::vector<DuziGlowColour> presets,
                                               DuziHoverColourActions actions, QWidget* parent)
    : KitWidget(parent), model_(std::move(model)), presets_(std::move(presets)), actions_(std::move(actions))
{
    default_ = new VDButton(VDButton::Style::pill, "Default", this);
    default_->setAccessibleName("Default");
    default_->setAction([this] {
        if (actions_.onDefault) actions_.onDefault();
    });
    rebuildFace();
}

DuziHoverColourControl::~DuziHoverColourControl()
{
    if (popover_) popover_->onClosed = nullptr;
}

QSize DuziHoverColourControl::sizeHint() const
{
    const QWidget* face = bar_ ? static_cast<const QWidget*>(bar_) : swatch_;
    const int gap = static_cast<int>(toPixels(bar_ ? 12 : 12 - 7));
    return QSize(face->sizeHint().width() + gap + default_->sizeHint().width(),
                 std::max(face->sizeHint().height(), default_->sizeHint().height()));
}

void DuziHoverColourControl::rebuildFace()
{
    if (popover_) popover_->close();
    delete bar_;
    delete swatch_;
    bar_ = nullptr;
    swatch_ = nullptr;
    if (model_.prismFace()) {
        Binding<Rgba> hue{[this] { return model_.prismColour(); },
                          [this](Rgba picked) {
                              if (actions_.onPrismHue) actions_.onPrismHue(DuziHoverColourModel::hueOf(picked));
                          }};
        bar_ = new DuziHueBar(hue, 112, 12, this);
        bar_->show();
    } else {
        swatch_ = new DuziRoundSwatch([this] { open(); }, this);
        swatch_->setAccessibleName("Light colour");
        swatch_->show();
    }
    setFixedSize(sizeHint());
    refresh();
}

void DuziHoverColourControl::setModel(DuziHoverColourModel model)
{
    const bool facePrism = model_.prismFace();
    model_ = std::move(model);
    if (model_.prismFace() != facePrism) rebuildFace();
    else refresh();
}

void DuziHoverColourControl::refresh()
{
    QWidget* face = bar_ ? static_cast<QWidget*>(bar_) : swatch_;
    const QSize faceSize = face->sizeHint();
    const int top = (height() - faceSize.height()) / 2;
    face->setGeometry(0, std::max(0, top), faceSize.width(), faceSize.height());
    const int gap = static_cast<int>(toPixels(bar_ ? 12 : 12 - 7));
    const QSize pill = default_->sizeHint();
    default_->setGeometry(faceSize.width() + gap, (height() - pill.height()) / 2, pill.width(), pill.height());
    default_->setEnabled(model_.defaultEnabled());
    if (bar_) {
        bar_->update();
        return;
    }
    const QString code = QString::fromStdString(hexColour(model_.lightColour()));
    swatch_->setColour(model_.lightColour());
    swatch_->setToolTip("Light colour " + code);
    swatch_->setOpen(isOpen());
    if (dots_) dots_->setDots(presetDots()); // the design's own colour follows the design
    if (popover_) popover_->refresh();
}

std::vector<DuziPresetDots::Dot> DuziHoverColourControl::presetDots()
{
    std::vector<DuziPresetDots::Dot> dots;
    for (DuziGlowColour c : presets_)
        dots.push_back({model_.presetFill(c), QString::fromStdString(DuziHoverColourModel::presetLabel(c)), [this, c] {
                            if (actions_.onPreset) actions_.onPreset(c);
                        }});
    return dots;
}

void DuziHoverColourControl::open()
{
    if (popover_ || !swatch_) return;
    auto* presets = new DuziPresetDots(presetDots());
    dots_ = presets;
    Binding<Rgba> colour{[this] { return model_.lightColour(); },
                         [this](Rgba picked) {
                             if (actions_.onCustom) actions_.onCustom(hexColour(picked));
                         }};
    popover_ = new DuziColourPopover(colour, true, presets, swatch_);
    popover_->onClosed = [this] {
        if (swatch_) swatch_->setOpen(false);
    };
    popover_->open();
    swatch_->setOpen(true);
}

} // namespace vorn
