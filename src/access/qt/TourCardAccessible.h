#pragma once
// The tour card to assistive technology: a dialog named by the step's title, whose parts are the
// counter ("Step 3 of 22"), the title, the body and the Back, Skip and Next buttons as the card shows
// them. The buttons act as clicks on the card; the texts come from the tour's own card model.

#include "kit/qt/KitAccessible.h"

namespace vorn {

class DuziWelcomeTourView;
struct TourCardModel;

class TourCardAccessible final : public KitAccessibleSource {
public:
    explicit TourCardAccessible(DuziWelcomeTourView* view) : view_(view) {}

    KitAccessibleFacts accessibleFacts() const override;
    int accessibleItemCount() const override { return 6; }
    KitAccessibleFacts accessibleItem(int index) const override;
    void accessibleItemAction(int index, const QString& action) override;

private:
    TourCardModel model() const;

    DuziWelcomeTourView* view_;
};

} // namespace vorn
