#pragma once
// One pill of the settings window's page bar: the page's title on a capsule that lights when the
// page shows and, faintly, under the pointer. A click selects the page. From the keyboard each pill
// is a Tab stop: the left and right arrows move to the neighbouring pill, Space and Return choose.

#include "kit/DuziSettingsPage.h"
#include "kit/qt/KitWidget.h"

#include <functional>

namespace vorn {

class DuziNavPillView : public KitWidget {
public:
    DuziNavPillView(DuziSettingsPage page, std::function<void()> action, QWidget* parent = nullptr);

    DuziSettingsPage page() const { return page_; }
    void setSelected(bool selected);
    bool selected() const { return selected_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool keyActivate() override;
    bool keyMove(int dx, int dy) override;
    std::optional<FocusRing> focusRing() const override { return capsuleRing(); }

private:
    DuziSettingsPage page_;
    std::function<void()> action_;
    bool selected_ = false;
};

} // namespace vorn
