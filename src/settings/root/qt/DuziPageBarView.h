#pragma once
// The bar across the top of the settings window: the mark, one pill for each page the bar offers
// and the round search button, centred on the bar surface.

#include "kit/DuziSettingsPage.h"
#include "kit/qt/KitWidget.h"

#include <functional>
#include <vector>

namespace vorn {

class DuziNavPillView;
class VDButton;
class VornBrandMark;

class DuziPageBarView : public KitWidget {
public:
    static constexpr double kHeight = 40;

    DuziPageBarView(std::function<void(DuziSettingsPage)> choosePage, std::function<void()> toggleSearch,
                    QWidget* parent = nullptr);

    void setPage(DuziSettingsPage page);
    const std::vector<DuziNavPillView*>& pills() const { return pills_; }
    VDButton* searchButton() const { return search_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    VornBrandMark* mark_;
    std::vector<DuziNavPillView*> pills_;
    VDButton* search_;
};

} // namespace vorn
