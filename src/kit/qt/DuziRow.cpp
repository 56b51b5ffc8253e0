#include "kit/qt/DuziRow.h"

#include "kit/ContentScale.h"
#include "kit/ControlModels.h"
#include "kit/DuziSearchJump.h"
#include "kit/KitColour.h"
#include "kit/SearchAnchorId.h"
#include "kit/qt/DuziSliderTrack.h"
#include "kit/qt/KitAccessible.h"
#include "kit/qt/KitPainter.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace vorn {

namespace {

constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

} // namespace

DuziRow::DuziRow(QString title, std::optional<QString> caption, QWidget* control, QWidget* parent)
    : KitWidget(parent), title_(std::move(title)), caption_(std::move(caption)), control_(control)
{
    if (control_) control_->setParent(this);
    // A control the owner left unnamed reads as the row: its title as the name and its caption as the
    // description, as a screen reader announces a labelled control. (The row itself keeps no name, so
    // a search by name still finds the control.)
    QWidget* named = control_;
    if (auto* slider = dynamic_cast<DuziSliderControl*>(control_)) named = slider->track();
    if (named && named->accessibleName().isEmpty()
        && (dynamic_cast<KitAccessibleSource*>(named) || dynamic_cast<DuziSliderTrack*>(named))) {
        named->setAccessibleName(title_);
        if (named->accessibleDescription().isEmpty()) named->setAccessibleDescription(caption_.value_or(QString()));
    }
}

DuziRow::~DuziRow()
{
    if (jump_ && !registered_.empty()) jump_->disappeared(registered_);
}

void DuziRow::setSearchJump(DuziSearchJump* jump)
{
    if (jump_ && !registered_.empty()) jump_->disappeared(registered_);
    registered_.clear();
    jump_ = jump;
    if (jump_ && isVisible()) {
        registered_ = anchorId();
        jump_->appeared(registered_);
    }
}

std::string DuziRow::anchorId() const
{
    return searchAnchorId(title_.toStdString(), false, environment().searchScope);
}

DuziRowLayout DuziRow::layoutNow() const
{
    DuziRowLayout layout = layout_;
    layout.wordsLimit = environment().captionLimit;
    return layout;
}

RowSubviews DuziRow::subviews() const
{
    const VDDensity density = environment().density;
    const QFont titleFont = kitFont(this, rowTitleSize(density), 500);
    const QFont captionFont = kitFont(this, shownAs(12), 400);
    const QString title = title_;
    const std::optional<QString> caption = caption_;
    const QWidget* device = this;
    auto label = [=](std::optional<double> width) -> RowSize {
        const QFontMetricsF titleMetrics(titleFont, device);
        const QFontMetricsF captionMetrics(captionFont, device);
        const double wrap = width ? std::max(*width, 1.0) : 1e6;
        QRectF t = titleMetrics.boundingRect(QRectF(0, 0, wrap, 1e6), kTextFlags, title);
        double w = t.width(), h = t.height();
        if (caption) {
            QRectF c = captionMetrics.boundingRect(QRectF(0, 0, wrap, 1e6), kTextFlags, *caption);
            const double twoLines = captionMetrics.lineSpacing() * 2;
            w = std::max(w, c.width());
            h += 1 + std::min(c.height(), twoLines);
        }
        return {width ? std::min(w, *width) : w, h};
    };
    RowSize control;
    if (control_) {
        const QSize hint = control_->sizeHint();
        control = {toContent(hint.width()), toContent(hint.height())};
    }
    return {label, control};
}

double DuziRow::heightFor(double width) const
{
    return std::max(rowMinHeight(environment().density), layoutNow().size(subviews(), width).height);
}

DuziRowArrangement DuziRow::arrangementFor(double width) const
{
    return layoutNow().arrangement(subviews(), width);
}

RowPlacement DuziRow::placement() const
{
    const KitEnvironment env = environment();
    if (placed_ && placed_->size == QWidget::size() && placed_->density == env.density
        && placed_->captionLimit == env.captionLimit)
        return placed_->placement;
    const QSizeF size = contentSize();
    const RowSubviews views = subviews();
    const DuziRowLayout layout = layoutNow();
    const double height = layout.size(views, size.width()).height;
    // The content is centred in the row's least height.
    const double top = std::max(0.0, (size.height() - height) / 2);
    const RowPlacement placement = layout.place(views, {0, top, size.width(), height});
    const QFont titleFont = kitFont(this, rowTitleSize(env.density), 500);
    titleHeight_ = QFontMetricsF(titleFont, this)
                       .boundingRect(QRectF(placement.label.x, placement.label.y, placement.label.width, 1e6), kTextFlags, title_)
                       .height();
    placed_ = Placed{QWidget::size(), env.density, env.captionLimit, placement};
    return placement;
}

void DuziRow::resizeEvent(QResizeEvent* event)
{
    KitWidget::resizeEvent(event);
    relayoutControl();
}

void DuziRow::setCaption(std::optional<QString> caption)
{
    if (caption == caption_) return;
    caption_ = std::move(caption);
    updateGeometry();
    relayoutControl();
    update();
}

void DuziRow::relayoutControl()
{
    placed_.reset();
    if (!control_) return;
    const Box box = placement().control;
    control_->setGeometry(QRect(static_cast<int>(std::round(toPixels(box.x))), static_cast<int>(std::round(toPixels(box.y))),
                                static_cast<int>(std::round(toPixels(box.width))), static_cast<int>(std::round(toPixels(box.height)))));
}

void DuziRow::showEvent(QShowEvent* event)
{
    KitWidget::showEvent(event);
    if (jump_ && registered_.empty()) {
        registered_ = anchorId();
        jump_->appeared(registered_);
    }
}

void DuziRow::hideEvent(QHideEvent* event)
{
    KitWidget::hideEvent(event);
    if (jump_ && !registered_.empty()) jump_->disappeared(registered_);
    registered_.clear();
}

void DuziRow::paintEvent(QPaintEvent*)
{
    const KitEnvironment env = environment();
    QPainter painter(this);
    const Box label = placement().label;
    // Laying out wrapped text is the dear part of a row; its picture changes only with the placement
    // and the look.
    std::vector<double> key{env.dark ? 1.0 : 0.0, static_cast<double>(env.density), env.captionLimit.value_or(-1),
                            label.x, label.y, label.width, label.height, titleHeight_};
    text_.draw(painter, *this, std::move(key), [&](QPainter& picture) {
        const QFont titleFont = kitFont(this, rowTitleSize(env.density), 500);
        picture.setFont(titleFont);
        picture.setPen(toQColor(primaryInk(env.dark)));
        const QRectF titleRect(label.x, label.y, label.width, titleHeight_);
        picture.drawText(titleRect, kTextFlags, title_);
        if (caption_) {
            const QFont captionFont = kitFont(this, shownAs(12), 400);
            const QFontMetricsF metrics(captionFont, this);
            picture.setFont(captionFont);
            picture.setPen(toQColor(captionInk(env.dark)));
            const double top = label.y + titleRect.height() + 1;
            picture.setClipRect(QRectF(label.x, top, label.width + 1, metrics.lineSpacing() * 2 + 1));
            picture.drawText(QRectF(label.x, top, label.width, metrics.lineSpacing() * 2 + 1), kTextFlags, *caption_);
        }
    });
}

} // namespace vorn
