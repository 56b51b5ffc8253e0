#pragma once
// What the desktop gives, on the General page: a pill ("On", "Readable" on a solid ink capsule with a
// check; "Off", "Needs access" outlined with a warning) and the row's button ("Turn On", "How to
// Allow…", "Check Again"), or none.

#include "kit/qt/KitWidget.h"
#include "settings/general/DuziGeneralPage.h"

#include <functional>

namespace vorn {

class VDButton;

class DuziPermissionBadge : public KitWidget {
public:
    // `row` is read at every refresh; `act` runs the row's action when its button is pressed.
    DuziPermissionBadge(std::function<DuziAccessRow()> row, std::function<void(DuziAccessRow::Action)> act,
                        QString name, QWidget* parent = nullptr);

    void refresh();
    bool granted() const { return row_.good; }
    const DuziAccessRow& row() const { return row_; }
    VDButton* button() const { return button_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double pillWidth() const;
    double buttonWidth() const;

    std::function<DuziAccessRow()> rowNow_;
    QString name_;
    VDButton* button_;
    DuziAccessRow row_;
};

} // namespace vorn
