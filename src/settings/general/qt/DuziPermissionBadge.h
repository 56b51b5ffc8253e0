#pragma once
// A permission's state on the General page: "Allowed" on a solid ink capsule or "Needs access"
// outlined, and a button that reads the grant again.

#include "kit/qt/KitWidget.h"

#include <functional>

namespace vorn {

class VDButton;

class DuziPermissionBadge : public KitWidget {
public:
    DuziPermissionBadge(std::function<bool()> granted, std::function<void()> check, QString name, QWidget* parent = nullptr);

    void refresh();
    bool granted() const { return granted_; }
    VDButton* button() const { return button_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double pillWidth() const;

    std::function<bool()> grantedNow_;
    VDButton* button_;
    bool granted_ = false;
};

} // namespace vorn
