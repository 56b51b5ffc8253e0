#pragma once
// The rings page under its header for one sub-tab: the Shortcut, Mouse or Apps page across the whole
// width, or the preview card with the slot card beside it (on the side of the ring where the slot
// lies) or the look controls. The slot card, look controls and pages are hosted views of other
// parts; the card is the page's own.

#include "settings/preview/DuziRingPageColumns.h"
#include "settings/preview/qt/DuziPreviewCard.h"
#include "settings/root/qt/DuziSettingsHostedViews.h"

#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;

namespace vorn {

class DuziRingPageView final : public QWidget {
public:
    using Hosted = std::function<QWidget*(DuziHostedView view, QWidget* parent)>;

    DuziRingPageView(DuziPreviewCardServices services, int subTab, Hosted hosted, QWidget* parent = nullptr);
    ~DuziRingPageView() override;

    DuziPreviewCard* card() const { return card_; }
    QWidget* slotCard() const { return slotCard_; }
    const DuziRingPageLayout& layoutShown() const { return shown_; }

private:
    void arrange();
    // The slot being edited: the selected slot while it still holds an action.
    std::optional<DuziSlotIndex> editedSlot() const;
    double sineOf(DuziSlotIndex slot) const;

    DuziSettingsView& view_;
    int subTab_;
    Hosted hosted_;
    DuziRingPageColumns columns_;
    DuziRingPageLayout shown_;
    std::optional<DuziSlotIndex> lastSelection_;
    std::optional<std::optional<DuziSlotIndex>> shownSlot_;
    QHBoxLayout* row_ = nullptr;
    DuziPreviewCard* card_ = nullptr;
    QWidget* cardColumn_ = nullptr;
    QWidget* slotCard_ = nullptr;
    QWidget* look_ = nullptr;
    Subscription revision_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace vorn
