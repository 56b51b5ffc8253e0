#pragma once
// The tray card to assistive technology: one element per row, tile and look segment, in the order
// the card shows them, each a button named as the card's labels are (the look segments, icon-only,
// by their option's title, are radio buttons that say which one each control has chosen). The card's
// public geometry says which rows are shown; a press is a click on the part. The row or tile the
// keyboard highlights reads as focused, and each move of it is told as a focus event, once the
// highlight has settled (the model sets the row before it says the keyboard put it there).

#include "base/Subscription.h"
#include "kit/qt/KitAccessible.h"
#include "menubar/DuziStatusMenuModel.h"

#include <memory>
#include <optional>
#include <vector>

namespace vorn {

class DuziStatusMenuView;

class TrayCardAccessible final : public KitAccessibleSource {
public:
    explicit TrayCardAccessible(DuziStatusMenuView* view);
    ~TrayCardAccessible() override;

    KitAccessibleFacts accessibleFacts() const override;
    int accessibleItemCount() const override;
    KitAccessibleFacts accessibleItem(int index) const override;
    void accessibleItemAction(int index, const QString& action) override;

    // The title of a look segment: line 0 the window, 1 the rings; control 0 scheme, 1 material.
    static QString segmentTitle(int line, int control, int segment);
    // The tooltip of the card at a point in its own pixels: a look segment's title, or none.
    static QString toolTipAt(const DuziStatusMenuView& view, const QPointF& point);
    // The part the keyboard highlights now, or -1.
    int keyboardPart() const;

private:
    struct Part {
        QString name;
        QString context; // which control a look segment belongs to
        QRectF rect;
        std::optional<bool> chosen; // look segments only
        std::optional<DuziStatusMenuModel::Row> row;
        int tile = -1;
    };
    std::vector<Part> parts() const;
    void highlightMoved();
    void tellFocus();

    DuziStatusMenuView* view_;
    std::vector<Subscription> watches_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool tellPending_ = false;
    int told_ = -1;
};

} // namespace vorn
