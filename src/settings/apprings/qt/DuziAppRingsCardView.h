#pragma once
// The top of the App rings page: one frosted card with the master switch, the fill note, the choice of
// which app picks the ring, the search row (field, Browse, Import) and the line that says why the
// lists are empty. It is the welcome tour's "appsCard".

#include "kit/DuziSearchJump.h"
#include "kit/qt/KitWidget.h"

#include "base/Subscription.h"

#include <functional>
#include <string>
#include <vector>

class QGraphicsOpacityEffect;

namespace vorn {

class DuziAppRingsPage;
class DuziEditField;
class DuziKitLabel;
class DuziRow;
class DuziSearchGlowState;
class DuziSearchJump;
class VDButton;
class DuziSegmentedPicker;
class VDToggle;

class DuziAppRingsCardView : public KitWidget {
public:
    DuziAppRingsCardView(DuziAppRingsPage& page, QWidget* parent = nullptr);
    ~DuziAppRingsCardView() override;

    // Everything the card shows, from the page and the controller again.
    void refresh();
    DuziEditField* searchField() const { return search_; }

    // The settings search finds the master switch (as the section "App rings" too), the targeting
    // row, Browse and Import here: they are announced while the card is shown and glow when found.
    void setSearch(DuziSearchJump* jump, DuziSearchGlowState* glow);
    static const std::vector<std::string>& searchAnchors();
    // The widget a search anchor of this card lands on; none for an anchor of another page.
    QWidget* anchorTarget(const std::string& anchor) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void announceAnchors(bool shown);
    struct Item {
        QWidget* widget;
        std::function<double(double width)> height; // content units for a content width
        bool divider = false;
    };
    double layoutFor(double width, bool place) const;

    DuziAppRingsPage& page_;
    std::vector<Item> items_;
    DuziRow* switchRow_ = nullptr;
    QString switchCaption_;
    VDToggle* switch_ = nullptr;
    QWidget* fillNote_ = nullptr;
    DuziKitLabel* fillTitle_ = nullptr;
    DuziKitLabel* fillText_ = nullptr;
    QWidget* fillIcon_ = nullptr;
    DuziRow* targetingRow_ = nullptr;
    DuziSegmentedPicker* targeting_ = nullptr;
    QGraphicsOpacityEffect* targetingFade_ = nullptr;
    DuziEditField* search_ = nullptr;
    QWidget* searchRow_ = nullptr;
    DuziKitLabel* status_ = nullptr;
    QWidget* spinner_ = nullptr;
    VDButton* browse_ = nullptr;
    VDButton* import_ = nullptr;
    DuziSearchJump* jump_ = nullptr;
    DuziSearchGlowState* glow_ = nullptr;
    Subscription glowSubscription_;
    DuziAnchorAnnouncement announcement_{searchAnchors()};
};

} // namespace vorn
