#include "settings/preview/qt/DuziRingPageView.h"

#include "model/DuziGroupSlots.h"
#include "kit/ContentScale.h"
#include "kit/qt/TourTargets.h"
#include "settings/root/DuziSettingsView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

namespace vorn {

DuziRingPageView::DuziRingPageView(DuziPreviewCardServices services, int subTab, Hosted hosted, QWidget* parent)
    : QWidget(parent), view_(services.view), subTab_(subTab), hosted_(std::move(hosted))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    const DuziRingPageLayout first = columns_.layout(subTab_, false, false, 0, view_.subTabTitles());
    if (first.whole != DuziRingPageLayout::Whole::none) {
        const DuziHostedView page =
            first.whole == DuziRingPageLayout::Whole::apps ? DuziHostedView::appRingsTab : DuziHostedView::openingCards;
        if (QWidget* widget = hosted_ ? hosted_(page, this) : nullptr) outer->addWidget(widget);
        shown_ = first;
        return;
    }

    row_ = new QHBoxLayout;
    row_->setSpacing(static_cast<int>(toPixels(DuziRingPageColumns::kSpacing)));
    row_->setAlignment(Qt::AlignTop);
    outer->addLayout(row_);
    outer->addStretch(1);

    cardColumn_ = new QWidget(this);
    auto* column = new QVBoxLayout(cardColumn_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(static_cast<int>(toPixels(8)));
    card_ = new DuziPreviewCard(std::move(services), cardColumn_);
    card_->setInteractive(subTab_ == 0);
    markTourTarget(card_, {"duziCard", 36, {0, 0}});
    column->addWidget(card_, 0, Qt::AlignHCenter);
    if (subTab_ >= 1 && subTab_ <= 5 && hosted_) look_ = hosted_(DuziHostedView::lookControls, this);

    revision_ = view_.revision().subscribe([this, alive = std::weak_ptr<bool>(alive_)](unsigned) {
        QTimer::singleShot(0, this, [this, alive] {
            if (!alive.expired()) arrange();
        });
    });
    arrange();
}

DuziRingPageView::~DuziRingPageView() { *alive_ = false; }

std::optional<DuziSlotIndex> DuziRingPageView::editedSlot() const
{
    const std::optional<DuziSlotIndex> selected = view_.selectedSlot();
    if (!selected || subTab_ != 0) return std::nullopt;
    const DuziGroup ring = view_.selectedDuzi();
    if (!action(ring, *selected)) return std::nullopt;
    return selected;
}

double DuziRingPageView::sineOf(DuziSlotIndex slot) const
{
    const double degrees = DuziRingPageColumns::slotAngle(view_.selectedDuzi(), view_.controller().configuration().value(),
                                                          view_.effectiveAppearance(), slot);
    return std::sin(degrees * std::numbers::pi / 180);
}

void DuziRingPageView::arrange()
{
    const std::optional<DuziSlotIndex> selected = view_.selectedSlot();
    if (selected != lastSelection_) {
        lastSelection_ = selected;
        columns_.selectionChanged(selected ? std::optional(sineOf(*selected)) : std::nullopt);
    }
    const std::optional<DuziSlotIndex> edited = editedSlot();
    const double sine = edited ? sineOf(*edited) : 0;
    const DuziRingPageLayout layout =
        columns_.layout(subTab_, selected.has_value(), edited.has_value(), sine, view_.subTabTitles());
    const bool sameSlot = shownSlot_ && *shownSlot_ == edited;
    if (layout == shown_ && sameSlot && row_->count() > 0) return;
    shown_ = layout;

    card_->setCaptions(layout.caption, layout.secondCaption);

    // Take the row apart and put it together in the layout's order; the card and the look controls
    // are kept, a new slot gets a fresh slot card.
    while (QLayoutItem* item = row_->takeAt(0)) delete item;
    if (!sameSlot && slotCard_) {
        slotCard_->deleteLater();
        slotCard_ = nullptr;
    }
    shownSlot_ = edited;
    if (edited && !slotCard_ && hosted_) slotCard_ = hosted_(DuziHostedView::slotCard, this);
    if (slotCard_ && layout.cardLeft) row_->addWidget(slotCard_, 1, Qt::AlignTop);
    if (layout.centred) row_->addStretch(1);
    row_->addWidget(cardColumn_, 0, Qt::AlignTop);
    if (layout.centred) row_->addStretch(1);
    if (look_ && layout.lookControls) row_->addWidget(look_, 1, Qt::AlignTop);
    if (slotCard_ && layout.cardRight) row_->addWidget(slotCard_, 1, Qt::AlignTop);
    if (slotCard_) slotCard_->setVisible(layout.cardLeft || layout.cardRight);
}

} // namespace vorn
