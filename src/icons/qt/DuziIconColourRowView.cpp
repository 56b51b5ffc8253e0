#include "icons/qt/DuziIconColourRowView.h"

#include "kit/ContentScale.h"
#include "kit/ControlModels.h"
#include "kit/qt/DuziKitLabel.h"
#include "kit/qt/DuziSegmentedPicker.h"
#include "kit/qt/KitPainter.h"

#include <algorithm>
#include <cmath>

namespace vorn {
namespace {

constexpr double kLabelWidth = 78;
constexpr double kRowGap = 10;
constexpr double kTop = 6;
constexpr double kBottom = 10;
constexpr double kCaptionGap = 6;

int rowDensityIndex(VDDensity density)
{
    switch (density) {
    case VDDensity::compact: return 0;
    case VDDensity::normal: return 1;
    case VDDensity::wide: return 2;
    }
    return 1;
}

} // namespace

DuziSegmentedPicker* makeIconColourPicker(std::function<DuziAction()> live, DuziIconColourRow::Edit edit, bool fills,
                                          QWidget* parent)
{
    const auto& choices = DuziIconColourRow::colourChoices();
    QStringList titles;
    for (const auto& choice : choices) titles << qs(DuziIconColourRow::colourChoiceTitle(choice));
    auto* picker = new DuziSegmentedPicker(
        Binding<int>{[live, &choices] {
                         const auto current = live().iconColour;
                         const auto at = std::ranges::find(choices, current);
                         return static_cast<int>(at - choices.begin());
                     },
                     [edit, &choices](int index) {
                         if (index >= 0 && index < static_cast<int>(choices.size())) DuziIconColourRow::choose(edit, choices[index]);
                     }},
        titles, parent);
    picker->setSizePolicy(fills ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    return picker;
}

DuziIconColourRowView::DuziIconColourRowView(DuziAction live, DuziConfiguration config, DuziIconColourRow::Edit edit,
                                             QWidget* parent)
    : KitWidget(parent), live_(std::move(live)), config_(std::move(config))
{
    label_ = new DuziKitLabel(QString::fromUtf8(DuziIconColourRow::label.data(), DuziIconColourRow::label.size()),
                              shownAs(15), 500, 246, 30, this);
    label_->setLetterSpacing(-0.154);
    picker_ = makeIconColourPicker([this] { return live_; }, std::move(edit), true, this);
    caption_ = new DuziKitLabel(caption(), shownAs(12), 400, 178, 106, this);
    caption_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setVisible(DuziIconColourRow::isShown(live_));
}

QString DuziIconColourRowView::caption() const
{
    return qs(DuziIconColourRow::caption(live_.iconColour, config_.iconColour));
}

void DuziIconColourRowView::setLive(const DuziAction& live)
{
    live_ = live;
    caption_->setText(caption());
    picker_->update();
    setVisible(DuziIconColourRow::isShown(live_));
}

bool DuziIconColourRowView::stacks(double width) const
{
    // The four modes need more room than a narrow card leaves beside the label: then the picker goes
    // under the label at the row's whole width instead of running past the card's edge.
    return toContent(picker_->sizeHint().width()) > width - (kLabelWidth + kRowGap);
}

double DuziIconColourRowView::heightAt(double width) const
{
    const double pickerHeight = toContent(picker_->sizeHint().height());
    const double captionHeight = toContent(caption_->sizeHint().height());
    const double labelRow = stacks(width) ? toContent(label_->sizeHint().height()) + kCaptionGap : 0;
    return std::max<double>(DuziIconColourRow::minimumHeight(rowDensityIndex(environment().density)),
                            kTop + labelRow + pickerHeight + kCaptionGap + captionHeight + kBottom);
}

QSize DuziIconColourRowView::sizeHint() const
{
    const double across = width() > 0 ? contentSize().width() : 520;
    return pixels(520, heightAt(across));
}

int DuziIconColourRowView::heightForWidth(int width) const
{
    return static_cast<int>(std::ceil(toPixels(heightAt(toContent(width)))));
}

void DuziIconColourRowView::resizeEvent(QResizeEvent*) { place(); }

void DuziIconColourRowView::place()
{
    const QSizeF size = contentSize();
    const double pickerHeight = toContent(picker_->sizeHint().height());
    double pickerX = kLabelWidth + kRowGap;
    double pickerTop = kTop;
    const bool stacked = stacks(size.width());
    if (stacked != stacked_) {
        stacked_ = stacked;
        updateGeometry(); // the row's height follows
    }
    if (stacked) {
        const double labelHeight = toContent(label_->sizeHint().height());
        label_->setGeometry(0, static_cast<int>(toPixels(kTop)), static_cast<int>(toPixels(size.width())),
                            static_cast<int>(toPixels(labelHeight)));
        pickerX = 0;
        pickerTop = kTop + labelHeight + kCaptionGap;
    } else {
        label_->setGeometry(0, static_cast<int>(toPixels(kTop)), static_cast<int>(toPixels(kLabelWidth)),
                            static_cast<int>(toPixels(pickerHeight)));
    }
    picker_->setGeometry(static_cast<int>(toPixels(pickerX)), static_cast<int>(toPixels(pickerTop)),
                         static_cast<int>(toPixels(std::max(10.0, size.width() - pickerX))), static_cast<int>(toPixels(pickerHeight)));
    const double captionTop = pickerTop + pickerHeight + kCaptionGap;
    caption_->setGeometry(0, static_cast<int>(toPixels(captionTop)), width(), caption_->sizeHint().height());
}

} // namespace vorn
