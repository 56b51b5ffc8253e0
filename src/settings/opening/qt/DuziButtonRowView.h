#pragma once
// The Mouse sub-tab's card for one ring: a row per button role, an app's own button, the ratchet
// button, the mouse feel and, while a permission is missing, the notes that ask for it. The state and
// the flows live in the shared DuziButtonRowModel; this draws it again, one event-loop turn later,
// whenever it or the controller changes. Showing and hiding the view starts and ends the model's
// watching and poll.

#include "kit/qt/KitWidget.h"
#include "settings/opening/DuziButtonRowModel.h"

#include "base/Subscription.h"
#include "settings/opening/qt/DuziCoalescedCall.h"

#include <memory>
#include <utility>
#include <vector>

namespace vorn {

class DuziCard;
class DuziRow;
class VDButton;
class DuziSearchJump;

class DuziButtonRowView : public KitWidget {
public:
    DuziButtonRowView(std::shared_ptr<DuziButtonRowModel> model, DuziOpeningHost& host, DuziSearchJump* jump,
                      QWidget* parent = nullptr);
    ~DuziButtonRowView() override;

    DuziButtonRowModel& model() { return *model_; }
    DuziCard* card() const { return card_; }
    // The row of a title and its record (or search) button, for tests.
    DuziRow* row(const QString& title) const;
    VDButton* recordButton(const QString& title) const;
    void rebuild();
    // Called after every rebuild, for the card around it to place it again.
    std::function<void()> rebuilt;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void scheduleRebuild();
    DuziRow* roleRow(DuziMouseRole role);
    DuziRow* appRow();
    DuziRow* ratchetRow();
    void addMouseFeel();
    DuziRow* permissionRow();
    DuziRow* addRow(DuziRow* row);

    std::shared_ptr<DuziButtonRowModel> model_;
    DuziOpeningHost& host_;
    DuziSearchJump* jump_;
    DuziCard* card_ = nullptr;
    std::vector<DuziRow*> rows_;
    std::vector<std::pair<QString, VDButton*>> records_;
    DuziCoalescedCall rebuildLater_{this, [this] { rebuild(); }};
    Subscription hostChanges_;
};

} // namespace vorn
