#pragma once
// One pill of the settings window's page bar: the page's title on a capsule that lights when the
// page shows and, faintly, under the pointer. A click selects the page.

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

private:
    DuziSettingsPage page_;
    std::function<void()> action_;
    bool selected_ = false;
};

} // namespace vorn
