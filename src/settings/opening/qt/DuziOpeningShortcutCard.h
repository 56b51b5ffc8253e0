#pragma once
// The Shortcut sub-tab: the header ("Setting how this ring opens:", the ring menu, the app whose own
// copy is not being set) and the card with the ring's three shortcut rows and the choice between
// releasing and clicking. Drawn again, one event-loop turn later, whenever the controller publishes
// or the settings view changes; the rows' recordings live on while the ring stays the same.

#include "kit/qt/KitWidget.h"
#include "settings/opening/DuziOpeningCards.h"
#include "settings/opening/DuziShortcutRowModel.h"

#include "base/Subscription.h"
#include "kit/DuziSearchJump.h"
#include "kit/SearchAnchorId.h"
#include "settings/opening/qt/DuziCoalescedCall.h"

#include <array>
#include <memory>

namespace vorn {

class DuziCard;
class DuziPromptCenter;
class DuziSearchJump;
class DuziSegmentedPicker;
class DuziShortcutRowView;

class DuziOpeningShortcutCard : public KitWidget {
public:
    struct Services {
        DuziOpeningHost& host;
        DuziSettingsView& view;
        DuziKeyEventMonitors& monitors;
        DuziPromptCenter* prompts = nullptr;
        DuziSearchJump* jump = nullptr;
    };

    // The search key of the ring menu, whose tooltip tells what opens the ring.
    static constexpr const char* opensWithKey = "Opens with";

    explicit DuziOpeningShortcutCard(Services services, QWidget* parent = nullptr);
    ~DuziOpeningShortcutCard() override;

    DuziShortcutRowModel& row(DuziShortcutRowRole role) { return *rows_[static_cast<std::size_t>(role)]; }
    DuziShortcutRowView* rowView(DuziShortcutRowRole role) const { return rowViews_[static_cast<std::size_t>(role)]; }
    DuziSegmentedPicker* activationPicker() const { return activation_; }
    DuziCard* card() const { return card_; }
    // Builds the view again now (tests; the view itself waits a turn).
    void rebuild();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void scheduleRebuild();
    void layoutParts();
    double headerHeight(double width) const;

    Services services_;
    // The section and the ring menu's "Opens with", on screen while the card is.
    DuziAnchorAnnouncement anchors_{{sectionAnchorId(DuziOpeningCards::anchorSection), rowAnchorId(opensWithKey)}};
    DuziOpeningCards cards_;
    std::array<std::unique_ptr<DuziShortcutRowModel>, 3> rows_;
    std::array<DuziShortcutRowView*, 3> rowViews_{};
    QWidget* header_ = nullptr;
    DuziCard* card_ = nullptr;
    DuziSegmentedPicker* activation_ = nullptr;
    DuziCoalescedCall rebuildLater_{this, [this] { rebuild(); }};
    Subscription hostChanges_;
    Subscription viewChanges_;
};

} // namespace vorn
