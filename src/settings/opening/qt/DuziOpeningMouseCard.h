#pragma once
// The Mouse sub-tab: a header that wraps over lines ("Setting how this ring opens:", the ring menu and
// the chips of every button in use) and the button rows of the ring being set.

#include "kit/qt/KitWidget.h"
#include "settings/opening/DuziButtonRowModel.h"
#include "settings/opening/DuziButtonsInUseChips.h"
#include "settings/opening/DuziOpeningCards.h"

#include "base/Subscription.h"
#include "settings/opening/qt/DuziCoalescedCall.h"

#include <memory>
#include <vector>

namespace vorn {

class DuziButtonChip;
class DuziButtonRowView;
class DuziFlowLayout;
class DuziNotificationCentre;
class DuziSearchJump;

class DuziOpeningMouseCard : public KitWidget {
public:
    struct Services {
        DuziOpeningHost& host;
        DuziSettingsView& view;
        DuziNotificationCentre& notifications;
        DuziPromptCenter& prompts;
        Defaults& defaults;
        DuziLog& log;
        DuziSearchJump* jump = nullptr;
        std::function<void(const std::string& bundleID, const std::string& name)> presentMouseButtonDialog;
    };

    explicit DuziOpeningMouseCard(Services services, QWidget* parent = nullptr);
    ~DuziOpeningMouseCard() override;

    DuziButtonRowView* rows() const { return rows_; }
    const std::vector<DuziButtonChip*>& chips() const { return chips_; }
    void rebuildHeader();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void scheduleRebuild();
    void followSelection();
    void layoutParts();
    std::optional<DuziButtonRowModel::App> app() const;

    Services services_;
    DuziOpeningCards cards_;
    DuziButtonsInUseChips chipList_;
    std::shared_ptr<DuziButtonRowModel> model_;
    QWidget* header_ = nullptr;
    DuziFlowLayout* flow_ = nullptr;
    std::vector<DuziButtonChip*> chips_;
    DuziButtonRowView* rows_ = nullptr;
    DuziCoalescedCall rebuildLater_{this, [this] { followSelection(); }};
    Subscription hostChanges_;
    Subscription viewChanges_;
    Subscription remapChanges_;
};

} // namespace vorn
