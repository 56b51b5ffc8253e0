#pragma once
// The tray card to assistive technology: one element per row, tile and look segment, in the order
// the card shows them, each a button named as the card's labels are (the look segments, icon-only,
// by their option's title, are radio buttons that say which one each control has chosen). The card's public geometry says which rows are shown; a press is a click
// on the part.

#include "kit/qt/KitAccessible.h"

#include <optional>
#include <vector>

namespace vorn {

class DuziStatusMenuView;

class TrayCardAccessible final : public KitAccessibleSource {
public:
    explicit TrayCardAccessible(DuziStatusMenuView* view) : view_(view) {}

    KitAccessibleFacts accessibleFacts() const override;
    int accessibleItemCount() const override;
    KitAccessibleFacts accessibleItem(int index) const override;
    void accessibleItemAction(int index, const QString& action) override;

    // The title of a look segment: line 0 the window, 1 the rings; control 0 scheme, 1 material.
    static QString segmentTitle(int line, int control, int segment);
    // The tooltip of the card at a point in its own pixels: a look segment's title, or none.
    static QString toolTipAt(const DuziStatusMenuView& view, const QPointF& point);

private:
    struct Part {
        QString name;
        QString context; // which control a look segment belongs to
        QRectF rect;
        std::optional<bool> chosen; // look segments only
    };
    std::vector<Part> parts() const;

    DuziStatusMenuView* view_;
};

} // namespace vorn
