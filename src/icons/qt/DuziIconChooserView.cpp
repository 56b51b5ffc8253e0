#include "icons/qt/DuziIconChooserView.h"

#include "icons/qt/DuziIconChip.h"
#include "icons/qt/DuziIconColourRowView.h"
#include "kit/ContentScale.h"
#include "kit/ControlModels.h"
#include "kit/qt/DuziFieldLabel.h"
#include "kit/qt/DuziKitLabel.h"
#include "kit/qt/DuziSegmentedPicker.h"
#include "kit/qt/KitPainter.h"
#include "kit/qt/VDButton.h"

#include <QMetaObject>

#include <algorithm>
#include <cmath>

namespace vorn {
namespace {

constexpr double kLabelBlock = 78;
constexpr double kGap = 10;
constexpr double kSpacing = 8;
constexpr double kPadding = 6;

int px(double units) { return static_cast<int>(std::lround(toPixels(units))); }

double contentHeight(const QWidget* widget) { return toContent(widget->sizeHint().height()); }
double contentWidth(const QWidget* widget) { return toContent(widget->sizeHint().width()); }

int densityIndex(VDDensity density)
{
    return density == VDDensity::compact ? 0 : density == VDDensity::wide ? 2 : 1;
}

} // namespace

DuziIconChooserView::DuziIconChooserView(DuziAction live, DuziConfiguration config, DuziIconChooser::Edit edit,
                                         DuziIconChooserServices services, bool asRow, bool includesColour, QWidget* parent)
    : KitWidget(parent), config_(std::move(config)), edit_(edit), asRow_(asRow), includesColour_(includesColour)
{
    model_ = std::make_unique<DuziIconChooser>(std::move(live), std::move(edit), std::move(services));
    rebuild();
}

DuziIconChooserView::~DuziIconChooserView() = default;

void DuziIconChooserView::setLive(const DuziAction& live)
{
    model_->setLive(live);
    // Later: the change may come from a click on a control this replaces.
    if (rebuildQueued_) return;
    rebuildQueued_ = true;
    QMetaObject::invokeMethod(this, [this] {
        rebuildQueued_ = false;
        rebuild();
    }, Qt::QueuedConnection);
}

void DuziIconChooserView::rebuild()
{
    for (QWidget* widget : std::initializer_list<QWidget*>{label_, chip_, picker_, chooseAnother_, remove_, colourLabel_, colourPicker_})
        delete widget;
    label_ = nullptr;
    chooseAnother_ = remove_ = nullptr;
    colourLabel_ = nullptr;
    colourPicker_ = nullptr;
    DuziIconChooser& m = *model_;

    if (asRow_) {
        label_ = new DuziKitLabel(QStringLiteral("Icon"), shownAs(environment().density == VDDensity::compact ? 14 : 15), 500, 246, 30, this);
        label_->setLetterSpacing(-0.154);
    }
    chip_ = new DuziIconChip(this);
    chip_->setSlot(m.live(), config_);
    chip_->setToolTip(qs(m.chipHelp()));
    chip_->setAction([this] { model_->reopenCurrentSource(); });

    options_ = m.sourceOptions();
    QStringList titles;
    for (DuziIconSourceKind source : options_) titles << qs(std::string(title(source)));
    picker_ = new DuziSegmentedPicker(
        Binding<int>{[this] {
                         const auto selected = model_->selectedOption();
                         if (!selected) return -1;
                         return static_cast<int>(std::ranges::find(options_, *selected) - options_.begin());
                     },
                     [this](int index) {
                         if (index >= 0 && index < static_cast<int>(options_.size())) model_->choose(options_[index]);
                     }},
        titles, this);

    if (m.showsPictureButtons()) {
        chooseAnother_ = new VDButton(VDButton::Style::pill, QStringLiteral("Choose another…"), this);
        chooseAnother_->setAction([this] { model_->choosePNG(); });
        remove_ = new VDButton(VDButton::Style::pill, QStringLiteral("Remove"), this);
        remove_->setAction([this] { model_->removePicture(); });
    }
    if (!asRow_ && m.showsColour(includesColour_)) {
        colourLabel_ = new DuziFieldLabel(QStringLiteral("Colour"), this);
        colourPicker_ = makeIconColourPicker([this] { return model_->live(); }, edit_, false, this);
    }
    for (QWidget* widget : std::initializer_list<QWidget*>{label_, chip_, picker_, chooseAnother_, remove_, colourLabel_, colourPicker_})
        if (widget) widget->show();
    updateGeometry();
    place();
}

QSize DuziIconChooserView::sizeHint() const
{
    const double lineHeight = std::max(DuziIconChip::side, contentHeight(picker_));
    double height = lineHeight;
    if (chooseAnother_) height += kSpacing + contentHeight(chooseAnother_);
    if (colourPicker_) height += kSpacing + contentHeight(colourPicker_);
    if (asRow_) {
        height = std::max<double>(DuziIconChooser::minimumHeight(densityIndex(environment().density)), height + 2 * kPadding);
        return pixels(520, height);
    }
    double width = DuziIconChip::side + kSpacing + contentWidth(picker_);
    if (colourPicker_) width = std::max(width, 84 + kSpacing + contentWidth(colourPicker_));
    return pixels(width, height);
}

void DuziIconChooserView::resizeEvent(QResizeEvent*) { place(); }

void DuziIconChooserView::place()
{
    if (!picker_) return;
    const QSizeF size = contentSize();
    const double lineHeight = std::max(DuziIconChip::side, contentHeight(picker_));
    double y = asRow_ ? std::max(kPadding, (size.height() - toContent(sizeHint().height()) + 2 * kPadding) / 2) : 0;
    auto put = [](QWidget* widget, double x, double top, double width, double height) {
        widget->setGeometry(px(x), px(top), px(width), px(height));
    };
    if (asRow_) {
        const double labelWidth = std::min(kLabelBlock - kSpacing - DuziIconChip::side, contentWidth(label_));
        put(label_, 0, y + (lineHeight - contentHeight(label_)) / 2, labelWidth, contentHeight(label_));
        put(chip_, labelWidth + kSpacing, y + (lineHeight - DuziIconChip::side) / 2, DuziIconChip::side, DuziIconChip::side);
        const double pickerX = kLabelBlock + kGap;
        put(picker_, pickerX, y + (lineHeight - contentHeight(picker_)) / 2, std::max(10.0, size.width() - pickerX), contentHeight(picker_));
    } else {
        // Trailing aligned.
        const double pickerWidth = contentWidth(picker_);
        const double lineWidth = DuziIconChip::side + kSpacing + pickerWidth;
        const double x = size.width() - lineWidth;
        put(chip_, x, y + (lineHeight - DuziIconChip::side) / 2, DuziIconChip::side, DuziIconChip::side);
        put(picker_, x + DuziIconChip::side + kSpacing, y + (lineHeight - contentHeight(picker_)) / 2, pickerWidth, contentHeight(picker_));
    }
    y += lineHeight;
    if (chooseAnother_) {
        y += kSpacing;
        const double anotherWidth = contentWidth(chooseAnother_), removeWidth = contentWidth(remove_);
        const double x = asRow_ ? DuziIconChooser::pictureButtonsIndent : size.width() - anotherWidth - kSpacing - removeWidth;
        put(chooseAnother_, x, y, anotherWidth, contentHeight(chooseAnother_));
        put(remove_, x + anotherWidth + kSpacing, y, removeWidth, contentHeight(remove_));
        y += contentHeight(chooseAnother_);
    }
    if (colourPicker_) {
        y += kSpacing;
        const double pickerWidth = contentWidth(colourPicker_);
        const double x = size.width() - pickerWidth;
        put(colourPicker_, x, y, pickerWidth, contentHeight(colourPicker_));
        put(colourLabel_, x - kSpacing - 84, y + (contentHeight(colourPicker_) - contentHeight(colourLabel_)) / 2, 84,
            contentHeight(colourLabel_));
    }
}

} // namespace vorn
