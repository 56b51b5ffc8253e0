#pragma once
// The top of the App rings page: one frosted card with the master switch, the fill note, the choice of
// which app picks the ring, the search row (field, Browse, Import) and the line that says why the
// lists are empty. It is the welcome tour's "appsCard".

#include "settings/kit/qt/KitWidget.h"

#include <functional>
#include <vector>

class QGraphicsOpacityEffect;

namespace vorn {

class DuziAppRingsPage;
class DuziEditField;
class DuziKitLabel;
class DuziRow;
class DuziSegmentedPicker;
class VDToggle;

class DuziAppRingsCardView : public KitWidget {
public:
    DuziAppRingsCardView(DuziAppRingsPage& page, QWidget* parent = nullptr);

    // Everything the card shows, from the page and the controller again.
    void refresh();
    DuziEditField* searchField() const { return search_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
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
};

} // namespace vorn
